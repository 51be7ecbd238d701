/*
 * Runs a document's line grid: it shows the size titles, lets lines be entered, fills them from
 * picks and scans, and keeps their figures current. The constructor builds the grid, the scan bar
 * and the menus. open() links the colours to the current line's goods and reads the size groups,
 * and setEditing() switches between a read-only view and entry. Goods picks, typed codes, scanned
 * barcodes and the style grid all fill a line through takeGoods and takeColour, and recompute
 * derives its quantity, amount and discount before it is posted. Size columns stay read-only until
 * openSizes opens as many as the current goods has sizes, never more than the matrix has columns.
 */
#include "DocumentLines.h"

#include "StyleGrid.h"
#include "core/Barcodes.h"

#include "components/BoundControl.h"
#include "components/ChildWindow.h"
#include "platform/MessageService.h"

#include "components/DataGrid.h"
#include "components/LabelDialog.h"
#include "components/PickDialog.h"

#include "store/BarcodeLabels.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/DatasetNames.h"
#include "store/SqlDialect.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace documents {

using namespace store::columns;

// The lines, the goods pick list and the colours are looked up by name in the window's dataset
// set. The view menu exists only where the settings say the document prints labels. Without it the
// grid has no context menu outside edit mode.
DocumentLines::DocumentLines(store::AccountSetData &data, store::DatasetSet &datasets, const DocumentSettings &settings,
                             platform::PrintOutput &print, QWidget *gridParent)
    : QObject(gridParent), m_data(data), m_settings(settings), m_print(print),
      m_lines(datasets.dataset(settings.kind().lineDataset)),
      m_goods(datasets.dataset(store::datasets::kGoodsPickList)),  // goods, stopped ones hidden
      m_colours(datasets.dataset(store::datasets::kGoodsColours)), // colours of goods
      m_sizes(data),
      m_grid(new components::DataGrid(m_lines, gridParent)),
      m_scanBar(new QWidget(gridParent)),
      m_scanBox(new QLineEdit(m_scanBar)),
      m_menu(new QMenu(m_grid)),
      m_viewMenu(settings.printsLabels ? new QMenu(m_grid) : nullptr)
{
    // The label, box and stretch keep the scan box at the left of its bar, at least 200 pixels
    // wide.
    auto *scanLabel = new QLabel(m_scanBar);
    components::bindCaption(scanLabel, QStringLiteral("条码"), m_scanBox);
    auto *scanLayout = new QHBoxLayout(m_scanBar);
    scanLayout->setContentsMargins(0, 0, 0, 0);
    scanLayout->addWidget(scanLabel);
    scanLayout->addWidget(m_scanBox);
    scanLayout->addStretch(1);
    m_scanBox->setMinimumWidth(200);
    // Return in the box is the end of one scan; onScanned turns the code into one more piece.
    connect(m_scanBox, &QLineEdit::returnPressed, this, &DocumentLines::onScanned);
    // Tab walks the page as it reads: the header, the scanning box above the lines, the lines.
    QWidget::setTabOrder(m_scanBox, m_grid);

    m_grid->setObjectName(QStringLiteral("lineGrid"));
    // The columns and hidden columns come from the settings. The footer writes "合计" under the
    // first configured column and sums the columns in settings.lineSums.
    m_grid->setColumns(settings.lineColumns);
    for (const QString &column : settings.hiddenLineColumns)
        m_grid->setColumnShown(column, false);
    m_grid->setFooterText(settings.lineColumns.value(0).column, QStringLiteral("合计"));
    m_grid->setFooterSums(settings.lineSums);
    // A mouse click or a keyboard move into a cell both open the size columns of that line.
    connect(m_grid, &QAbstractItemView::clicked, this, &DocumentLines::openSizes);
    connect(m_grid, &components::DataGrid::cellReached, this, &DocumentLines::openSizes);
    // Every model change reaches onLineChanged, which recomputes only when a size, the price or
    // the discount rate of the line being edited changed.
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this, &DocumentLines::onLineChanged);

    // These shortcuts also matter to eventFilter, which matches pressed keys against the actions
    // of this menu.
    QAction *append = m_menu->addAction(QStringLiteral("增加一条记录"));
    append->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(append, &QAction::triggered, this, &DocumentLines::appendLine);
    QAction *remove = m_menu->addAction(QStringLiteral("删除一条记录"));
    remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(remove, &QAction::triggered, this, &DocumentLines::deleteLine);
    connect(m_menu->addAction(QStringLiteral("按款录入...")), &QAction::triggered, this, &DocumentLines::enterStyle);
    if (m_viewMenu)
        connect(m_viewMenu->addAction(QStringLiteral("打印条码")), &QAction::triggered, this, &DocumentLines::printLabels);
    // The main window's menu has the same keys (增加, 删除): the grid takes them while it, or one of
    // its cell editors, has the focus.
    m_grid->installEventFilter(this);
}

