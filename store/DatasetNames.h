#pragma once
// The named datasets of the data module that code refers to, by what they hold. Code outside
// the data layer uses these constants, never the names themselves, so a dataset's role is
// readable where it is used and every use of one can be found. The names (wwTable…, wwQuery…)
// are the keys of the dataset catalogue and of the server's answers to refused rows; they stay
// as they are only there.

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
inline const QString kGoodsColours = QStringLiteral("wwTable7"); // colours of goods (of the current goods in the goods window)
inline const QString kGoodsBarcodes = QStringLiteral("wwTable129"); // barcodes of goods (of the current goods in the goods window)

// Master tables and their categories.
inline const QString kColours = QStringLiteral("wwTable8"); // every colour
inline const QString kSizeGroups = QStringLiteral("wwTable3");
inline const QString kSizes = QStringLiteral("wwTable25");
inline const QString kSizeGroupMembers = QStringLiteral("wwTable26"); // the sizes of the current size group
inline const QString kBrands = QStringLiteral("wwTable4");
inline const QString kSeries = QStringLiteral("wwTable5"); // the series of the current brand
inline const QString kMaterials = QStringLiteral("wwTable10");
inline const QString kGoodsMaterials = QStringLiteral("wwTable9"); // the materials of the current goods
inline const QString kGoodsTypeSizes = QStringLiteral("wwTable40"); // the sizes of the current goods type
inline const QString kRegions = QStringLiteral("wwTable14");
inline const QString kSupplierTypes = QStringLiteral("wwTable13");
inline const QString kSuppliers = QStringLiteral("wwTable6"); // of the current supplier type
inline const QString kCustomerTypes = QStringLiteral("wwTable16");
inline const QString kCustomers = QStringLiteral("wwTable17"); // of the current customer type
inline const QString kWarehouseTypes = QStringLiteral("wwTable18");
inline const QString kWarehouses = QStringLiteral("wwTable19"); // of the current warehouse type
inline const QString kDepartmentTypes = QStringLiteral("wwTable21");
inline const QString kDepartments = QStringLiteral("wwTable20"); // of the current department type
inline const QString kEmployeeTypes = QStringLiteral("wwTable23");
inline const QString kEmployees = QStringLiteral("wwTable24"); // of the current employee type

// Users and their rights.
inline const QString kUsers = QStringLiteral("wwTable99");
inline const QString kMenuEntries = QStringLiteral("wwTable118");
inline const QString kUserRights = QStringLiteral("wwTable119"); // the rights of the current user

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
inline const QString kOperationLog = QStringLiteral("wwTable128");
inline const QString kStocktakings = QStringLiteral("wwTable59");
inline const QString kStocktakingLines = QStringLiteral("wwTable60");
inline const QString kPayments = QStringLiteral("wwTable67");
inline const QString kPaymentAllocations = QStringLiteral("wwTable68");
// The purchase (sales) documents a payment (receipt) may settle: receipts and returns.
inline const QString kPayablePurchases = QStringLiteral("wwTable74");
inline const QString kPayablePurchaseReturns = QStringLiteral("wwTable75");
inline const QString kReceivableSales = QStringLiteral("wwTable81");
inline const QString kReceivableSalesReturns = QStringLiteral("wwTable82");
// Stock documents read beside the windows, and their lines (which follow them, not held).
inline const QString kStockDocuments = QStringLiteral("wwTable61");
inline const QString kStockDocumentLines = QStringLiteral("wwTable62");

// The goods window: the goods types, and the goods of the current type.
inline const QString kGoodsTypes = QStringLiteral("wwTable2");
inline const QString kGoodsOfType = QStringLiteral("wwTable1");

// Report results (work tables narrowed by the report's criteria) and the summaries over them.
inline const QString kSalesReportResult = QStringLiteral("wwTable93");
inline const QString kPurchaseReportResult = QStringLiteral("wwTable106");
inline const QString kGrossProfitReportResult = QStringLiteral("wwTable113");
inline const QString kStockQueryResult = QStringLiteral("wwTable126");
inline const QString kSalesSummary = QStringLiteral("wwQuery14");
inline const QString kPurchaseSummary = QStringLiteral("wwQuery15");
inline const QString kGrossProfitSummary = QStringLiteral("wwQuery16");
inline const QString kStockSummary = QStringLiteral("wwQuery17");

// Statements answering the greatest stored number of a kind.
inline const QString kGreatestSizeNumber = QStringLiteral("wwQuery1");
inline const QString kGreatestPurchaseId = QStringLiteral("wwQuery4");

} // namespace store::datasets
