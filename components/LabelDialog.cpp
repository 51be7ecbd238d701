/*
 * Shows one editable row per barcode label, lets the user type how many copies of each to print
 * and choose a label size, then hands the chosen labels to a LabelPrinter. The model's rows are
 * appended in the order of m_labels, so chosen() can pair row N of the model with m_labels[N] and
 * take only its typed count. printLabels() checks the chosen labels first, refuses the whole print
 * if any of them has no barcode or one that Code128 rejects, and closes the dialog only after the
 * preview or print succeeds.
 */
#include "LabelDialog.h"

#include "BoundControl.h"
#include "Code128.h"

#include "platform/MessageService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace components {

namespace {

enum Column { GoodsColumn, NameColumn, ColourColumn, SizeColumn, CodeColumn, CountColumn, ColumnCount };

// Upper bound of the count spin box; counts range from 0 (skip the piece) to this.
constexpr int kMostLabels = 9999;

// Counts are whole numbers from 0.
class CountDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The editor's range keeps typed counts whole and non-negative, so chosen() can read them
        // back with toInt().
        auto *box = new QSpinBox(parent);
        box->setFrame(false);
        box->setRange(0, kMostLabels);
        return box;
    }
};

// Items built here have no ItemIsEditable flag, so the click handler below never opens an editor
// on them; only the count column can be edited.
QStandardItem *readOnly(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

LabelDialog::LabelDialog(QVector<store::BarcodeLabel> labels, platform::PrintOutput &output, platform::MessageService &messages,
                         QWidget *parent)
    : QDialog(parent), m_labels(std::move(labels)), m_output(output), m_messages(messages),
      m_model(new QStandardItemModel(0, ColumnCount, this)), m_table(new QTableView(this)), m_size(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("打印条码"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("颜色"),
                                        QStringLiteral("尺码"), QStringLiteral("条码"), QStringLiteral("张数")});
    for (const store::BarcodeLabel &label : m_labels) {
        auto *count = new QStandardItem;
        // The count is stored as an int under EditRole so the spin box edits a number and chosen()
        // reads it back unchanged.
        count->setData(label.count, Qt::EditRole);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow({readOnly(label.goodsid), readOnly(label.name), readOnly(label.colour), readOnly(label.size),
                            readOnly(label.barcode), count});
    }
    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(CountColumn, new CountDelegate(m_table));
    // Only the counts take typing: Up and Down move between them, and Tab leaves the list for the
    // label size and the buttons instead of walking through the cells that take nothing.
    m_table->setTabKeyNavigation(false);
    // A click on a count opens it for typing, as typing on it does.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // An index is editable only in the count column, so clicks on the other columns just select.
    connect(m_table, &QAbstractItemView::clicked, m_table, [this](const QModelIndex &index) {
        if (index.flags() & Qt::ItemIsEditable)
            m_table->edit(index);
    });
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_table->setProperty("grid", true); // the dialog's working grid in scenarios
    if (m_model->rowCount() > 0) // typing starts in the first count
        m_table->setCurrentIndex(m_model->index(0, CountColumn));

    auto *sizeLabel = new QLabel(this);
    bindCaption(sizeLabel, QStringLiteral("标签尺寸"), m_size);
    for (const LabelSize &size : labelSizes())
        m_size->addItem(size.name);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_size);
    sizeRow->addStretch(1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *preview = buttons->addButton(QStringLiteral("打印预览"), QDialogButtonBox::ActionRole);
    QPushButton *print = buttons->addButton(QStringLiteral("打印"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(preview, &QPushButton::clicked, this, [this] { printLabels(true); });
    connect(print, &QPushButton::clicked, this, [this] { printLabels(false); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Return finishes a typed count, never presses a button.
    for (QAbstractButton *button : buttons->buttons())
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(sizeRow);
    layout->addWidget(buttons);
    resize(620, 360);
}

QVector<store::BarcodeLabel> LabelDialog::chosen() const
{
    QVector<store::BarcodeLabel> labels;
    for (int row = 0; row < m_labels.size(); ++row) {
        store::BarcodeLabel label = m_labels[row];
        // Reads the typed count from the model, not m_labels; a count of 0 drops the piece from
        // the print.
        label.count = m_model->index(row, CountColumn).data(Qt::EditRole).toInt();
        if (label.count > 0)
            labels.push_back(label);
    }
    return labels;
}

void LabelDialog::printLabels(bool preview)
{
    // A count still being typed counts: its editor gives it up as it loses the focus.
    m_table->setFocus();
    const QVector<store::BarcodeLabel> labels = chosen();
    if (labels.isEmpty()) {
        m_messages.inform(QStringLiteral("没有要打印的条码！"));
        return;
    }
    QStringList missing;
    QStringList unprintable;
    for (const store::BarcodeLabel &label : labels) {
        // An empty barcode is reported as missing; a non-empty one that Code128 cannot encode is
        // reported as unprintable.
        if (label.barcode.isEmpty())
            missing << label.pieceText();
        else if (!Code128(label.barcode).valid())
            unprintable << label.barcode;
    }
    // Missing barcodes are reported first: while any are missing, the unprintable list is not
    // shown, even if it has entries.
    if (!missing.isEmpty()) {
        m_messages.inform(QStringLiteral("以下货品没有条码，请先生成条码：") + missing.join(QStringLiteral("、")));
        return;
    }
    if (!unprintable.isEmpty()) {
        m_messages.inform(QStringLiteral("以下条码不能印成Code 128条码：") + unprintable.join(QStringLiteral("、")));
        return;
    }
    // value() with a default falls back to the first size when the combo has no current index
    // (-1).
    LabelPrinter printer(m_output, labelSizes().value(m_size->currentIndex(), labelSizes().constFirst()));
    if (!(preview ? printer.preview(labels, this) : printer.print(labels))) {
        m_messages.inform(QStringLiteral("打印失败！"));
        return;
    }
    // The dialog closes only after a successful preview or print; on failure it stays open with
    // the typed counts kept.
    accept();
}

} // namespace components