// Closing cancels any unposted edit of the lines, colours and goods.
DocumentLines::~DocumentLines() { close(); }

void DocumentLines::open()
{
    // The colours become a detail of the lines: they list only the rows whose goods id matches the
    // current line's goods.
    m_colours->setMaster(m_lines, kGoodsId, kColourGoodsId);
    m_lines->open();
    // The size groups are read after the lines are open; the titles then show per group, and the
    // page starts out read-only.
    m_sizes.read();
    showGroupTitles();
    setEditing(false);
}

// Each dataset cancels its pending edit before it closes, so nothing half-entered is posted on the
// way out.
void DocumentLines::close()
{
    // The colours (a detail of the lines here) first; what was held is dropped.
    for (store::Dataset *d : {m_colours, m_goods, m_lines}) {
        d->cancel();
        d->close();
    }
}

void DocumentLines::setEditing(bool editing)
{
    m_editing = editing;
    m_grid->setReadOnly(!editing);
    // Goods and colour come from their pick dialogs or a typed code; the locked columns are filled
    // or computed.
    for (const QString &column : m_settings.lines.lockedColumns + QStringList{kGoodsId, kColourNo})
        m_grid->setColumnReadOnly(column, true);
    // Pick buttons and typed-code lookups exist only while editing; passing nullptr removes them
    // again when editing ends.
    m_grid->setColumnPick(kGoodsId, editing ? std::function<void()>([this] { pickGoods(); }) : nullptr);
    m_grid->setColumnPick(kColourNo, editing ? std::function<void()>([this] { pickColour(); }) : nullptr);
    using Lookup = std::function<bool(const QString &)>;
    m_grid->setColumnLookup(kGoodsId, editing ? Lookup([this](const QString &typed) { return typedGoods(typed); }) : nullptr);
    m_grid->setColumnLookup(kColourNo, editing ? Lookup([this](const QString &typed) { return typedColour(typed); }) : nullptr);
    // While editing the entry menu shows. Otherwise the view menu shows, or no menu where labels
    // are not printed.
    m_grid->setContextMenu(editing ? m_menu : m_viewMenu);
    m_scanBar->setVisible(editing);
    m_scanBox->clear();
    // Every size column closes; a click or keyboard move into a line reopens the ones its goods
    // uses.
    closeSizes();
}

// One title line per size group. Size columns past the number of titles are hidden: with 5 titles,
// x_1 to x_5 show and x_6 to x_8 are hidden.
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
    // Only as many columns as the goods has titles are retitled; the rest keep the group titles
    // set by showGroupTitles.
    const QStringList titles = m_sizes.goodsTitles(currentText(kGoodsId));
    const QStringList names = sizeColumnNames();
    for (int i = 0; i < titles.size(); ++i)
        m_grid->setTitle(names[i], titles[i]);
}

int DocumentLines::currentSizeCount() const
{
    // Goods with 10 sizes in an 8-column matrix gives 8; goods with 4 sizes gives 4; no current
    // line gives the count for empty goods text.
    return std::min(int(m_sizes.goodsSizes(currentText(kGoodsId)).size()), m_sizes.columnCount());
}

void DocumentLines::openSizes()
{
    // With 3 sizes, x_1 to x_3 take entry and x_4 to x_8 stay read-only.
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

// Outside edit mode there is nothing to recompute, and the line counts as fine. Only the first
// columnCount sizes are read. A missing discount-rate column means a rate of 0. A refusal returns
// false whether or not it is shown, and it is shown only when tellRefusal is set and the grid's
// window has a message service. The quantity is always written; the amount only where the rules
// compute it, and the discount only where it has a column.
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
    const store::Fetched<LineFigures> figures = lineFigures(sizes, store::Money::fromVariant(m_lines->value(rules.priceColumn)), rate);
    if (!figures) { // the line is not stored with figures that do not fit
        if (platform::MessageService *messages = components::ChildWindow::messagesFor(m_grid); messages && tellRefusal)
            messages->show({figures.error(), QStringLiteral("提示信息"), platform::MessageIcon::Warning});
        return false;
    }
    m_lines->setValue(kQuantity, figures->quantity);
    if (rules.computesAmount)
        m_lines->setValue(kAmount, figures->amount.toVariant());
    if (!rules.discountColumn.isEmpty())
        m_lines->setValue(rules.discountColumn, figures->discount.toVariant());
    return true;
}

