#include "FilterBar.h"

#include "components/BoundControl.h"
#include "components/DateBox.h"

#include "store/DataModule.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace documents {

namespace {

QStringList columnValues(store::TDataModule18 &data, const QString &datasetName, const QString &column)
{
    store::Dataset *source = data.dataset(datasetName);
    const bool wasOpen = source->isOpen();
    if (!wasOpen)
        source->open();
    QStringList values;
    const int position = source->columnIndex(column);
    for (int row = 0; row < source->rowCount(); ++row)
        values << source->valueAt(row, position).toString();
    if (!wasOpen)
        source->close();
    return values;
}

} // namespace

FilterBar::FilterBar(store::TDataModule18 &data, const DocumentSettings &settings, QWidget *parent)
    : QWidget(parent), m_from(new components::DateBox(this)), m_to(new components::DateBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    const auto caption = [this, layout](const QString &text, QWidget *control) {
        auto *label = new QLabel(this);
        components::bindCaption(label, text, control);
        layout->addWidget(label);
        layout->addWidget(control);
    };
    m_from->setProperty("filterFrom", true);
    m_to->setProperty("filterTo", true);
    caption(settings.dateCaption, m_from);
    caption(QStringLiteral("—"), m_to);
    for (const FilterCriterion &criterion : settings.filters) {
        auto *box = new QComboBox(this);
        box->setEditable(true);
        box->setMinimumWidth(110);
        box->addItems(criterion.choicesDataset.isEmpty()
                          ? criterion.choices
                          : columnValues(data, criterion.choicesDataset, criterion.choicesColumn));
        box->setCurrentIndex(-1);
        box->setProperty("filter", criterion.column);
        caption(criterion.caption, box);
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
    connect(clearButton, &QPushButton::clicked, this, [this] {
        clear();
        emit applied();
    });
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
        box->setCurrentIndex(-1);
        box->setEditText({});
    }
}

} // namespace documents
