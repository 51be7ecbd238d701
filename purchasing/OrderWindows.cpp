/*
 * Builds the document-window settings of the purchase order and the sales order from one function,
 * orderSettings, fed by an OrderSide that holds everything the two differ in: datasets, columns,
 * captions, the advance and the messages. purchaseOrderSide and salesOrderSide fill those values,
 * orderLineColumns reshapes the standard line grid for a side, and orderSettings turns a side into
 * header fields, filters, list and line columns, required fields, audit rules and the advance
 * saved with the order. PurchaseOrderWindow hands the purchase settings to DocumentWindow and is
 * registered in the window catalogue.
 */
#include "OrderWindows.h"

#include "documents/core/OrderAdvance.h"

#include "store/Columns.h"
#include "store/DatasetCatalogue.h"
#include "store/DatasetNames.h"

#include "components/WindowCatalogue.h"

namespace purchasing {

using components::GridColumn;
using documents::FilterCriterion;
using documents::HeaderField;
using namespace store::columns;

namespace {

// What tells the purchase order and the sales order apart.
struct OrderSide {
    // Copied into the settings' binding; addPurchaseOrderWindow spells the same name separately,
    // so renaming one means renaming the other.
    QString binding;
    QString name; // "采购订单"
    // The header dataset's definition also supplies the table the advance is written against in
    // orderSettings.
    QString headerDataset;
    QString lineDataset;
    // Becomes the document kind's key column and the advance's link back to its order.
    QString idColumn;
    QString dateColumn;     // the order date
    QString deliveryColumn; // the delivery date
    QString partnerColumn;  // kSupplier
    QString partnerCaption; // "厂商名称"
    QString partnerFilter;  // "厂  商"
    // The pick list behind both the header lookup and the partner filter; partnerSource is the
    // column of it copied into partnerColumn.
    QString partnerDataset;
    QString partnerSource;  // the pick list's column
    QString advanceColumn;  // the advance's amount
    QString advanceCaption; // "预收金额"
    QString advanceMemo;    // the advance's remark
    // Passed to OrderAdvance: the purchase side saves its advance as a payment, the sales side as
    // a receipt.
    documents::SettlementSide advanceSide;
    QString invoiceColumn;  // the invoice type
    QString priceColumn;    // the lines' unit price
    // Handed to the lines next to priceColumn: purchase price for purchases, retail price for
    // sales.
    QString goodsPriceColumn;
    bool discounted = false; // sales lines: discount rate and discount
    // Inserted after the amount column and before the made-by, audited and memo columns of every
    // order list.
    QVector<GridColumn> ownListColumns; // after amount: the list columns of this order alone
    QStringList ownListSums;
    bool printsTemplate = true; // false: the grid alone
    // Copied whole into the rules' messages; each side fills a different subset of the texts.
    documents::DocumentMessages messages;
};

// The two rows of the table, field by field.
OrderSide purchaseOrderSide()
{
    OrderSide o;
    o.binding = QStringLiteral("PurchaseOrderWindow");
    o.name = QStringLiteral("采购订单");
    o.headerDataset = store::datasets::kPurchaseOrders;
    o.lineDataset = store::datasets::kPurchaseOrderLines;
    o.idColumn = kPurchaseOrderId;
    o.dateColumn = kOrderDate;
    o.deliveryColumn = kPurchaseDeliveryDate;
    o.partnerColumn = kSupplier;
    o.partnerCaption = QStringLiteral("厂商名称");
    o.partnerFilter = QStringLiteral("厂  商");
    o.partnerDataset = store::datasets::kSupplierPickList;
    o.partnerSource = kSupplierName;
    // The purchase advance is written from the prepayment amount, with a memo naming the purchase
    // order's prepayment.
    o.advanceColumn = kPrepaymentAmount;
    o.advanceCaption = QStringLiteral("预收金额");
    o.advanceMemo = QStringLiteral("采购订单预付款");
    o.advanceSide = documents::paymentSide();
    o.invoiceColumn = kPurchaseInvoiceType;
    o.priceColumn = kUnitPrice;
    o.goodsPriceColumn = kPurchasePrice;
    o.discounted = false;
    o.ownListColumns = {{kPrepaymentAmount, QStringLiteral("预付金额"), 90},
                        {kPurchasedQuantitySum, QStringLiteral("已采购数量"), 70},
                        {kPurchasedAmountSum, QStringLiteral("已采购金额"), 90},
                        {kOrderPaymentType, QStringLiteral("结算方式"), 70},
                        {kPurchaseInvoiceType, QStringLiteral("发票类型"), 80},
                        {kTaxRate, QStringLiteral("税率"), 50},
                        {kSequenceNumber, QStringLiteral("流水号"), 90},
                        {kSalesOrderNumber, QStringLiteral("销售订单号"), 90},
                        {kPurchaseId, QStringLiteral("采购单号"), 90}};
    // Only these three of the purchase side's own list columns are summed.
    o.ownListSums = {kPrepaymentAmount, kPurchasedQuantitySum,
                     kPurchasedAmountSum};
    // The purchase order prints the grid alone; the sales side keeps the default of printing a
    // template.
    o.printsTemplate = false;
    // The purchase side overrides the audit and cancel-audit texts, which carry {name} and {no}
    // placeholders.
    documents::DocumentMessages &m = o.messages;
    m.auditAlready = QStringLiteral("{name}{no}已经审核！");
    m.cancelAuditPosted = QStringLiteral("{name}{no}已记帐，不能取消审核！");
    m.cancelAuditFree = QStringLiteral("{name}{no}未审核，不能取消！");
    return o;
}

// Sales differ in key, date and delivery columns, a customer pick list, a receipt advance, the
// order unit price with retail price, and discounts.
OrderSide salesOrderSide()
{
    OrderSide o;
    o.binding = QStringLiteral("SalesOrderWindow");
    o.name = QStringLiteral("销售订单");
    o.headerDataset = store::datasets::kSalesOrders;
    o.lineDataset = store::datasets::kSalesOrderLines;
    o.idColumn = kSalesOrderId;
    o.dateColumn = kDate;
    o.deliveryColumn = kDeliveryDate;
    o.partnerColumn = kCustomer;
    o.partnerCaption = QStringLiteral("客户名称");
    o.partnerFilter = QStringLiteral("客  户");
    o.partnerDataset = store::datasets::kCustomerPickList;
    // The customer pick list's column carries the same name as the header column it fills.
    o.partnerSource = kCustomer;
    o.advanceColumn = kOrderPrereceivalAmount;
    o.advanceCaption = QStringLiteral("预收货款");
    o.advanceMemo = QStringLiteral("销售订单预收款");
    o.advanceSide = documents::receiptSide();
    o.invoiceColumn = kInvoiceType;
    o.priceColumn = kOrderUnitPrice;
    o.goodsPriceColumn = kRetailPrice;
    o.discounted = true;
    o.ownListColumns = {{kOrderPrereceivalAmount, QStringLiteral("预收货款"), 90},
                        {kOrderPaymentType, QStringLiteral("结算方式"), 70},
                        {kInvoiceType, QStringLiteral("发票类型"), 80},
                        {kSoldQuantitySum, QStringLiteral("已销售数量"), 70},
                        {kTaxRate, QStringLiteral("税率"), 50},
                        {kSequenceNumber, QStringLiteral("流水号"), 90},
                        {kSalesId, QStringLiteral("销售单号"), 90}};
    o.ownListSums = {kOrderPrereceivalAmount, kSoldQuantitySum};
    // Sales override the modify, post and unpost texts instead of the audit ones.
    documents::DocumentMessages &m = o.messages;
    m.modifyRefused = QStringLiteral("单据已经审核或记帐，不能修改！");
    m.postFree = QStringLiteral("该单据未审核，不能记帐！");
    m.postAlready = QStringLiteral("该单据已经记帐！");
    m.unpostFree = QStringLiteral("该单据未记帐，不能反记帐！");
    m.unposted = QStringLiteral("反记帐{name}{no}成功！");
    return o;
}

// The purchase line layout with the boxes shown; sales orders name their price `untiprice`,
// carry the discount after it and an order number before the remark.
QVector<GridColumn> orderLineColumns(const OrderSide &side)
{
    // Example: standard columns [..., kUnitPrice, ..., kMemo] become [..., kOrderUnitPrice,
    // kDiscountRate, kDiscount, ..., kOrderNumber, kMemo] for sales; for purchases the price
    // column stays kUnitPrice and nothing is added.
    QVector<GridColumn> columns;
    // Each column is a copy, so renaming the price column leaves standardLineColumns' result
    // untouched.
    for (GridColumn column : documents::standardLineColumns()) {
        // Checked before the memo is appended, so the order number lands just ahead of it.
        if (column.column == kMemo && side.discounted)
            columns << GridColumn{kOrderNumber, QStringLiteral("订单号"), 80};
        // Renamed before the comparison below, so the discount columns follow the side's own price
        // column.
        if (column.column == kUnitPrice)
            column.column = side.priceColumn;
        columns << column;
        if (column.column == side.priceColumn && side.discounted)
            columns << GridColumn{kDiscountRate, QStringLiteral("折扣"), 50}
                    << GridColumn{kDiscount, QStringLiteral("折扣金额"), 80};
    }
    return columns;
}

// Turns one side into full document settings; every discount-related addition depends only on
// side.discounted.
documents::DocumentSettings orderSettings(const OrderSide &side)
{
    documents::DocumentSettings s;
    s.binding = side.binding;
    s.rules.messages = side.messages;
    documents::DocumentKind &k = s.kind();
    k.name = side.name;
    k.headerDataset = side.headerDataset;
    k.lineDataset = side.lineDataset;
    k.idColumn = side.idColumn;
    // No counter, no direction: the greatest key of the whole table + 1 numbers a new order and a
    // reversal alike, whatever the list shows; the serial number repeats the number.
    k.numbering = documents::Numbering::GreatestKey;
    // Cleared because GreatestKey numbering takes no counter.
    k.counter.clear();
    k.numberColumns = {kNumber, kSequenceNumber};
    k.hasCode = false;
    k.saveWritesLastId = false;
    // The line sizes, quantity and amount are negated with these header columns; sales add the
    // discount sum and the line discount.
    k.negatedHeader = {kQuantitySum, kAmountSum, side.advanceColumn};
    k.negatedLines = documents::sizeColumnNames() + QStringList{kQuantity, kAmount};
    if (side.discounted) {
        k.negatedHeader << kDiscountSum;
        k.negatedLines << kDiscount;
    }

    // Built apart from the list because its lookupShown columns (code, method, type) must be set
    // before it joins the header fields.
    HeaderField settlement = HeaderField::lookup(QStringLiteral("结算方式"), kOrderPaymentType,
                                                 store::datasets::kSettlementMethods, kSettlementMethodCode,
                                                 QStringLiteral("结算编号"));
    settlement.lookupShown = {{kSettlementMethodCode, QStringLiteral("结算编号"), 70},
                              {kSettlementMethod, QStringLiteral("结算方式"), 120},
                              {kType, QStringLiteral("结算类型"), 90}};
    const QStringList invoiceTypes{QStringLiteral("增值税发票"), QStringLiteral("普通发票"), QStringLiteral("收据")};
    // Number and serial number take the false flag the other text fields leave out; both are
    // filled by the numbering.
    s.headerFields = {
        HeaderField::text(QStringLiteral("订单单号"), kNumber, false),
        HeaderField::date(QStringLiteral("下单日期"), side.dateColumn),
        HeaderField::lookup(side.partnerCaption, side.partnerColumn, side.partnerDataset, side.partnerSource,
                            side.partnerCaption),
        HeaderField::department(),
        HeaderField::employee(),
        HeaderField::date(QStringLiteral("交货日期"), side.deliveryColumn),
        HeaderField::text(side.advanceCaption, side.advanceColumn),
        settlement,
        HeaderField::choice(QStringLiteral("发票类型"), side.invoiceColumn, invoiceTypes),
        HeaderField::text(QStringLiteral("税    率"), kTaxRate),
        HeaderField::text(QStringLiteral("流 水 号"), kSequenceNumber, false),
        HeaderField::text(QStringLiteral("备    注"), kMemo),
    };
    // The date range filters the order date; the second date alone also hides orders due after it.
    s.dateColumn = side.dateColumn;
    s.untilDateColumn = side.deliveryColumn;
    // Partner and department filters pick from their lists; the partner filter uses the same pick
    // list as the header lookup.
    s.filters = {
        FilterCriterion{side.partnerFilter, side.partnerColumn, {}, side.partnerDataset, side.partnerSource},
        FilterCriterion{QStringLiteral("部  门"), kDepartment, {}, store::datasets::kDepartmentPickList,
                        kDepartment},
    };

    // Fixed columns first, then the discount sum on sales, amount, the side's own columns, and
    // made-by, audited and memo. Example: a purchase list ends quantity, amount, its nine own
    // columns, made-by, audited, memo.
    s.listColumns = {
        {kNumber, QStringLiteral("订单号"), 90},
        {side.dateColumn, QStringLiteral("下单日期"), 80},
        {side.deliveryColumn, QStringLiteral("交货日期"), 80},
        {side.partnerColumn, side.partnerCaption, 120},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {kQuantitySum, QStringLiteral("数量"), 60},
    };
    s.listSums = {kQuantitySum};
    if (side.discounted) {
        s.listColumns << GridColumn{kDiscountSum, QStringLiteral("折扣金额"), 90};
        s.listSums << kDiscountSum;
    }
    // Amount follows the discount sum so the sales list reads quantity, discount, amount.
    s.listColumns << GridColumn{kAmountSum, QStringLiteral("金额"), 90};
    s.listSums << kAmountSum;
    s.listColumns += side.ownListColumns;
    s.listSums += side.ownListSums;
    s.listColumns << GridColumn{kMadeBy, QStringLiteral("制单"), 60}
                  << GridColumn{kAuditedBy, QStringLiteral("审核"), 60}
                  << GridColumn{kMemo, QStringLiteral("备注"), 160};
    s.listStatus.clear(); // the count alone

    s.lineColumns = orderLineColumns(side);
    // Size columns, quantity and amount are summed under the grid; sales add the discount below.
    s.lineSums = documents::sizeColumnNames() + QStringList{kQuantity, kAmount};
    // The goods id, name, model and unit are copied onto a line when goods are chosen.
    s.lines.goodsCopied = {kGoodsId, kGoodsName, kModel, kUnit};
    s.lines.priceColumn = side.priceColumn;
    s.lines.goodsPriceColumn = side.goodsPriceColumn;
    // Name, model, unit and price may be typed on an order; quantity and amount are computed.
    s.lines.lockedColumns = {kQuantity, kAmount};
    // Sales sum the line discount, name the rate and discount columns for the line computation,
    // lock the discount and total it into the header's discount sum.
    if (side.discounted) {
        s.lineSums << kDiscount;
        s.lines.discountRateColumn = kDiscountRate;
        s.lines.discountColumn = kDiscount;
        s.lines.lockedColumns << kDiscount;
        s.rules.totals << qMakePair(kDiscountSum, kDiscount);
    }

    // The partner message is built from its caption so it names the customer or the supplier.
    const QString partner = side.partnerCaption + QStringLiteral("不能为空！");
    // The last two entries, flagged true, name line columns: goods code and colour.
    s.required = {
        {side.dateColumn, QStringLiteral("下单日期不能为空！")},
        {side.partnerColumn, partner},
        {kDepartment, QStringLiteral("部门名称不能为空！")},
        {kEmployee, QStringLiteral("经手人不能为空！")},
        {side.deliveryColumn, QStringLiteral("交货日期不能为空！")},
        {kOrderPaymentType, QStringLiteral("结算方式不能为空！")},
        {kGoodsId, QStringLiteral("货品编码不能为空！"), true},
        {kColourNo, QStringLiteral("货品颜色不能为空！"), true},
    };

    // Audit sets the flag alone: no warehouse, no auditor, no ledger document.
    s.rules.modifyRefusedWhen = {kAuditFlag, kTallyFlag};
    // Cancel audit has nothing to clear, since audit set no warehouse or auditor.
    s.rules.cancelAuditClears.clear();
    s.auditNamesAuditor = false;
    // findDatasetDefinition's result is dereferenced directly, so the header dataset must be
    // defined in the dataset catalogue; the advance links by key, date, partner and amount
    // columns.
    s.rules.saveEffects = {std::make_shared<documents::OrderAdvance>(
        documents::AdvanceSource{store::findDatasetDefinition(side.headerDataset)->table, side.idColumn, side.dateColumn,
                                 side.partnerColumn, side.advanceColumn, side.advanceMemo, side.advanceSide})};

    // The toolbar offers the grid tools on an order, which takes none of them.
    s.modes.offeredOnly = {components::Command::Freeze, components::Command::Unfreeze, components::Command::BestFit,
                           components::Command::RestoreWidths};
    // Only false on the purchase side, where the grid prints without a template.
    s.printsTemplate = side.printsTemplate;
    return s;
}

} // namespace

// Each call builds the side and the settings afresh.
documents::DocumentSettings purchaseOrderSettings() { return orderSettings(purchaseOrderSide()); }

documents::DocumentSettings salesOrderSettings() { return orderSettings(salesOrderSide()); }

// The window is fully described by its settings; it adds no behaviour of its own.
PurchaseOrderWindow::PurchaseOrderWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(purchaseOrderSettings(), workbench, parent)
{
}

void addPurchaseOrderWindow(components::WindowCatalogue &catalogue)
{
    // Maps the binding to a factory that creates the window on the given workbench with no parent.
    catalogue.children.insert(QStringLiteral("PurchaseOrderWindow"), [](components::Workbench &workbench) { return new PurchaseOrderWindow(workbench); });
}

} // namespace purchasing