// Both may come while a cell's editor is open (its keys reach the grid whatever editor has the
// focus): what was typed is written first, or, for a line about to go, dropped.
void DocumentLines::appendLine()
{
    // If the cell's editor refuses its text, no line is added.
    if (!m_grid->commitEdit())
        return; // the cell refused what was typed and stays in edit
    closeSizes();
    m_lines->append();
    m_grid->focusCell(kGoodsId); // the new line is entered from its goods
}

void DocumentLines::deleteLine()
{
    // The open editor's text is dropped rather than written, and a row is removed only if there is
    // a current one.
    m_grid->discardEdit();
    if (m_lines->currentRow() >= 0)
        m_lines->remove();
}

std::unique_ptr<components::PickDialog> DocumentLines::goodsDialog() const
{
    // The dialog lists the goods pick list keyed on goods id and sits over the grid's window; the
    // caller owns it.
    return std::make_unique<components::PickDialog>(m_goods, kGoodsId,
                                                     QVector<components::GridColumn>{
                                                         {kGoodsId, QStringLiteral("货品编码"), 90},
                                                         {kGoodsName, QStringLiteral("货品名称"), 140},
                                                         {kModel, QStringLiteral("货品型号"), 90},
                                                         {kUnit, QStringLiteral("单位"), 50}},
                                                     m_grid->window());
}

std::unique_ptr<components::PickDialog> DocumentLines::colourDialog()
{
    // The colours are reread every time, because through the master link they follow whichever
    // line is current now.
    m_colours->isOpen() ? m_colours->refresh() : m_colours->open(); // the current goods' colours
    return std::make_unique<components::PickDialog>(m_colours, kGoodsColourNo,
                                                     QVector<components::GridColumn>{
                                                         {kGoodsColourNo, QStringLiteral("色号"), 80},
                                                         {kColour, QStringLiteral("颜色"), 120}},
                                                     m_grid->window());
}

void DocumentLines::pickGoods()
{
    if (!m_grid->commitEdit()) // the cell's editor closes before the dialog opens
        return;
    // A goods pick needs a current line that can enter edit mode.
    if (m_lines->currentRow() < 0 || !m_lines->edit())
        return;
    const auto dialog = goodsDialog();
    dialog->setCurrentValue(m_lines->value(kGoodsId));
    // A cancelled dialog still goes through takeGoods with -1, so the colour and the unused sizes
    // are cleared either way.
    takeGoods(dialog->exec() == QDialog::Accepted ? dialog->selectedRow() : -1);
}

void DocumentLines::takeGoods(int goodsRow)
{
    // Each column in goodsCopied takes the goods column named in goodsColumnOf, or the same name
    // when no mapping is given. The price is copied only where a goods price column is configured.
    const LineRules &rules = m_settings.lines;
    const auto goodsValue = [&](const QString &column) { return m_goods->valueAt(goodsRow, m_goods->columnIndex(column)); };
    if (goodsRow >= 0) {
        for (const QString &column : rules.goodsCopied)
            m_lines->setValue(column, goodsValue(rules.goodsColumnOf.value(column, column)));
        if (!rules.goodsPriceColumn.isEmpty())
            m_lines->setValue(rules.priceColumn, goodsValue(rules.goodsPriceColumn));
    }
    // Picked or not, the line's colour and the sizes its goods do not use are emptied.
    showGoodsTitles();
    const QStringList names = sizeColumnNames();
    // With the new goods using 5 of 8 columns, x_6 to x_8 are emptied.
    for (int i = currentSizeCount(); i < m_sizes.columnCount(); ++i)
        m_lines->setValue(names[i], QVariant());
    m_lines->setValue(kColourNo, QVariant());
    closeSizes();
    // The size index column always takes the matrix's column count.
    m_lines->setValue(kSizeIndex, m_sizes.columnCount());
}

