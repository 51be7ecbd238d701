#include "DocumentLines.h"

#include "components/ChildWindow.h"
#include "platform/MessageService.h"

#include "components/DataGrid.h"
#include "components/PickDialog.h"

#include "store/DataModule.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace documents {

namespace {

const QString kGoods = QStringLiteral("goodsid");
const QString kColour = QStringLiteral("colorno");

} // namespace

DocumentLines::DocumentLines(store::TDataModule18 &data, const DocumentSettings &settings, QWidget *gridParent)
    : QObject(gridParent), m_data(data), m_settings(settings),
      m_lines(data.dataset(settings.kind().lineDataset)),
      m_goods(data.dataset(QStringLiteral("wwTable15"))),    // goods, stopped ones hidden
      m_colours(data.dataset(QStringLiteral("wwTable7"))),   // colours of goods
      m_sizes(data),
      m_grid(new components::DataGrid(m_lines, gridParent)),
      m_menu(new QMenu(m_grid))
{
    m_grid->setObjectName(QStringLiteral("lineGrid"));
    m_grid->setColumns(settings.lineColumns);
    for (const QString &column : settings.hiddenLineColumns)
        m_grid->setColumnShown(column, false);
    m_grid->setFooterText(settings.lineColumns.value(0).column, QStringLiteral("合计"));
    m_grid->setFooterSums(settings.lineSums);
    connect(m_grid, &QAbstractItemView::clicked, this, &DocumentLines::openSizes);

    QAction *append = m_menu->addAction(QStringLiteral("增加一条记录"));
    append->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(append, &QAction::triggered, this, &DocumentLines::appendLine);
    QAction *remove = m_menu->addAction(QStringLiteral("删除一条记录"));
    remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(remove, &QAction::triggered, this, &DocumentLines::deleteLine);
    // The main window's menu has the same keys (增加, 删除): the grid takes them while it, or one of
    // its cell editors, has the focus.
    m_grid->installEventFilter(this);
}

DocumentLines::~DocumentLines() { close(); }

void DocumentLines::open()
{
    for (store::Dataset *borrowed : {m_lines, m_goods, m_colours})
        m_leases.push_back(std::make_unique<store::DatasetLease>(*borrowed));
    m_colours->setMaster(m_lines, kGoods, QStringLiteral("goodsID"));
    m_lines->open();
    m_sizes.read();
    showGroupTitles();
    setEditing(false);
}

void DocumentLines::close()
{
    // The colours (a detail of the lines here) are given back first.
    while (!m_leases.empty())
        m_leases.pop_back();
}

void DocumentLines::setEditing(bool editing)
{
    m_editing = editing;
    m_grid->setReadOnly(!editing);
    // Goods and colour come from their pick dialogs only; the locked columns are filled or computed.
    for (const QString &column : m_settings.lines.lockedColumns + QStringList{kGoods, kColour})
        m_grid->setColumnReadOnly(column, true);
    m_grid->setColumnPick(kGoods, editing ? std::function<void()>([this] { pickGoods(); }) : nullptr);
    m_grid->setColumnPick(kColour, editing ? std::function<void()>([this] { pickColour(); }) : nullptr);
    m_grid->setContextMenu(editing ? m_menu : nullptr);
    closeSizes();
}

void DocumentLines::showGroupTitles()
{
    m_grid->setTitleLines(m_sizes.groupCount());
    const QStringList titles = m_sizes.groupTitles();
    const QStringList names = sizeColumnNames();
    for (int i = 0; i < names.size(); ++i) {
        m_grid->setColumnShown(names[i], i < titles.size());
        if (i < titles.size())
            m_grid->setTitle(names[i], titles[i]);
    }
}

void DocumentLines::showGoodsTitles()
{
    const QStringList titles = m_sizes.goodsTitles(currentText(kGoods));
    const QStringList names = sizeColumnNames();
    for (int i = 0; i < titles.size(); ++i)
        m_grid->setTitle(names[i], titles[i]);
}

int DocumentLines::currentSizeCount() const
{
    return std::min(int(m_sizes.goodsSizes(currentText(kGoods)).size()), m_sizes.columnCount());
}

void DocumentLines::openSizes()
{
    const int open = currentSizeCount();
    const QStringList names = sizeColumnNames();
    for (int i = 0; i < names.size(); ++i)
        m_grid->setColumnReadOnly(names[i], i >= open);
    showGoodsTitles();
    recompute(false); // figures that do not fit are told when the line is stored
}

void DocumentLines::closeSizes()
{
    for (const QString &name : sizeColumnNames())
        m_grid->setColumnReadOnly(name, true);
}

