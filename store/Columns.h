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
inline const QString kCode = QStringLiteral("code");       // the document number as a counter value; a partner's,
                                                           // warehouse's, department's or employee's code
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

// The orders' own header columns (purchase orders, table 采购订单列表; sales orders, table salesorder).
inline const QString kOrderDate = QStringLiteral("data");              // the purchase order's date
inline const QString kPurchaseDeliveryDate = QStringLiteral("deliverdate");
inline const QString kDeliveryDate = QStringLiteral("deliverydate");  // the sales order's
inline const QString kOrderPaymentType = QStringLiteral("paymenttypeid"); // the settlement method's name
inline const QString kPurchasedQuantitySum = QStringLiteral("purchasedquantitysum");
inline const QString kPurchasedAmountSum = QStringLiteral("puchasedamountsum");
inline const QString kSoldQuantitySum = QStringLiteral("soldquantitysum");
inline const QString kOrderPrereceivalAmount = QStringLiteral("prerecievalamount"); // the sales order's advance
inline const QString kPurchaseInvoiceType = QStringLiteral("memodetai"); // the purchase order's invoice type
inline const QString kInvoiceType = QStringLiteral("invoicetype");
inline const QString kTaxRate = QStringLiteral("taxrate");
inline const QString kSequenceNumber = QStringLiteral("sequenceno");

// The warehouse sheets' own header columns (transfer, packing list, stocktaking).
inline const QString kWarehouseIn = QStringLiteral("warehouseinid");   // a transfer's receiving warehouse
inline const QString kWarehouseOut = QStringLiteral("warehouseoutid"); // … and its giving one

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
inline const QString kTransferId = QStringLiteral("stockmoveid");
inline const QString kPackingListId = QStringLiteral("boxupid");
inline const QString kStocktakingId = QStringLiteral("stocktakingid");
inline const QString kDeductionId = QStringLiteral("deductid");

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
inline const QString kOrderUnitPrice = QStringLiteral("untiprice");  // the sales order lines' unit price
inline const QString kOrderNumber = QStringLiteral("orderno");       // the sales order lines' order number
// Copied from the goods onto each line (and into the report results).
inline const QString kGoodsName = QStringLiteral("name");
inline const QString kModel = QStringLiteral("modal");
inline const QString kUnit = QStringLiteral("unit");
inline const QString kBoxes = QStringLiteral("boxqty");
inline const QString kBrand = QStringLiteral("brand");
inline const QString kBrandBand = QStringLiteral("band"); // the brand where a table stores it as `band`
inline const QString kSalesKind = QStringLiteral("kind"); // sold on own account or on consignment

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
// The deductions (table deduct).
inline const QString kDeductionAmount = QStringLiteral("deductamount");
inline const QString kYear = QStringLiteral("year");
inline const QString kMonth = QStringLiteral("month");
// The settlement methods (table payment).
inline const QString kSettlementMethodCode = QStringLiteral("paymentID");
inline const QString kSettlementMethod = QStringLiteral("paymentType");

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
inline const QString kGoodsType = QStringLiteral("goodstype");
inline const QString kBrandSeries = QStringLiteral("serial");
inline const QString kGoodsYear = QStringLiteral("age"); // of goods and of a brand's series
inline const QString kSeason = QStringLiteral("season");
inline const QString kEnglishName = QStringLiteral("ename");
inline const QString kOtherName = QStringLiteral("othername");
inline const QString kStopFlag = QStringLiteral("stopflag");
inline const QString kUseFlag = QStringLiteral("useflag"); // the reference lists' "in use"
inline const QString kCreatedBy = QStringLiteral("creator");
inline const QString kEditedBy = QStringLiteral("editor");
inline const QString kModifiedDate = QStringLiteral("modifydae");
inline const QString kFirstPurchaseDate = QStringLiteral("purchasedate");
inline const QString kLastPurchaseDate = QStringLiteral("lastpurchaseddate");
inline const QString kOldCode = QStringLiteral("oldcode");
inline const QString kSalesPoints = QStringLiteral("salespoint");
inline const QString kReturnable = QStringLiteral("backflag");
inline const QString kReturnDays = QStringLiteral("backdatelimt");
inline const QString kDiscountOnDiscount = QStringLiteral("discountflag");
inline const QString kHighestStock = QStringLiteral("topstock");
inline const QString kLowestStock = QStringLiteral("bottomstock");

// Goods types, size groups and sizes (tables GoodsType, Sizegroup, sizegrooupsize, sizeID,
// GoodTypesize).
inline const QString kGoodsTypeCode = QStringLiteral("GoodstypeID");
inline const QString kGoodsTypeName = QStringLiteral("GoodType");
inline const QString kGoodsTypeEnglishName = QStringLiteral("Ename");
inline const QString kGoodsTypeOtherName = QStringLiteral("Othername");
inline const QString kSizeGroup = QStringLiteral("SizeGroup");
inline const QString kSize = QStringLiteral("size");
inline const QString kSizeListId = QStringLiteral("sizeID"); // a size's id in the size list (table sizeID)
inline const QString kSizeId = QStringLiteral("sizeid");     // … where a goods type or size group lists it
inline const QString kMemberSizeGroup = QStringLiteral("Sizegroup"); // the size group a size is listed in
// The code of a row of the size group, size, colour and brand lists.
inline const QString kListNo = QStringLiteral("No");
// A row's place among its size group's sizes, its goods' colours or its goods' materials.
inline const QString kLineNo = QStringLiteral("no");