bool DocumentLines::typedGoods(const QString &typed)
{
    const QString text = typed.trimmed();
    // Empty text is accepted without touching the line.
    if (text.isEmpty()) // nothing typed: the line keeps its goods
        return true;
    if (m_lines->currentRow() < 0 || !m_lines->edit())
        return false;
    if (!m_goods->isOpen())
        m_goods->open();
    // An exact, case-insensitive code match is taken at once. Anything else opens the searched
    // dialog, and a refusal returns false so the cell stays in edit.
    const int row = m_goods->rowOf(kGoodsId, text, true);
    if (row >= 0) {
        takeGoods(row);
        return true;
    }
    const int picked = searchedPick(*goodsDialog(), text, QStringLiteral("没有与“%1”相符的货品！").arg(text));
    if (picked < 0)
        return false;
    takeGoods(picked);
    return true;
}

void DocumentLines::pickColour()
{
    if (!m_grid->commitEdit())
        return;
    if (m_lines->currentRow() < 0)
        return;
    const auto dialog = colourDialog();
    dialog->setCurrentValue(m_lines->value(kColourNo));
    if (dialog->exec() == QDialog::Accepted)
        takeColour(dialog->selectedRow());
}

void DocumentLines::takeColour(int colourRow)
{
    if (m_lines->edit())
        m_lines->setValue(kColourNo, m_colours->valueAt(colourRow, m_colours->columnIndex(kGoodsColourNo)));
}

bool DocumentLines::typedColour(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return true;
    if (m_lines->currentRow() < 0)
        return false;
    // The colours are reread for the current goods. The match is tried on the colour number first,
    // then on the colour name, and only then through the searched dialog.
    m_colours->isOpen() ? m_colours->refresh() : m_colours->open(); // the current goods' colours
    int row = m_colours->rowOf(kGoodsColourNo, text, true);
    if (row < 0)
        row = m_colours->rowOf(kColour, text, true);
    if (row < 0)
        row = searchedPick(*colourDialog(), text, QStringLiteral("该货品没有与“%1”相符的颜色！").arg(text));
    if (row < 0)
        return false;
    takeColour(row);
    return true;
}

int DocumentLines::searchedPick(components::PickDialog &dialog, const QString &text, const QString &notFound) const
{
    // A search with no hits never opens the dialog: the message is shown and -1 returned.
    // Otherwise the dialog opens with the text already in its search box.
    if (!dialog.search(text)) {
        tell(notFound);
        return -1;
    }
    dialog.searchBox()->setText(text);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedRow() : -1;
}

void DocumentLines::tell(const QString &text) const
{
    if (platform::MessageService *messages = components::ChildWindow::messagesFor(m_grid))
        messages->show({text, QStringLiteral("提示信息"), platform::MessageIcon::Warning});
}

// A size, the price or the discount rate of a line being edited changes its quantity and amount
// at once, as it is typed.
void DocumentLines::onLineChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // The change is ignored while recompute is writing, when not editing, when the line is not in
    // edit mode, and when the changed rows do not cover the current line.
    if (m_recomputing || !m_editing || !m_lines->isEditing() || topLeft.row() > m_lines->currentRow()
        || bottomRight.row() < m_lines->currentRow())
        return;
    const LineRules &rules = m_settings.lines;
    QStringList inputs = sizeColumnNames();
    inputs << rules.priceColumn;
    if (!rules.discountRateColumn.isEmpty())
        inputs << rules.discountRateColumn;
    // The change counts when any input column's index falls inside the changed column range.
    const bool input = std::any_of(inputs.cbegin(), inputs.cend(), [&](const QString &column) {
        const int c = m_lines->columnIndex(column);
        return c >= topLeft.column() && c <= bottomRight.column();
    });
    if (!input)
        return;
    // recompute's own setValue calls raise dataChanged again; the flag makes onLineChanged ignore
    // those calls.
    m_recomputing = true;
    recompute(false); // figures that do not fit are told when the line is stored
    m_recomputing = false;
}

void DocumentLines::onScanned()
{
    // Empty scans and scans outside edit mode are ignored.
    const QString code = m_scanBox->text().trimmed();
    if (code.isEmpty() || !m_editing)
        return;
    // On success the box is cleared; on failure its text is selected, so the next scan replaces
    // it.
    if (m_grid->commitEdit() && addScanned(code))
        m_scanBox->clear();
    else
        m_scanBox->selectAll();
    m_scanBox->setFocus(); // the next piece is scanned into the same box
}