bool DocumentLines::recompute(bool tellRefusal)
{
    if (!m_lines->isEditing())
        return true;
    const QStringList names = sizeColumnNames();
    QVector<int> sizes;
    for (int i = 0; i < m_sizes.columnCount(); ++i)
        sizes << m_lines->value(names[i]).toInt(); // an empty size counts as 0
    const LineRules &rules = m_settings.lines;
    const double rate = rules.discountRateColumn.isEmpty() ? 0 : m_lines->value(rules.discountRateColumn).toDouble();
    const LineFigures figures = lineFigures(sizes, store::Money::fromVariant(m_lines->value(rules.priceColumn)), rate);
    if (!figures.refusal.isEmpty()) { // the line is not stored with figures that do not fit
        if (platform::MessageService *messages = components::ChildWindow::messagesFor(m_grid); messages && tellRefusal)
            messages->show({figures.refusal, QStringLiteral("提示信息"), platform::MessageIcon::Warning});
        return false;
    }
    m_lines->setValue(QStringLiteral("quantity"), figures.quantity);
    if (rules.computesAmount)
        m_lines->setValue(QStringLiteral("amount"), figures.amount.toVariant());
    if (!rules.discountColumn.isEmpty())
        m_lines->setValue(rules.discountColumn, figures.discount.toVariant());
    return true;
}

// Both may come while a cell's editor is open (its keys reach the grid whatever editor has the
// focus): what was typed is written first, or, for a line about to go, dropped.
void DocumentLines::appendLine()
{
    if (!m_grid->commitEdit())
        return; // the cell refused what was typed and stays in edit
    closeSizes();
    m_lines->append();
}

void DocumentLines::deleteLine()
{
    m_grid->discardEdit();
    if (m_lines->currentRow() >= 0)
        m_lines->remove();
}

void DocumentLines::pickGoods()
{
    m_grid->commitEdit(); // the cell's editor closes before the dialog opens
    if (m_lines->currentRow() < 0 || !m_lines->edit())
        return;
    components::PickDialog dialog(m_goods, kGoods,
                                  {{kGoods, QStringLiteral("货品编码"), 90},
                                   {QStringLiteral("name"), QStringLiteral("货品名称"), 140},
                                   {QStringLiteral("modal"), QStringLiteral("货品型号"), 90},
                                   {QStringLiteral("unit"), QStringLiteral("单位"), 50}},
                                  m_grid->window());
    dialog.setCurrentValue(m_lines->value(kGoods));
    const LineRules &rules = m_settings.lines;
    if (dialog.exec() == QDialog::Accepted) {
        for (const QString &column : rules.goodsCopied)
            m_lines->setValue(column, dialog.selectedValue(rules.goodsColumnOf.value(column, column)));
        if (!rules.goodsPriceColumn.isEmpty())
            m_lines->setValue(rules.priceColumn, dialog.selectedValue(rules.goodsPriceColumn));
    }
    // Picked or not, the line's colour and the sizes its goods do not use are emptied.
    showGoodsTitles();
    const QStringList names = sizeColumnNames();
    for (int i = currentSizeCount(); i < m_sizes.columnCount(); ++i)
        m_lines->setValue(names[i], QVariant());
    m_lines->setValue(kColour, QVariant());
    closeSizes();
    m_lines->setValue(QStringLiteral("sizeindex"), m_sizes.columnCount());
}

void DocumentLines::pickColour()
{
    m_grid->commitEdit();
    if (m_lines->currentRow() < 0)
        return;
    m_colours->isOpen() ? m_colours->refresh() : m_colours->open(); // the current goods' colours
    components::PickDialog dialog(m_colours, QStringLiteral("colorNo"),
                                  {{QStringLiteral("colorNo"), QStringLiteral("色号"), 80},
                                   {QStringLiteral("color"), QStringLiteral("颜色"), 120}},
                                  m_grid->window());
    dialog.setCurrentValue(m_lines->value(kColour));
    if (dialog.exec() == QDialog::Accepted && m_lines->edit())
        m_lines->setValue(kColour, dialog.selectedValue(QStringLiteral("colorNo")));
}

QString DocumentLines::currentText(const QString &column) const
{
    const int row = m_lines->currentRow();
    return row < 0 ? QString() : m_grid->cellText(row, column);
}

bool DocumentLines::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched != m_grid || !m_editing || !key)
        return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (QAction *action : m_menu->actions()) {
        if (action->shortcut() != pressed)
            continue;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            action->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace documents
