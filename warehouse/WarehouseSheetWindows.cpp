/*
 * Describes the transfer, packing-list and stocktaking windows as SheetSide values and turns each
 * into document settings with one shared builder, which derives header fields, filters, list and
 * line columns and required fields from the side's warehouses and line figures. The transfer and
 * stocktaking sides also carry two ledger sources each, which the builder wraps in a LedgerPair
 * audit effect, so that auditing writes both halves and cancelling the audit takes them back.
 * Posting is made unavailable for all three, and addWarehouseSheetWindows registers a parentless
 * factory for each under its binding.
 */
#include "WarehouseSheetWindows.h"

#include "LedgerPair.h"

#include "components/WindowCatalogue.h"

#include "store/Columns.h"
#include "store/DatasetCatalogue.h"
#include "store/DatasetNames.h"
#include "store/Schema.h"

#include <algorithm>

namespace warehouse {

namespace {

using components::Command;
using components::GridColumn;
using documents::FilterCriterion;
using documents::HeaderField;
using documents::RequiredField;
using documents::StockSource;
using namespace store::columns;

// A header column that names a warehouse.
struct SheetWarehouse {
    // Each entry adds, in the order listed, a header lookup, a filter criterion, a list column and
    // a required check for this column.
    QString column;        // kWarehouseIn
    QString caption;       // on the document page: "转进仓库"
    QString listCaption;   // in the list: "转入仓库"
    QString filterCaption; // in the filter bar: "转进仓库"
    QString required;      // save's message while it is empty
};

// What a sheet's lines carry besides the sizes.
enum class LineFigures {
    // Chooses the line grid in sheetSettings: only RetailPrice adds the list amount total and a
    // goods price column, and SizesOnly removes the unit price and amount columns.
    TypedAmount, // unit price and amount as typed (stocktaking)
    RetailPrice, // the goods' retail price, the amount computed (transfer)
    SizesOnly,   // boxes and sizes, no price (packing list)
};

// What tells the three windows apart.
struct SheetSide {
    QString binding{};
    QString name{};   // "转仓单"
    QString prefix{}; // "转仓": labels of the number and the date, the date's message
    QString headerDataset{};
    QString lineDataset{};
    QString idColumn{};
    QVector<SheetWarehouse> warehouses{};
    // Defaults for sides that do not name their own; the transfer side overrides both without the
    // inner blanks.
    QString dateCaption = QStringLiteral("日  期"); // of the filter bar
    QString departmentFilter = QStringLiteral("部  门"); // caption of the department criterion
    // Empty means no handler criterion in the filter bar; only the packing list sets it.
    QString employeeFilter{};          // caption of the handler criterion; "" none
    bool departmentRequired = false; // save refuses a sheet without a department
    LineFigures figures = LineFigures::SizesOnly;
    QVector<GridColumn> extraListColumns{};
    // Copied unchanged into the settings; the transfer and stocktaking sides use 2, and the
    // packing list keeps 0.
    int listContextMenu = 0;
    // When false, sheetSettings clears the settings' list status.
    bool listNamesPeople = true; // the status bar shows maker and auditor beside the count
    bool auditNamesAuditor = true;
    QStringList cancelAuditClears{};
    QString deleteQuestion{};
    // Only a list of exactly two becomes an audit effect; any other size leaves the sheet without
    // one.
    QVector<StockSource> ledger{}; // the pair written at audit, taken back by cancel audit; none
    QString printHeader{};
};

StockSource sheetLedgerSource(const QString &name, const QString &headerTable, const QString &idColumn)
{
    StockSource s;
    s.name = name;
    s.headerTable = headerTable;
    // The line table is named after the header table, so stockmove gives stockmovedetail.
    s.lineTable = headerTable + QStringLiteral("detail");
    s.idColumn = idColumn;
    s.remarkColumn = kMemo;
    // The sheet's lines have the ledger lines' layout but call the brand `band`.
    s.linesByPosition = true;
    return s;
}

SheetSide transferSide()
{
    // Warehouses are listed in before out, which sets that order in the header, filter bar, list
    // and required checks; the two ledger halves follow the same order.
    return {
        .binding = QStringLiteral("TransferWindow"),
        .name = QStringLiteral("转仓单"),
        .prefix = QStringLiteral("转仓"),
        .headerDataset = store::datasets::kTransfers,
        .lineDataset = store::datasets::kTransferLines,
        .idColumn = kTransferId,
        .warehouses = {{kWarehouseIn, QStringLiteral("转进仓库"), QStringLiteral("转入仓库"),
                        QStringLiteral("转进仓库"), QStringLiteral("转进仓库不能为空！")},
                       {kWarehouseOut, QStringLiteral("转出仓库"), QStringLiteral("转出仓库"),
                        QStringLiteral("转出仓库"), QStringLiteral("转出仓库不能为空！")}},
        .dateCaption = QStringLiteral("日期"),
        .departmentFilter = QStringLiteral("部门"),
        .figures = LineFigures::RetailPrice,
        .listContextMenu = 2, // add, delete, reverse, audit, cancel audit
        .cancelAuditClears = {kAuditedBy},
        .deleteQuestion = QStringLiteral("单据是否删除{name}{no}？"),
        .ledger = transferStockSources(),
        .printHeader = QStringLiteral("转仓单号：%[no]转仓日期：%[date]转入仓库：%[warehouseinid]转出仓库：%[warehouseoutid] "
                                      "部门：%[department] 经手人：%[employee]"),
    };
}

SheetSide packingListSide()
{
    // With no warehouses and no ledger, this sheet gets no warehouse fields, filters or checks and
    // no audit effect; it is the only side that requires a department and filters by handler.
    return {
        .binding = QStringLiteral("PackingListWindow"),
        .name = QStringLiteral("装箱单"),
        .prefix = QStringLiteral("装箱"),
        .headerDataset = store::datasets::kPackingLists,
        .lineDataset = store::datasets::kPackingListLines,
        .idColumn = kPackingListId,
        .departmentFilter = QStringLiteral("部  门"),
        .employeeFilter = QStringLiteral("经手人"),
        .departmentRequired = true,
        .figures = LineFigures::SizesOnly,
        .extraListColumns = {{kSalesOrderNumber, QStringLiteral("销售订单号"), 90}},
        .listNamesPeople = false,
        .auditNamesAuditor = false,
        .deleteQuestion = QStringLiteral("单据是否删除{name}{no}？"),
        // No print header: the grid of the page shown under the title.
    };
}

SheetSide stocktakingSide()
{
    // Keeps the default filter captions for date and department; its one warehouse entry uses the
    // plain warehouse column.
    return {
        .binding = QStringLiteral("StocktakingWindow"),
        .name = QStringLiteral("盘点单"),
        .prefix = QStringLiteral("盘点"),
        .headerDataset = store::datasets::kStocktakings,
        .lineDataset = store::datasets::kStocktakingLines,
        .idColumn = kStocktakingId,
        .warehouses = {{kWarehouse, QStringLiteral("仓库名称"), QStringLiteral("仓库名称"),
                        QStringLiteral("仓  库"), QStringLiteral("仓库名称不能为空！")}},
        .figures = LineFigures::TypedAmount,
        .listContextMenu = 2, // add, delete, reverse, audit, cancel audit
        .cancelAuditClears = {}, // the auditor's name stays
        .deleteQuestion = QStringLiteral("单据是否确定删除{no}？"),
        .ledger = stocktakingStockSources(),
        .printHeader = QStringLiteral("盘点单号：%[no]盘点日期：%[date]盘点仓库：%[warehouse] 部门：%[department] 经手人：%[employee]"),
    };
}

documents::DocumentSettings sheetSettings(const SheetSide &side)
{
    documents::DocumentSettings s;
    s.binding = side.binding;
    documents::DocumentKind &k = s.kind();
    k.name = side.name;
    k.headerDataset = side.headerDataset;
    k.lineDataset = side.lineDataset;
    k.idColumn = side.idColumn;
    // Numbers come from the greatest key rather than a counter, so the counter name is cleared.
    k.numbering = documents::Numbering::GreatestKey;
    k.counter.clear();
    k.hasCode = false;
    k.saveWritesLastId = false;
    // Totals and negated columns only where the sheet's tables have them (the packing list has no
    // amounts, the stocktaking sheet no amount total).
    const store::TableDef &headerTable = store::accountSetTable(store::findDatasetDefinition(side.headerDataset)->table);
    // Both dataset names must have a definition: the lookup result is dereferenced without a
    // check.
    const store::TableDef &lineTable = store::accountSetTable(store::findDatasetDefinition(side.lineDataset)->table);
    // Takes the list by value and returns only the columns the table has, in their order; with a
    // table lacking one of two listed columns, one column comes back.
    const auto present = [](const store::TableDef &table, QStringList columns) {
        columns.removeIf([&table](const QString &column) { return table.position(column) < 0; });
        return columns;
    };
    k.negatedHeader = present(headerTable, k.negatedHeader);
    k.negatedLines = present(lineTable, k.negatedLines);
    // A total pairs a header column (first) with a line column (second); it is dropped when either
    // is missing from its table.
    s.rules.totals.removeIf([&](const QPair<QString, QString> &total) {
        return headerTable.position(total.first) < 0 || lineTable.position(total.second) < 0;
    });

    s.headerFields = {
        HeaderField::text(side.prefix + QStringLiteral("单号"), kNumber, false),
        HeaderField::date(QStringLiteral("日    期"), kDate),
    };
    for (const SheetWarehouse &w : side.warehouses)
        s.headerFields << HeaderField::lookup(w.caption, w.column, store::datasets::kWarehousePickList,
                                              kWarehouseName, QStringLiteral("仓库名称"));
    s.headerFields << HeaderField::department() << HeaderField::employee()
                   << HeaderField::text(QStringLiteral("备    注"), kMemo);

    s.dateCaption = side.dateCaption;
    for (const SheetWarehouse &w : side.warehouses)
        s.filters << FilterCriterion{w.filterCaption, w.column, {}, store::datasets::kWarehousePickList, kWarehouseName};
    s.filters << FilterCriterion{side.departmentFilter, kDepartment, {}, store::datasets::kDepartmentPickList, kDepartment};
    if (!side.employeeFilter.isEmpty())
        s.filters << FilterCriterion{side.employeeFilter, kEmployee, {}, store::datasets::kEmployeePickList, kEmployee};

    // True for transfer and stocktaking, the two sides whose lines carry a price and amount.
    const bool amounts = side.figures != LineFigures::SizesOnly;
    s.listColumns = {
        {kNumber, QStringLiteral("单据号"), 90},
        {kDate, QStringLiteral("日期"), 80},
    };
    for (const SheetWarehouse &w : side.warehouses)
        s.listColumns << GridColumn{w.column, w.listCaption, 90};
    s.listColumns << documents::departmentColumn() << documents::employeeColumn()
                  << GridColumn{kQuantitySum, QStringLiteral("数量"), 60};
    // Only the transfer side gets an amount column and total in the list; stocktaking has amounts
    // on its lines but none summed in the list.
    s.listSums = {kQuantitySum};
    // The stocktaking sheet has no amount total: its amounts are typed per line.
    if (side.figures == LineFigures::RetailPrice) {
        s.listColumns << GridColumn{kAmountSum, QStringLiteral("金额"), 90};
        s.listSums << kAmountSum;
    }
    s.listColumns << GridColumn{kMadeBy, QStringLiteral("制单"), 60}
                  << GridColumn{kAuditedBy, QStringLiteral("审核"), 60}
                  << GridColumn{kMemo, QStringLiteral("备注"), 160};
    // Extra columns go after the memo, so the packing list's sales order number is last.
    s.listColumns << side.extraListColumns;
    s.listContextMenu = side.listContextMenu;
    if (!side.listNamesPeople)
        s.listStatus.clear();

    s.lineColumns = documents::standardLineColumns();
    s.lineSums = documents::sizeColumnNames() + QStringList{kQuantity};
    documents::LineRules &lines = s.lines;
    // Amount joins the locked columns later only for the retail-price side, so stocktaking amounts
    // stay typeable.
    lines.lockedColumns = {kGoodsName, kModel, kUnit, kQuantity};
    if (amounts) {
        s.hiddenLineColumns = {kBoxes};
        s.lineSums << kAmount;
        // Sheets with amounts also copy the brand band and sales kind from the goods;
        // goodsColumnOf pairs the line's band column with the goods' brand column.
        lines.goodsCopied = {kGoodsId, kGoodsName, kModel, kUnit,
                             kBrandBand, kSalesKind};
        lines.goodsColumnOf = {{kBrandBand, kBrand}};
    } else {
        // Erase-remove: the packing list's grid drops the unit price and amount columns and keeps
        // the rest in order.
        s.lineColumns.erase(std::remove_if(s.lineColumns.begin(), s.lineColumns.end(),
                                           [](const GridColumn &c) {
                                               return c.column == kUnitPrice || c.column == kAmount;
                                           }),
                            s.lineColumns.end());
        lines.goodsCopied = {kGoodsId, kGoodsName, kModel, kUnit};
    }
    if (side.figures == LineFigures::RetailPrice) {
        // The transfer's unit price starts as the goods' retail price and its amount is computed,
        // hence locked; the other two sides take no price from the goods and do not compute the
        // amount.
        lines.goodsPriceColumn = kRetailPrice;
        lines.lockedColumns << kAmount;
    } else {
        lines.goodsPriceColumn.clear();
        lines.computesAmount = false;
    }

    // Required entries are listed as date, each warehouse, department when required, handler, then
    // goods code and colour.
    s.required = {{kDate, side.prefix + QStringLiteral("日期不能为空！")}};
    for (const SheetWarehouse &w : side.warehouses)
        s.required << RequiredField{w.column, w.required};
    if (side.departmentRequired)
        s.required << RequiredField{kDepartment, QStringLiteral("部门名称不能为空！")};
    s.required << RequiredField{kEmployee, QStringLiteral("经手人不能为空！")}
               << RequiredField{kGoodsId, QStringLiteral("货品编码不能为空！"), true}
               << RequiredField{kColourNo, QStringLiteral("货品颜色不能为空！"), true};

    s.rules.cancelAuditClears = side.cancelAuditClears;
    // Transfer and stocktaking each supply two sources, in then out and surplus then deficit,
    // which become the pair's first and second half.
    if (side.ledger.size() == 2)
        s.rules.auditEffects << std::make_shared<LedgerPair>(side.ledger[0], side.ledger[1]);
    s.auditNamesAuditor = side.auditNamesAuditor;
    s.auditAsksWarehouseWhileEmpty.clear(); // the sheet names its warehouses itself
    // No posting: nothing here sets `tallyflag`.
    s.modes.unavailable = {Command::Post, Command::BatchPost, Command::Unpost};
    s.messages().deleteQuestion = side.deleteQuestion;
    s.printHeader = side.printHeader;
    return s;
}

} // namespace

QVector<StockSource> transferStockSources()
{
    // Both halves share name, tables and id column because out starts as a copy of in;
    // LedgerPair's link count looks up the first half's name, which is therefore the name of both.
    StockSource in = sheetLedgerSource(QStringLiteral("转仓单"), QStringLiteral("stockmove"), kTransferId);
    in.direction = 1;
    in.type = QStringLiteral("转仓进仓");
    in.counter = kStockInCounter;
    in.warehouseColumn = kWarehouseIn;
    StockSource out = in;
    out.direction = -1;
    out.type = QStringLiteral("转仓出仓");
    out.counter = kStockOutCounter;
    out.warehouseColumn = kWarehouseOut;
    return {in, out};
}

QVector<StockSource> stocktakingStockSources()
{
    // One test per size column, joined with OR; with size columns A and B the condition reads
    // coalesce(A, 0) <> 0 OR coalesce(B, 0) <> 0.
    QStringList sizeRaised;
    for (const QString &size : documents::sizeColumnNames())
        sizeRaised << QStringLiteral("coalesce(%1, 0) <> 0").arg(size);
    StockSource surplus = sheetLedgerSource(QStringLiteral("盘点单"), QStringLiteral("stocktaking"), kStocktakingId);
    surplus.direction = 1;
    surplus.type = QStringLiteral("盘盈");
    surplus.counter = kStockInCounter;
    // A line whose sizes add up to zero (one size for another) still corrects each size.
    surplus.lineCondition = QStringLiteral("coalesce(quantity, 0) > 0 OR (coalesce(quantity, 0) = 0 AND (%1))")
                                .arg(sizeRaised.join(QStringLiteral(" OR ")));
    // The deficit starts as a copy of the surplus, then replaces direction, type, counter and line
    // condition; a line with quantity -3 matches only here.
    StockSource deficit = surplus;
    deficit.direction = -1;
    deficit.type = QStringLiteral("盘亏");
    deficit.counter = kStockOutCounter;
    deficit.lineCondition = QStringLiteral("coalesce(quantity, 0) < 0");
    // Only the deficit half lists sizes, quantity and amount as negated columns.
    deficit.negatedLines = documents::sizeColumnNames() + QStringList{kQuantity, kAmount};
    return {surplus, deficit};
}

// Each call builds fresh settings from a fresh side.
documents::DocumentSettings transferSettings() { return sheetSettings(transferSide()); }
documents::DocumentSettings packingListSettings() { return sheetSettings(packingListSide()); }
documents::DocumentSettings stocktakingSettings() { return sheetSettings(stocktakingSide()); }

TransferWindow::TransferWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(transferSettings(), workbench, parent)
{
}

PackingListWindow::PackingListWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(packingListSettings(), workbench, parent)
{
}

StocktakingWindow::StocktakingWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(stocktakingSettings(), workbench, parent)
{
}

void addWarehouseSheetWindows(components::WindowCatalogue &catalogue)
{
    // The keys repeat the sides' bindings as literals, so a changed binding must be changed here
    // too.
    catalogue.children.insert(QStringLiteral("TransferWindow"), [](components::Workbench &workbench) { return new TransferWindow(workbench); });
    catalogue.children.insert(QStringLiteral("PackingListWindow"), [](components::Workbench &workbench) { return new PackingListWindow(workbench); });
    catalogue.children.insert(QStringLiteral("StocktakingWindow"), [](components::Workbench &workbench) { return new StocktakingWindow(workbench); });
}

} // namespace warehouse
