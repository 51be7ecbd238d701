#pragma once
// The named datasets of the data module that code refers to, by what they hold. Windows use
// these constants, never the bare names, so a dataset's role is readable where it is used and
// every use of one can be found.

#include <QString>

namespace store::datasets {

// Pick lists (stopped rows hidden).
inline const QString kGoodsPickList = QStringLiteral("wwTable15");
inline const QString kDepartmentPickList = QStringLiteral("wwTable33");
inline const QString kEmployeePickList = QStringLiteral("wwTable34");
inline const QString kCustomerPickList = QStringLiteral("wwTable110");
inline const QString kSupplierPickList = QStringLiteral("wwTable111");
inline const QString kWarehousePickList = QStringLiteral("wwTable112");
inline const QString kSettlementMethods = QStringLiteral("wwTable22");
inline const QString kGoodsColours = QStringLiteral("wwTable7"); // colours of the current line's goods

// Master tables.
inline const QString kColours = QStringLiteral("wwTable8");

// Document headers and their lines.
inline const QString kPurchaseOrders = QStringLiteral("wwTable27");
inline const QString kPurchaseOrderLines = QStringLiteral("wwTable28");
inline const QString kPurchaseReceipts = QStringLiteral("wwTable35");
inline const QString kPurchaseReceiptLines = QStringLiteral("wwTable36");
inline const QString kPurchaseReturns = QStringLiteral("wwTable38");
inline const QString kPurchaseReturnLines = QStringLiteral("wwTable39");
inline const QString kSalesOrders = QStringLiteral("wwTable41");
inline const QString kSalesOrderLines = QStringLiteral("wwTable42");
inline const QString kReceipts = QStringLiteral("wwTable43");
inline const QString kReceiptAllocations = QStringLiteral("wwTable44");
inline const QString kSalesDeliveries = QStringLiteral("wwTable45");
inline const QString kSalesDeliveryLines = QStringLiteral("wwTable46");
inline const QString kSalesReturns = QStringLiteral("wwTable48");
inline const QString kSalesReturnLines = QStringLiteral("wwTable49");
inline const QString kWarehouseIns = QStringLiteral("wwTable50");
inline const QString kWarehouseInLines = QStringLiteral("wwTable51");
inline const QString kWarehouseOuts = QStringLiteral("wwTable52");
inline const QString kWarehouseOutLines = QStringLiteral("wwTable53");
inline const QString kTransfers = QStringLiteral("wwTable54");
inline const QString kTransferLines = QStringLiteral("wwTable55");
inline const QString kPackingLists = QStringLiteral("wwTable56");
inline const QString kPackingListLines = QStringLiteral("wwTable57");
inline const QString kDeductions = QStringLiteral("wwTable58");
inline const QString kStocktakings = QStringLiteral("wwTable59");
inline const QString kStocktakingLines = QStringLiteral("wwTable60");
inline const QString kPayments = QStringLiteral("wwTable67");
inline const QString kPaymentAllocations = QStringLiteral("wwTable68");
// The purchase (sales) documents a payment (receipt) may settle: receipts and returns.
inline const QString kPayablePurchases = QStringLiteral("wwTable74");
inline const QString kPayablePurchaseReturns = QStringLiteral("wwTable75");
inline const QString kReceivableSales = QStringLiteral("wwTable81");
inline const QString kReceivableSalesReturns = QStringLiteral("wwTable82");

// The goods window: the goods types, and the goods of the current type.
inline const QString kGoodsTypes = QStringLiteral("wwTable2");
inline const QString kGoodsOfType = QStringLiteral("wwTable1");
// A report's result: the sales report's.
inline const QString kSalesReportResult = QStringLiteral("wwTable93");

} // namespace store::datasets