// Colours and materials (tables colour, 货品颜色, 材料, 货品材料), the brands (table 品牌).
inline const QString kColour = QStringLiteral("color");
inline const QString kColourCode = QStringLiteral("colorNO");    // the colour list's code
inline const QString kGoodsColourNo = QStringLiteral("colorNo"); // a goods item's colour code
inline const QString kColourGoodsId = QStringLiteral("goodsID"); // the goods item a colour belongs to
inline const QString kMaterialNo = QStringLiteral("NO");
inline const QString kMaterial = QStringLiteral("material");
inline const QString kPercentage = QStringLiteral("percentage");
inline const QString kBrandSupplier = QStringLiteral("Supplier");

// The partners, warehouses, departments, employees and their categories.
inline const QString kSupplierTypeName = QStringLiteral("factoryType"); // the supplier categories' own column
inline const QString kSupplierType = QStringLiteral("factorytype");     // a supplier's category
inline const QString kCustomerType = QStringLiteral("customertype");
inline const QString kWarehouseName = QStringLiteral("warehousename");
inline const QString kWarehouseType = QStringLiteral("warehousetype");
inline const QString kDepartmentTypeName = QStringLiteral("depatmenttype"); // the department categories' own column
inline const QString kDepartmentType = QStringLiteral("departmenttype");    // a department's category
inline const QString kDepartmentKind = QStringLiteral("dpttype");           // head office or branch
inline const QString kEmployeeType = QStringLiteral("employeeType");
inline const QString kDistrict = QStringLiteral("district");
inline const QString kDepartmentDistrict = QStringLiteral("distrinct");
inline const QString kSupplierContact = QStringLiteral("cantact");
inline const QString kContact = QStringLiteral("contact");
inline const QString kAddress = QStringLiteral("address");
inline const QString kDepartmentAddress = QStringLiteral("addr");
inline const QString kZip = QStringLiteral("zip");
inline const QString kPhone = QStringLiteral("tel");
inline const QString kFax = QStringLiteral("fax");
inline const QString kMobilePhone = QStringLiteral("mobiletel");
inline const QString kEmail = QStringLiteral("email");
inline const QString kWebsite = QStringLiteral("web");
inline const QString kBankName = QStringLiteral("bankname");
inline const QString kSupplierAccount = QStringLiteral("accountNo"); // the bank account
inline const QString kCustomerAccount = QStringLiteral("account");
inline const QString kTaxNumber = QStringLiteral("taxno");
inline const QString kReceivableDays = QStringLiteral("ardays");
inline const QString kReceivableLimit = QStringLiteral("arlimit");
inline const QString kPayableDays = QStringLiteral("apdays");
inline const QString kPayableLimit = QStringLiteral("aplimit");
inline const QString kCurrency = QStringLiteral("coin");
inline const QString kRetailFlag = QStringLiteral("retailflag"); // a retail customer
inline const QString kLastReceivedDate = QStringLiteral("lastreceivedate");
inline const QString kDepartmentEnglishName = QStringLiteral("engdepartment");
inline const QString kDepartmentEnglishAddress = QStringLiteral("engaddr");
inline const QString kArea = QStringLiteral("area");

// Users and their rights (table clientright), the rights catalogue (table menu).
inline const QString kUserId = QStringLiteral("clientid");
inline const QString kUserCode = QStringLiteral("no");
inline const QString kUserName = QStringLiteral("clientname");
inline const QString kPassword = QStringLiteral("password");
inline const QString kMayCancelAudit = QStringLiteral("unauditflag");
inline const QString kSuperUser = QStringLiteral("superflag");
inline const QString kMenuId = QStringLiteral("menuid");
inline const QString kMenuName = QStringLiteral("menuname");
inline const QString kRight = QStringLiteral("right"); // a user's right to a menu entry (table menu1right)

// The operation log (table operationlog).
inline const QString kLogTime = QStringLiteral("time");
inline const QString kLogUser = QStringLiteral("username");
inline const QString kLogAction = QStringLiteral("action");
inline const QString kLogObject = QStringLiteral("object");
inline const QString kLogId = QStringLiteral("logid");

// The report results' own columns (work tables stockdetailtemp*, crossreport).
inline const QString kStockBalanceId = QStringLiteral("stockbalanceid");
inline const QString kCostAmount = QStringLiteral("pamount");
inline const QString kGrossProfit = QStringLiteral("cross");

// The account-set registry of the system database (table account).
inline const QString kAccountSetId = QStringLiteral("accountid");
inline const QString kAccountSetCode = QStringLiteral("accountno");
inline const QString kAccountSetName = QStringLiteral("accountname");

// The version stamp of the account set's schema (table schemaversion, one row).
inline const QString kVersion = QStringLiteral("version");

} // namespace store::columns