bool DocumentLines::addScanned(const QString &code)
{
    // A failed lookup is a data error and goes through reportError; an empty result means no such
    // barcode.
    const store::Fetched<std::optional<BarcodeItem>> found = findBarcode(m_data, code);
    if (!found) {
        m_data.reportError(found.outcome());
        return false;
    }
    if (!found.value()) {
        tell(QStringLiteral("条码") + code + QStringLiteral("不存在！"));
        return false;
    }
    const BarcodeItem item = *found.value();
    if (!m_goods->isOpen())
        m_goods->open();
    // The goods must be in the pick list; goods that list hides cannot be scanned in.
    const int goodsRow = m_goods->rowOf(kGoodsId, item.goodsid, true); // stopped goods are not listed
    if (goodsRow < 0) {
        tell(QStringLiteral("条码") + code + QStringLiteral("的货品不能选用！"));
        return false;
    }
    const int sizeCount = std::min(int(m_sizes.goodsSizes(item.goodsid).size()), m_sizes.columnCount());
    // The size index is 1-based: goods with 6 usable sizes take indexes 1 to 6, and 0 or 7 is
    // refused.
    if (item.sizeIndex < 1 || item.sizeIndex > sizeCount) {
        tell(QStringLiteral("条码") + code + QStringLiteral("的尺码不在该货品的尺码中！"));
        return false;
    }
    // The line being edited is held first; then the piece goes to the line of its goods and colour.
    if (!holdCurrentLine())
        return false;
    // The first line of the same goods and colour takes the piece. Otherwise a new line is filled
    // as a goods pick fills one, and then given the scanned colour.
    const int line = lineOf(item.goodsid, item.colorno);
    if (line >= 0) {
        if (!m_lines->setCurrentRow(line) || !m_lines->edit())
            return false;
    } else {
        m_lines->append();
        if (!m_lines->isEditing())
            return false;
        takeGoods(goodsRow);
        m_lines->setValue(kColourNo, item.colorno);
    }
    // Size index 3 adds 1 to x_3; an empty cell counts as 0 and becomes 1.
    const QString size = sizeColumnNames().at(item.sizeIndex - 1);
    m_lines->setValue(size, m_lines->value(size).toInt() + 1);
    // cancel drops only this edit: for an existing line the increment is lost, and a newly
    // appended line goes away.
    if (!recompute()) { // figures that do not fit: told, and the piece is not added
        m_lines->cancel();
        return false;
    }
    return m_lines->post();
}

bool DocumentLines::holdCurrentLine()
{
    // Only a line in Insert state with empty goods text is dropped; any other line in edit must
    // post, and a refused post returns false.
    if (m_lines->state() == store::Dataset::State::Insert && m_lines->text(kGoodsId).isEmpty()) {
        m_lines->cancel(); // a line appended and left empty makes way
        return true;
    }
    return !m_lines->isEditing() || m_lines->post();
}

int DocumentLines::lineOf(const QString &goods, const QString &colour) const
{
    const int goodsColumn = m_lines->columnIndex(kGoodsId);
    const int colourColumn = m_lines->columnIndex(kColourNo);
    // Goods and colour are compared case-insensitively, and the first matching row wins.
    const auto same = [](const QVariant &a, const QString &b) { return a.toString().compare(b, Qt::CaseInsensitive) == 0; };
    for (int row = 0; row < m_lines->rowCount(); ++row)
        if (same(m_lines->valueAt(row, goodsColumn), goods) && same(m_lines->valueAt(row, colourColumn), colour))
            return row;
    return -1;
}

