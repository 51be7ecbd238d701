/*
 * Builds the filter row above a document list: two date boxes, then one editable drop-down per
 * criterion in the settings, each after its caption, then the apply and clear buttons. The
 * drop-downs are kept by column in m_criteria. applyTo copies their current text and the date
 * range into a dataset's filter, and clear empties all of them. Return in any control, the apply
 * button and the clear button all emit applied, so whoever listens re-reads its list. Clear
 * empties the controls before it emits.
 */
#include "FilterBar.h"

#include "components/BoundControl.h"
#include "components/DateBox.h"
#include "components/LookupBox.h"
#include "components/ReturnApplies.h"

#include "store/DataModule.h"
#include "store/DatasetModel.h"
#include "store/PagedDataset.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// A drop-down that offers COLUMN of the rows of SOURCE, read as they are shown. A long list
// keeps a fixed width: measuring it to fit its widest entry would read every row.
void offerRows(QComboBox *box, store::Dataset *source, const QString &column)
{
    source->open();
    auto *rows = new store::DatasetModel(source, box);
    box->setModel(rows);
    // A negative index from columnIndex (a column the source lacks) falls back to the first
    // column.
    box->setModelColumn(std::max(0, source->columnIndex(column)));
    if (auto *list = qobject_cast<QListView *>(box->view()))
        list->setUniformItemSizes(true); // lays out only the rows in view
    // Only a list longer than one page gets the fixed width of 12 characters; a shorter list keeps
    // the box's own size policy.
    if (source->rowCount() > store::PagedDataset::kPageRows) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
    }
    // What is typed is completed with the first row in the list that starts with it.
    box->setCompleter(components::completeFromRows(box->lineEdit(), source, column));
}

} // namespace

FilterBar::FilterBar(store::AccountSetData &data, const DocumentSettings &settings, QWidget *parent)
    : QWidget(parent), m_from(new components::DateBox(this)), m_to(new components::DateBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Each call appends the label and then its control, so the row shows controls in the order of
    // these calls.
    const auto caption = [this, layout](const QString &text, QWidget *control) {
        auto *label = new QLabel(this);
        components::bindCaption(label, text, control);
        layout->addWidget(label);
        layout->addWidget(control);
    };
    m_from->setProperty("filterFrom", true);
    m_to->setProperty("filterTo", true);
    auto *returnApplies = new components::ReturnApplies([this] { emit applied(); }, this);
    returnApplies->watch(m_from);
    returnApplies->watch(m_to);
    caption(settings.dateCaption, m_from);
    caption(QStringLiteral("—"), m_to);
    for (const FilterCriterion &criterion : settings.filters) {
        auto *box = new QComboBox(this);
        box->setEditable(true);
        box->setMinimumWidth(110);
        // A criterion names either fixed choices or a dataset whose rows supply them, never both.
        if (criterion.choicesDataset.isEmpty()) {
            box->addItems(criterion.choices);
        } else {
            // The dataset is parented to the bar, so it lives as long as the drop-down's model
            // that reads it; release hands ownership from the unique_ptr to that parent.
            std::unique_ptr<store::Dataset> source = data.makeDataset(criterion.choicesDataset);
            source->setParent(this);
            offerRows(box, source.release(), criterion.choicesColumn);
        }
        // No entry starts selected, so a criterion the user has not touched has empty text and
        // does not restrict.
        box->setCurrentIndex(-1);
        box->setInsertPolicy(QComboBox::NoInsert); // Return applies the criteria, it adds no entry
        box->setProperty("filter", criterion.column);
        returnApplies->watch(box);
        caption(criterion.caption, box);
        // Keyed by column, so a second criterion on the same column takes the earlier box's place
        // here and only the later one is read by applyTo.
        m_criteria.insert(criterion.column, box);
    }
    auto *apply = new QPushButton(QStringLiteral("查询"), this);
    apply->setProperty("filterApply", true);
    auto *clearButton = new QPushButton(QStringLiteral("清除"), this);
    clearButton->setProperty("filterClear", true);
    layout->addWidget(apply);
    layout->addWidget(clearButton);
    layout->addStretch();
    connect(apply, &QPushButton::clicked, this, &FilterBar::applied);
    // Clearing first means the listener re-reads with every criterion empty.
    connect(clearButton, &QPushButton::clicked, this, [this] {
        clear();
        emit applied();
    });
}

FilterBar *FilterBar::atTopOf(QWidget *window, store::AccountSetData &data, const DocumentSettings &settings,
                             const std::function<void()> &applied)
{
    auto *bar = new FilterBar(data, settings, window);
    // A window whose layout is not vertical still gets the bar as a child, but the bar is not
    // placed in any layout.
    if (auto *column = qobject_cast<QVBoxLayout *>(window->layout()))
        column->insertWidget(0, bar);
    // With WINDOW as the context, the callback is disconnected once the window is destroyed.
    connect(bar, &FilterBar::applied, window, applied);
    return bar;
}

void FilterBar::applyTo(store::Dataset &list) const
{
    for (auto it = m_criteria.cbegin(); it != m_criteria.cend(); ++it)
        list.setFilterValue(it.key(), it.value()->currentText());
    list.setDateRange(m_from->dateText(), m_to->dateText());
}

void FilterBar::clear()
{
    m_from->setDateText({});
    m_to->setDateText({});
    for (QComboBox *box : std::as_const(m_criteria)) {
        // Both the selection and any typed text are emptied, so applyTo then passes empty text for
        // the column.
        box->setCurrentIndex(-1);
        box->setEditText({});
    }
}

} // namespace documents
