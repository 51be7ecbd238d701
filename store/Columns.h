#pragma once
// The names of the stored columns that code names outside SQL text (values read and set by
// name, column lists given to datasets and commands). They are defined here once, and the schema
// definition (SchemaTables.cpp) builds its tables from these same constants, so a name used in
// code is always the name of a stored column. Names are matched without regard to case. A
// constant says what the column holds; its text is the stored name, which stays as it is where
// stored data relies on it, misspelt or not (`suppier`, `demo`, `untiprice`).

#include <QString>

namespace store::columns {

// Shared by the document headers (purchase, sales, stock and settlement documents).
inline const QString kNumber = QStringLiteral("no");       // the document number as text
inline const QString kCode = QStringLiteral("code");       // the document number as a counter value
inline const QString kDate = QStringLiteral("date");
inline const QString kType = QStringLiteral("type");
inline const QString kDirection = QStringLiteral("direction"); // 1 receipt or delivery, -1 return
inline const QString kDepartment = QStringLiteral("department");
inline const QString kEmployee = QStringLiteral("employee");
inline const QString kWarehouse = QStringLiteral("warehouse");
inline const QString kQuantitySum = QStringLiteral("quantitysum");
inline const QString kAmountSum = QStringLiteral("amountsum");
inline const QString kDiscountSum = QStringLiteral("discountsum");
inline const QString kMadeBy = QStringLiteral("madeby");
inline const QString kAuditedBy = QStringLiteral("audit");
inline const QString kAuditFlag = QStringLiteral("auditflag");
inline const QString kTallyFlag = QStringLiteral("tallyflag");
inline const QString kUsedFlag = QStringLiteral("usedflag");
inline const QString kMemo = QStringLiteral("memo");
// The purchase documents' remark (where a reversal names the reversed document).
inline const QString kPurchaseRemark = QStringLiteral("demo");
// The sales order a stock document came from, or the document it was written for.
inline const QString kSalesOrderNumber = QStringLiteral("salesorderno");

// Document ids.
inline const QString kPurchaseId = QStringLiteral("purchaseid");
inline const QString kPurchaseOrderId = QStringLiteral("purchaseorderid");
inline const QString kSalesId = QStringLiteral("salesid");
inline const QString kSalesOrderId = QStringLiteral("salesorderid");
inline const QString kStockId = QStringLiteral("stockid");
inline const QString kPaymentId = QStringLiteral("paymentid");
inline const QString kPaymentInvoiceId = QStringLiteral("paymentinvoiceid");
inline const QString kReceivalId = QStringLiteral("receivalid");
inline const QString kReceivalInvoiceId = QStringLiteral("receivalinvoiceid");

// Detail lines.
inline const QString kGoodsId = QStringLiteral("goodsid");
inline const QString kColourNo = QStringLiteral("colorno");
inline const QString kQuantity = QStringLiteral("quantity");
inline const QString kAmount = QStringLiteral("amount");
inline const QString kDiscount = QStringLiteral("discount");
inline const QString kOtherDiscount = QStringLiteral("otherdiscount");
inline const QString kSizeIndex = QStringLiteral("sizeindex"); // greatest size position when the goods were chosen
inline const QString kUnitPrice = QStringLiteral("unitprice");
inline const QString kDiscountRate = QStringLiteral("discountrate"); // in tenths of the price

// Settlement: the partners, the amounts applied and the documents they settle.
inline const QString kSupplier = QStringLiteral("supplier");
inline const QString kCustomer = QStringLiteral("customer");
inline const QString kSupplierName = QStringLiteral("suppier"); // the supplier table's own name column
inline const QString kPaymentType = QStringLiteral("paymenttype");
inline const QString kPaymentAmount = QStringLiteral("paymentamount");
inline const QString kPrepaymentAmount = QStringLiteral("prepaymentamount");
inline const QString kLastPaymentAmount = QStringLiteral("lastpaymentamount");
inline const QString kReceivalAmount = QStringLiteral("receivalamount");
inline const QString kReceivedAmount = QStringLiteral("receivedamount");
inline const QString kPrereceivalAmount = QStringLiteral("prereceivalamount");
inline const QString kLastReceivedAmount = QStringLiteral("lastreceivedamount");
inline const QString kBalance = QStringLiteral("balance");
inline const QString kPayableAmount = QStringLiteral("apamount");
inline const QString kPaidAmount = QStringLiteral("paidamount");
inline const QString kReceivableAmount = QStringLiteral("aramount");
inline const QString kSettledAmount = QStringLiteral("rsamount");
inline const QString kPurchaseNumber = QStringLiteral("purchaseno");
inline const QString kSalesNumber = QStringLiteral("salesno");

// The counters of document numbers (table controlno, one row).
inline const QString kLastId = QStringLiteral("lastid");
inline const QString kSalesCounter = QStringLiteral("salesno_1");
inline const QString kSalesReturnCounter = QStringLiteral("salesno_2");
inline const QString kPurchaseCounter = QStringLiteral("purchaseno_1");
inline const QString kPurchaseReturnCounter = QStringLiteral("purchaseno_2");
inline const QString kStockInCounter = QStringLiteral("stockno_1");
inline const QString kStockOutCounter = QStringLiteral("stockno_2");

// Goods and their barcodes.
inline const QString kPurchasePrice = QStringLiteral("parchasedprice");
inline const QString kRetailPrice = QStringLiteral("retailprice");
inline const QString kBarcode = QStringLiteral("barcode");

// Users and their rights (table clientright), the rights catalogue (table menu).
inline const QString kUserId = QStringLiteral("clientid");
inline const QString kUserCode = QStringLiteral("no");
inline const QString kUserName = QStringLiteral("clientname");
inline const QString kPassword = QStringLiteral("password");
inline const QString kMayCancelAudit = QStringLiteral("unauditflag");
inline const QString kSuperUser = QStringLiteral("superflag");
inline const QString kMenuId = QStringLiteral("menuid");
inline const QString kMenuName = QStringLiteral("menuname");

// The operation log (table operationlog).
inline const QString kLogTime = QStringLiteral("time");
inline const QString kLogUser = QStringLiteral("username");
inline const QString kLogAction = QStringLiteral("action");
inline const QString kLogObject = QStringLiteral("object");

// The version stamp of the account set's schema (table schemaversion, one row).
inline const QString kVersion = QStringLiteral("version");

} // namespace store::columns