void DocumentLines::enterStyle()
{
    // The current line is committed and held before the dialogs open; if either is refused,
    // nothing happens.
    if (!m_grid->commitEdit() || !holdCurrentLine())
        return;
    if (!m_goods->isOpen())
        m_goods->open();
    const auto goodsPick = goodsDialog();
    if (goodsPick->exec() != QDialog::Accepted)
        return;
    const int goodsRow = goodsPick->selectedRow();
    const QString goods = m_goods->valueAt(goodsRow, m_goods->columnIndex(kGoodsId)).toString();
    // Sizes past the matrix's column count are left out.
    const QStringList sizes = m_sizes.goodsSizes(goods).mid(0, m_sizes.columnCount());
    // The goods' colour numbers come from the colour table in row-identity order; a query failure
    // is reported and ends the command.
    const store::Fetched<QVariantList> colours = m_data.column(
        QStringLiteral("SELECT colorNo FROM %1 WHERE goodsID = ? ORDER BY %2")
            .arg(store::dialect::quote(QStringLiteral("货品颜色")), store::dialect::rowIdentity()),
        {goods});
    if (!colours) {
        m_data.reportError(colours.outcome());
        return;
    }

    // The grid's rows are held rows of the document's own lines, one per colour, holding what the
    // document holds now; none of them is ever stored.
    const std::unique_ptr<store::Dataset> grid = m_data.makeDataset(m_settings.kind().lineDataset, m_lines->master());
    if (!grid || !grid->open())
        return;
    while (!grid->isEmpty()) {
        grid->first();
        if (!grid->remove())
            return;
    }
    const QStringList names = sizeColumnNames();
    for (const QVariant &colour : colours.value()) {
        grid->append();
        grid->setValue(kGoodsId, goods);
        grid->setValue(kColourNo, colour);
        // A colour that already has a line starts from that line's sizes; other colours start
        // empty.
        if (const int line = lineOf(goods, colour.toString()); line >= 0)
            for (int i = 0; i < sizes.size(); ++i)
                grid->setValue(names[i], m_lines->valueAt(line, m_lines->columnIndex(names[i])));
        if (!grid->post())
            return;
    }
    StyleGrid dialog(grid.get(), QStringLiteral("按款录入"), sizes, m_grid->window());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Focus returns to the line grid whether the dialog was accepted or not.
    m_grid->window()->activateWindow(); // entry goes on in the line grid
    m_grid->setFocus();
    if (!accepted)
        return;

    // One line per colour with any quantity; a colour set to nothing loses its line.
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString colour = grid->valueAt(row, grid->columnIndex(kColourNo)).toString();
        bool any = false;
        for (int i = 0; i < sizes.size(); ++i)
            any = any || grid->valueAt(row, grid->columnIndex(names[i])).toInt() != 0;
        const int line = lineOf(goods, colour);
        if (!any) {
            if (line >= 0 && m_lines->setCurrentRow(line))
                m_lines->remove();
            continue;
        }
        if (line >= 0) {
            if (!m_lines->setCurrentRow(line) || !m_lines->edit())
                return;
        } else {
            m_lines->append();
            if (!m_lines->isEditing())
                return;
            takeGoods(goodsRow);
            m_lines->setValue(kColourNo, colour);
        }
        for (int i = 0; i < sizes.size(); ++i)
            m_lines->setValue(names[i], grid->valueAt(row, grid->columnIndex(names[i])));
        // A refused recompute cancels only this colour's edit and goes on with the next colour; a
        // failed post ends the loop.
        if (!recompute()) { // figures that do not fit: told, and the line stays as it was
            m_lines->cancel();
            continue;
        }
        if (!m_lines->post())
            return;
    }
}

void DocumentLines::printLabels()
{
    // Every size cell above 0 on any line becomes one piece. x_2 holding 3 gives the piece (goods,
    // colour, 2, 3), which the header calls three labels.
    QVector<store::LabelPiece> pieces;
    const QStringList names = sizeColumnNames();
    const int goods = m_lines->columnIndex(kGoodsId);
    const int colour = m_lines->columnIndex(kColourNo);
    for (int row = 0; row < m_lines->rowCount(); ++row)
        for (int i = 0; i < names.size(); ++i)
            if (const int quantity = m_lines->valueAt(row, m_lines->columnIndex(names[i])).toInt(); quantity > 0)
                pieces.push_back({m_lines->valueAt(row, goods).toString(), m_lines->valueAt(row, colour).toString(), i + 1, quantity});
    // A document with no positive size quantities shows a message instead of the dialog.
    if (pieces.isEmpty()) {
        tell(QStringLiteral("没有要打印的条码！"));
        return;
    }
    const store::Fetched<QVector<store::BarcodeLabel>> labels = store::barcodeLabels(m_data, pieces);
    if (!labels) {
        m_data.reportError(labels.outcome());
        return;
    }
    components::LabelDialog dialog(labels.value(), m_print, m_data.messages(), m_grid->window());
    dialog.exec();
    m_grid->window()->activateWindow(); // work goes on in the line grid
    m_grid->setFocus();
}

// The text is read from the grid, so it is what the grid shows rather than the raw stored value.
QString DocumentLines::currentText(const QString &column) const
{
    const int row = m_lines->currentRow();
    return row < 0 ? QString() : m_grid->cellText(row, column);
}

bool DocumentLines::eventFilter(QObject *watched, QEvent *event)
{
    // Only key events on the grid while editing are examined; anything else goes to the default
    // filter.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched != m_grid || !m_editing || !key)
        return QObject::eventFilter(watched, event);
    // The key combination is matched against the entry menu's action shortcuts. Accepting the
    // ShortcutOverride keeps the window's own shortcut for the same key from firing. The action
    // runs only on the KeyPress that follows, so it runs once.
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
