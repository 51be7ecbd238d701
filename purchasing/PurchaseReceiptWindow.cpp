/*
 * Builds the settings of the purchase receipt and purchase return windows from one function,
 * purchaseSettings, fed by a constant PurchaseSide. The two sides differ in the rules' direction,
 * the number caption, the type choices, batch post and the posting texts; header fields, filters,
 * list and line columns, required fields, the warehouse asked at audit and the print header are
 * shared. The receipt adds label printing. Each window passes its settings to DocumentWindow, and
 * the add functions register each window under its side's binding.
 */
#include "PurchaseReceiptWindow.h"

#include "purchasing/core/PurchaseReceiptRules.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

#include "components/WindowCatalogue.h"

namespace purchasing {

using documents::FilterCriterion;
using documents::HeaderField;
using namespace store::columns;

namespace {

// What tells the receipt and the return apart; both live in dbo.purchase.
struct PurchaseSide {
    QString binding;
    int direction;       // of its rules (purchaseRules): 1 the receipt, -1 the return
    QString numberLabel; // "采购单号"
    QStringList kinds;   // the pick list of `type`
    bool batchPost;      // whether the window takes batch post
    bool genericPosting; // post and unpost with the general texts, unpost without a question
};

// Receipt: direction 1, two type choices, no batch post, and the posting texts its rules bring.
const PurchaseSide kReceipt{QStringLiteral("PurchaseReceiptWindow"), 1, QStringLiteral("采购单号"),
                            {QStringLiteral("采购"), QStringLiteral("初始库存")}, false, false};

// Return: direction -1, one type choice, batch post allowed, and the general posting texts.
const PurchaseSide kReturn{QStringLiteral("PurchaseReturnWindow"), -1, QStringLiteral("退货单号"), {QStringLiteral("采购退货")},
                           true, true};

documents::DocumentSettings purchaseSettings(const PurchaseSide &side)
{
    documents::DocumentSettings s;
    s.binding = side.binding;
    s.listContextMenu = 1; // with post and unpost
    // Assigned before the message overrides below, since this assignment replaces the rules'
    // messages whole.
    s.rules = purchaseRules(side.direction);

    // The warehouse has no control: it is chosen at audit and emptied by cancel audit.
    s.headerFields = {
        HeaderField::text(side.numberLabel, kNumber, false),
        HeaderField::choice(QStringLiteral("类    别"), kType, side.kinds),
        HeaderField::date(QStringLiteral("日    期"), kDate),
        HeaderField::lookup(QStringLiteral("厂商名称"), kSupplier, store::datasets::kSupplierPickList,
                            kSupplierName, QStringLiteral("厂商名称")),
        HeaderField::department(),
        HeaderField::employee(),
        HeaderField::text(QStringLiteral("备    注"), kPurchaseRemark),
    };
    s.dateCaption = QStringLiteral("日 期");
    // The type filter offers one fixed value instead of a pick list; department and supplier pick
    // from their lists.
    s.filters = {
        FilterCriterion{QStringLiteral("类别"), kType, {QStringLiteral("采购")}, {}, {}},
        FilterCriterion{QStringLiteral("部门"), kDepartment, {}, store::datasets::kDepartmentPickList,
                        kDepartment},
        FilterCriterion{QStringLiteral("厂商"), kSupplier, {}, store::datasets::kSupplierPickList,
                        kSupplierName},
    };

    s.listColumns = {
        {kNumber, QStringLiteral("单据号"), 90},
        {kType, QStringLiteral("类型"), 70},
        {kDate, QStringLiteral("日期"), 80},
        {kSupplier, QStringLiteral("厂商名称"), 120},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {kQuantitySum, QStringLiteral("数量"), 60},
        {kAmountSum, QStringLiteral("金额"), 90},
        {kWarehouse, QStringLiteral("仓库名称"), 90},
        {kMadeBy, QStringLiteral("制单"), 60},
        {kAuditedBy, QStringLiteral("审核"), 60},
        {kPurchaseRemark, QStringLiteral("备注"), 160},
    };
    s.listSums = {kQuantitySum, kAmountSum};

    // The standard line layout with the boxes column hidden, while orders show it.
    s.lineColumns = documents::standardLineColumns();
    s.hiddenLineColumns = {kBoxes};
    s.lineSums = documents::sizeColumnNames() + QStringList{kQuantity, kAmount};
    // The unit price is the goods' purchase price; quantity and amount are computed.
    s.lines.lockedColumns = {kGoodsName, kModel, kUnit,
                             kUnitPrice, kQuantity, kAmount};

    // The shared goods-document checks for a purchase, plus the employee who handled it.
    s.required = documents::goodsDocumentRequired(QStringLiteral("采购"), {kEmployee, QStringLiteral("经手人不能为空！")});
    // Names the warehouse column so audit asks for a warehouse while it is empty, matching the
    // header without a warehouse control.
    s.auditAsksWarehouseWhileEmpty = kWarehouse;

    // Only the return takes these texts; the receipt keeps the ones from its rules.
    if (side.genericPosting) {
        documents::DocumentMessages &m = s.messages();
        m.postFree = QStringLiteral("单据未审核，不能记帐！");
        m.postAlready = QStringLiteral("单据已经记帐！");
        m.postQuestion = QStringLiteral("是否确定记帐？");
        m.posted = QStringLiteral("记帐成功！");
        m.unpostFree = QStringLiteral("单据未记帐，不能反记帐！");
        // Emptied so unpost runs without asking first.
        m.unpostQuestion.clear();
        m.unposted = QStringLiteral("反记帐成功！");
    }

    // The receipt window refuses batch post; the return keeps it.
    if (!side.batchPost)
        s.modes.unavailable = {components::Command::BatchPost};

    s.printHeader = documents::goodsDocumentPrintHeader(QStringLiteral("采购"), QStringLiteral("厂商名称"), kSupplier);
    return s;
}

} // namespace

// Goods received are labelled from the receipt, one label a piece.
documents::DocumentSettings purchaseReceiptSettings()
{
    // Only the receipt turns on label printing; the return uses the shared settings unchanged.
    documents::DocumentSettings s = purchaseSettings(kReceipt);
    s.printsLabels = true;
    return s;
}

documents::DocumentSettings purchaseReturnSettings() { return purchaseSettings(kReturn); }

PurchaseReceiptWindow::PurchaseReceiptWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(purchaseReceiptSettings(), workbench, parent)
{
}

PurchaseReturnWindow::PurchaseReturnWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(purchaseReturnSettings(), workbench, parent)
{
}

void addPurchaseReceiptWindow(components::WindowCatalogue &catalogue)
{
    // Registered under the side's own binding, so the catalogue name always matches the settings.
    catalogue.children.insert(kReceipt.binding, [](components::Workbench &workbench) { return new PurchaseReceiptWindow(workbench); });
}

void addPurchaseReturnWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(kReturn.binding, [](components::Workbench &workbench) { return new PurchaseReturnWindow(workbench); });
}

} // namespace purchasing
