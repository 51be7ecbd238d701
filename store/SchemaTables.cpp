// The tables of an account set and of the system database, as data.
// Column order is table order: windows, reports and reversal address many columns by
// position, so a column must never be moved, inserted or removed here without checking
// every reader of that table.

#include "Columns.h"
#include "DatasetCatalogue.h"
#include "DatasetNames.h"
#include "Schema.h"

#include <QHash>

#include <QtGlobal>

#include <algorithm>
#include <initializer_list>

namespace store {

namespace {

constexpr ColumnType Text = ColumnType::Text;
constexpr ColumnType Integer = ColumnType::Integer;
constexpr ColumnType Money = ColumnType::Money;
constexpr ColumnType Number = ColumnType::Number;
constexpr ColumnType Boolean = ColumnType::Boolean;
constexpr ColumnType DateTime = ColumnType::DateTime;

using Columns = QVector<ColumnDef>;

using namespace store::columns;

// A column by its stored name: a constant of Columns.h where code names the column, else as
// written here.
ColumnDef col(const QString &name, ColumnType type = Text, const char *label = "")
{
    return ColumnDef{name, type, QString::fromUtf8(label), false};
}

ColumnDef required(const QString &name, ColumnType type = Text, const char *label = "")
{
    return ColumnDef{name, type, QString::fromUtf8(label), true};
}

TableDef table(const char *name, Columns columns, std::initializer_list<QString> key = {},
               const char *keyName = "")
{
    TableDef t;
    t.name = QString::fromUtf8(name);
    t.columns = std::move(columns);
    for (const QString &k : key)
        t.key << k;
    t.keyName = QString::fromUtf8(keyName);
    return t;
}

// ---- document headers -------------------------------------------------------------

// Header columns that the purchase, sales and warehouse documents share by name.
const Columns &sharedHeader()
{
    static const Columns columns{
        col(kNumber, Text, "单据号"),
        col(kDate, DateTime, "日期"),
        col(kDepartment, Text, "部门名称"),
        col(kEmployee, Text, "经手人"),
        col(kQuantitySum, Integer, "数量"),
        col(kAmountSum, Money, "金额"),
        col(kMadeBy, Text, "制单"),
        col(kAuditedBy, Text, "审核"),
        col(kAuditFlag, Boolean, "审核标志"),
        col(kTallyFlag, Boolean, "记帐标志"),
        col(kUsedFlag, Boolean, ""),
        col(kMemo, Text, "备注"),
    };
    return columns;
}

// The shared header columns, in the order given, at the place a header lists them.
Columns shared(std::initializer_list<QString> names)
{
    Columns out;
    for (const QString &name : names) {
        const ColumnDef *found = nullptr;
        for (const ColumnDef &c : sharedHeader())
            if (c.name == name)
                found = &c;
        if (!found)
            qFatal("store: unknown shared header column %s", qPrintable(name));
        out << *found;
    }
    return out;
}

// A document header: its id (integer, never empty, the key) at position 0, then the rest.
TableDef header(const char *name, const QString &id, Columns rest)
{
    return table(name, Columns{required(id, Integer)} + rest, {id});
}

// ---- detail lines -----------------------------------------------------------------

// Positions 0 to 15 of every detail line: link to the header, goods, colour, copied
// goods data, boxes, the eight size quantities and their total.
Columns lineColumns(const QString &headerId)
{
    Columns c{
        col(headerId, Integer),
        required(kGoodsId, Text, "货品编码"),
        required(kColourNo, Text, "货品颜色"),
        col(kGoodsName, Text, "货品名称"),
        col(kModel, Text, "货品型号"),
        col(kUnit, Text, "单位"),
        col(kBoxes, Integer, "箱数"),
    };
    // The size columns are captioned at run time with the sizes of the goods' type.
    for (int i = 1; i <= 8; ++i)
        c << ColumnDef{QStringLiteral("x_%1").arg(i), Integer, QString(), false};
    c << col(kQuantity, Integer, "数量");
    return c;
}

// One line per goods and colour within a document.
TableDef detail(const char *name, const QString &headerId, Columns tail)
{
    return table(name, lineColumns(headerId) + tail, {headerId, kGoodsId, kColourNo});
}

ColumnDef unitPrice() { return col(kUnitPrice, Money, "单价"); }
ColumnDef amount() { return col(kAmount, Money, "金额"); }
ColumnDef lineMemo() { return col(kMemo, Text, "备注"); }
// Greatest size position in use when the line's goods were chosen.
ColumnDef sizeIndex(const char *label = "") { return col(kSizeIndex, Integer, label); }

// ---- report work tables -----------------------------------------------------------

// Positions 0 to 15 of a work table: the detail-line layout without captions and
// without required columns (summed rows leave the id empty, and rows are copied in
// column by column).
Columns workColumns(const QString &idColumn)
{
    Columns c = lineColumns(idColumn);
    for (ColumnDef &d : c) {
        d.label.clear();
        d.required = false;
    }
    return c;
}

// stemp*/ptemp*: lines of sales or purchase documents, signed by direction.
TableDef workTable(TableDef t)
{
    t.workTable = true;
    return t;
}

TableDef tradeWorkTable(const char *name, const QString &idColumn)
{
    return workTable(table(name, workColumns(idColumn) + Columns{col(kAmount, Money), col(kBrand), col(kSalesKind)}));
}

// temp*/stockdetailtemp*: stock lines, quantities only.
TableDef stockWorkTable(const char *name, const QString &idColumn)
{
    return workTable(table(name, workColumns(idColumn) + Columns{col(kBrand), col(kSalesKind)}));
}

QVector<TableDef> buildAccountSetTables()
{
    QVector<TableDef> t;

    // ---- goods, sizes and colours ----

    t << table("货品",
               {
                   col(kGoodsId, Text, "货品编码"),
                   col(kOldCode, Text, "旧编码"),
                   col(kGoodsName, Text, "货品名称"),
                   col(kEnglishName, Text, "英文名称"),
                   col(kOtherName, Text, "其他名称"),
                   col(kGoodsType, Text, "货品类型"),
                   col(kModel, Text, "货品型号"),
                   col(kBrand, Text, "品牌名称"),
                   col(kBrandSeries, Text, "品牌系列"),
                   col(kGoodsYear, Text, "年份"),
                   col(kSeason, Text, "季节"),
                   col(kSalesKind, Text, "性质"),
                   col(kUnit, Text, "单位"),
                   col(kSupplier, Text, "厂商名称"),
                   col(kPurchasePrice, Money, "采购价格"),
                   col(kSalesPoints, Number, "销售点数"),
                   col(kRetailPrice, Money, "零售价格"),
                   col(kDiscount, Number, "折扣"),
                   col(kReturnable, Boolean, "退货标志"),
                   col(kDiscountOnDiscount, Boolean, "折上折标志"),
                   col(kHighestStock, Number, "最高库存"),
                   col(kLowestStock, Number, "最低库存"),
                   col(kCreatedBy, Text, "创建者"),
                   col(kModifiedDate, DateTime, "修改日期"),
                   col(kEditedBy, Text, "修改者"),
                   col(kFirstPurchaseDate, DateTime, "第一次采购日期"),
                   col(kLastPurchaseDate, DateTime, "最后一次采购"),
                   col(kReturnDays, Number, "退货期限"),
                   col(kStopFlag, Boolean, "暂停标志"),
                   col(kMemo, Text, "备注"),
               },
               {"goodsid"});
    t.last().indexes = {{QStringLiteral("goodstype")}}; // the goods window lists the goods of one type

    t << table("GoodsType",
               {
                   col(kGoodsTypeCode, Text, "货品类型编码"),
                   required(kGoodsTypeName, Text, "货品类型名称"),
                   col(kGoodsTypeEnglishName, Text, "英文名称"),
                   col(kGoodsTypeOtherName, Text, "其他名称"),
                   col(kSizeGroup, Text, "尺码组"),
                   col(kUsedFlag, Boolean, "使用标志"),
               },
               {"GoodType"});

    t << table("GoodTypesize",
               {
                   col(kGoodsType),
                   col(kSize),
                   col(kSizeId, Integer),
               },
               {"goodstype", "size"});

    t << table("Sizegroup",
               {
                   col(kListNo, Text, "尺码组编码"),
                   col(kSizeGroup, Text, "尺码组"),
                   col("Displayflag", Boolean, "显示标志"),
               },
               {"SizeGroup"});

    t << table("sizegrooupsize",
               {
                   col(kLineNo, Integer, "编号"),
                   col(kMemberSizeGroup),
                   col(kSize, Text, "包含尺码"),
                   col(kSizeId, Integer),
               },
               {"Sizegroup", "size"});

    t << table("sizeID",
               {
                   col(kListNo, Integer, "编号"),
                   col(kSizeListId, Integer),
                   col(kSize, Text, "尺码"),
                   col("otherflag", Boolean, "其他标志"),
               },
               {"size"});

    t << table("货品颜色",
               {
                   col(kColourGoodsId),
                   col(kGoodsColourNo, Text, "颜色色号"),
                   col(kColour, Text, "颜色名称"),
                   col(kLineNo),
               },
               {"goodsID", "colorNo"});

    t << table("colour",
               {
                   col(kListNo, Text, "编号"),
                   col(kColour, Text, "颜色"),
                   col(kColourCode, Text, "色号"),
                   col(kUseFlag, Boolean, "使用标志"),
               },
               {"colorNO"});

    t << table("货品材料",
               {
                   col(kLineNo, Text, "编 号"),
                   col(kMaterial, Text, "材料"),
                   col(kPercentage, Number, "百分比"),
                   col(kGoodsId),
               },
               {"goodsid", "no"});

    t << table("材料",
               {
                   col(kMaterialNo, Text, "编号"),
                   col(kMaterial, Text, "材料名称"),
                   col(kEnglishName, Text, "英文名称"),
                   col(kOtherName, Text, "其他名称"),
                   col(kUseFlag, Boolean, "使用标志"),
               },
               {"NO"});

    t << table("品牌",
               {
                   col(kListNo, Text, "品牌编码"),
                   col(kBrand, Text, "品牌名称"),
                   col(kBrandSupplier, Text, "厂商名称"),
                   col(kStopFlag, Boolean, "暂停标志"),
               },
               {"brand"});

    t << table("系列",
               {
                   col(kBrandSeries, Text, "系列"),
                   col(kBrand, Text, "品牌名称"),
                   col(kGoodsYear, Text, "年份"),
               },
               {"brand", "serial"});

    // ---- trading partners ----

    t << table("厂商类别", {required(kSupplierTypeName, Text, "厂商类型")}, {"factoryType"});

    t << table("供应商",
               {
                   col(kCode, Text, "厂商编码"),
                   col(kSupplierName, Text, "厂商名称"),
                   col(kSupplierType, Text, "厂商类型"),
                   col(kCurrency, Text, "货币名称"),
                   col(kDistrict, Text, "地区名称"),
                   col(kSupplierContact, Text, "联系人"),
                   col(kAddress, Text, "地址"),
                   col(kZip, Text, "邮政编码"),
                   col(kPhone, Text, "电话"),
                   col(kFax, Text, "传真"),
                   col(kMobilePhone, Text, "手机"),
                   col(kEmail, Text, "电子邮箱"),
                   col(kBankName, Text, "开户行"),
                   col(kSupplierAccount, Text, "帐号"),
                   col(kTaxNumber, Text, "税号"),
                   col(kPayableDays, Number, "应付时间"),
                   col(kPayableLimit, Number, "应付期限"),
                   col(kMemo, Text, "备注"),
                   col(kStopFlag, Boolean, "暂停标志"),
                   col(kUseFlag, Boolean, "使用标志"),
                   col(kBalance, Money, "应付余额"),
                   col(kLastPaymentAmount, Money, "最后一次付款"),
                   col(kPaymentAmount, Money, "本次付款"),
                   col(kPrepaymentAmount, Money, "预付款"),
               },
               {kSupplierName});

    t << table("客户类别", {col(kCustomerType, Text, "客户类型")}, {"customertype"});

    t << table("客户",
               {
                   col(kCode, Text, "客户编码"),
                   col(kCustomer, Text, "客户名称"),
                   col(kCustomerType, Text, "客户类型"),
                   col(kDiscount, Number, "折扣"),
                   col(kDistrict, Text, "地区名称"),
                   col(kContact, Text, "联系人"),
                   col(kAddress, Text, "地址"),
                   col(kZip, Text, "邮政编码"),
                   col(kPhone, Text, "电话"),
                   col(kFax, Text, "传真"),
                   col(kMobilePhone, Text, "手机"),
                   col(kWebsite, Text, "网址"),
                   col(kEmail, Text, "电子邮箱"),
                   col(kBankName, Text, "开户行"),
                   col(kCustomerAccount, Text, "帐号"),
                   col(kTaxNumber, Text, "税号"),
                   col(kReceivableDays, Number, "应收时间"),
                   col(kReceivableLimit, Number, "应收期限"),
                   col(kMemo, Text, "备注"),
                   col(kStopFlag, Boolean, "暂停标志"),
                   col(kRetailFlag, Boolean, "零售标志"),
                   col(kReceivedAmount, Money, "本次收款"),
                   col(kLastReceivedAmount, Money, "最后一次收款"),
                   col(kLastReceivedDate, DateTime, "最后一次收款时间"),
                   col(kBalance, Money, "应收余额"),
                   col(kPrereceivalAmount, Money, "预收金额"),
               },
               {kCustomer});

    // ---- organisation ----

    t << table("仓库类别", {required(kWarehouseType, Text, "仓库类型")}, {"warehousetype"});

    t << table("仓库",
               {
                   col(kCode, Text, "仓库编码"),
                   col(kWarehouseName, Text, "仓库名称"),
                   col(kWarehouseType, Text, "仓库类型"),
                   col(kDepartment, Text, "部门名称"),
                   col(kMemo, Text, "备注"),
                   col(kStopFlag, Boolean, "暂停标志"),
               },
               {"warehousename"});

    t << table("部门类别", {required(kDepartmentTypeName, Text, "部门类型")}, {"depatmenttype"});

    t << table("部门",
               {
                   col(kCode, Text, "部门编码"),
                   col(kDepartment, Text, "部门名称"),
                   col(kDepartmentType, Text, "部门类型"),
                   col(kDepartmentEnglishName, Text, "英文名称"),
                   col(kDepartmentKind, Text, "所属类型"),
                   col(kDepartmentDistrict, Text, "地区名称"),
                   col(kDepartmentAddress, Text, "地址"),
                   col(kDepartmentEnglishAddress, Text, "英文地址"),
                   col(kBrandBand, Text, "品牌名称"),
                   col(kSupplier, Text, "厂商名称"),
                   col(kArea, Number, "面积"),
                   col(kMemo, Text, "备注"),
                   col(kStopFlag, Boolean, "暂停标志"),
               },
               {"department"});

    t << table("员工类别", {required(kEmployeeType, Text, "员工类型")}, {"employeeType"});

    // The employee lookup reads this table in the order of PK_员工, i.e. by code.
    t << table("员工",
               {
                   col(kCode, Text, "员工编码"),
                   col(kEmployee, Text, "员工名称"),
                   col(kDepartment, Text, "部门名称"),
                   col(kEmployeeType, Text, "员工类型"),
                   col(kMemo, Text, "备注"),
                   col(kStopFlag, Boolean, "暂停标志"),
               },
               {"code"}, "PK_员工");

    // ---- reference lists ----

    t << table("地区",
               {
                   col(kDistrict, Text, "地区名称"),
                   col(kEnglishName, Text, "英文名称"),
                   col(kOtherName, Text, "其他名称"),
                   col(kUseFlag, Boolean, "使用标志"),
               },
               {"district"});

    t << table("payment",
               {
                   col(kSettlementMethodCode, Text, "结算编号"),
                   col(kSettlementMethod, Text, "结算方式"),
                   col(kType, Text, "结算类型"),
                   col(kUseFlag, Boolean, "使用标志"),
               },
               {"paymentID"});

    // ---- users and menu rights ----

    // Both the sign-in name and the user code must be unique.
    t << table("clientright",
               {
                   required(kUserId, Integer, "用户标志"),
                   col(kUserCode, Text, "用户编码"),
                   col(kUserName, Text, "用户名称"),
                   col(kPassword, Text, "密码"),
                   col(kUsedFlag, Boolean, "特卖标志"),
                   col(kMayCancelAudit, Boolean, "取消审核标志"),
                   col(kSuperUser, Boolean, "超级用户标志"),
                   col(kDepartment, Text, "部门名称"),
                   col("groupid"),
               },
               {kUserName});
    t.back().otherKeys << QStringList{kUserCode};

    t << table("menu", {col(kMenuId), col(kMenuName)}, {kMenuId});

    t << table("menu1right",
               {
                   col("userid", Integer),
                   col(kMenuId),
                   col(kMenuName, Text, "菜单名称"),
                   col(kRight, Boolean, "权限"),
               },
               {"userid", "menuid"});

    // ---- purchasing ----

    // Positions 2 and 3 hold the two dates; the order date `data` is read at position 3
    // (the prepayment takes its date from there), so the delivery date comes first.
    t << header("采购订单列表", kPurchaseOrderId,
                Columns{
                    col(kNumber, Text, "订单号"),
                    col(kPurchaseDeliveryDate, DateTime, "交货日期"),
                    col(kOrderDate, DateTime, "下单日期"),
                    col(kSupplier, Text, "厂商名称"),
                }
                    + shared({kDepartment, kEmployee, kQuantitySum, kAmountSum})
                    + Columns{
                        col(kOrderPaymentType, Text, "结算方式"),
                        col(kPrepaymentAmount, Money, "预付金额"),
                        col(kPurchasedQuantitySum, Integer, "已采购数量"),
                        col(kPurchasedAmountSum, Money, "已采购金额"),
                        col(kPurchaseInvoiceType, Text, "发票类型"),
                        col(kTaxRate, Number, "税率"),
                        col(kSequenceNumber, Text, "流水号"),
                        col(kSalesOrderNumber, Text, "销售订单号"),
                        col(kPurchaseId, Text, "采购单号"),
                    }
                    + shared({kMadeBy, kAuditedBy, kAuditFlag, kTallyFlag, kUsedFlag, kMemo}));

    t << detail("采购订单单据", kPurchaseOrderId, {unitPrice(), amount(), lineMemo(), sizeIndex()});

    // Receipts and returns share the table; `no` carries the receipt's caption, the
    // return window sets its own.
    t << header("purchase", kPurchaseId,
                Columns{
                    col(kNumber, Text, "采购单号"),
                    col(kType, Text, "类型"),
                }
                    + shared({kDate, kDepartment, kEmployee})
                    + Columns{col(kSupplier, Text, "厂商名称")}
                    + shared({kQuantitySum, kAmountSum})
                    + Columns{
                        col(kInvoiceType, Text, "发票类型"),
                        col(kTaxRate, Number, "税率"),
                        col(kPurchaseOrderId, Text, "采购订单号"),
                        col(kWarehouse, Text, "仓库名称"),
                        col("otheramount", Money, "其他费用"),
                    }
                    + shared({kMadeBy, kAuditedBy})
                    + Columns{col(kPurchaseRemark, Text, "备注")}
                    + shared({kAuditFlag, kTallyFlag, kUsedFlag})
                    + Columns{
                        col(kCode, Integer),
                        col(kDirection, Integer),
                        col("paymentendflag", Boolean),
                    });

    // The reports select headers by date range first, or by supplier and date range.
    t.last().indexes = {{QStringLiteral("date")}};
    t.last().exactIndexes = {{QStringLiteral("supplier"), QStringLiteral("date")}};
    t << detail("purchasedetail", kPurchaseId,
                {unitPrice(), amount(), lineMemo(), sizeIndex(), col(kBrand), col(kSalesKind)});
    // Every purchase line of a goods item added up, whatever its document, colour or audit
    // state: the gross-profit report's average purchase price is amountunits / quantity.
    t << table("purchasecost", {required(kGoodsId), col(kQuantity, Integer), col("amountunits", Integer)},
               {kGoodsId});
    t.last().keptFrom = QStringLiteral("purchasedetail");
    t.last().since = 2;
    t.last().keptSums = {{QStringLiteral("quantity"), QStringLiteral("quantity"), false},
                         {QStringLiteral("amountunits"), QStringLiteral("amount"), true}};

    // ---- sales ----

    t << header("salesorder", kSalesOrderId,
                Columns{
                    col(kNumber, Text, "订单单号"),
                    col(kDate, DateTime, "下单日期"),
                    col(kDeliveryDate, DateTime, "交货日期"),
                    col(kCustomer, Text, "客户名称"),
                }
                    + shared({kDepartment, kEmployee, kQuantitySum})
                    + Columns{
                        col(kDiscountSum, Money, "折扣金额"),
                        col(kAmountSum, Money, "金额"),
                        col(kOrderPaymentType, Text, "结算方式"),
                        col(kOrderPrereceivalAmount, Money, "预收货款"),
                        col(kInvoiceType, Text, "发票类型"),
                        col(kSoldQuantitySum, Integer),
                        col(kTaxRate, Number, "税率"),
                        col(kSequenceNumber, Text, "流水号"),
                        col(kSalesId),
                    }
                    + shared({kMadeBy, kAuditedBy, kAuditFlag, kTallyFlag, kUsedFlag, kMemo}));

    // `orderno` holds an order number, stored as text like every document number.
    t << detail("salesorderdetail", kSalesOrderId,
                {
                    col(kOrderUnitPrice, Money, "单价"),
                    col(kDiscountRate, Number, "折扣"),
                    col(kDiscount, Money, "折扣金额"),
                    amount(),
                    col(kOrderNumber),
                    lineMemo(),
                    sizeIndex(),
                });

    // Deliveries and returns share the table; `no` carries the delivery's caption.
    t << header("sales", kSalesId,
                Columns{
                    col(kType, Text, "类型"),
                    col(kNumber, Text, "销售单号"),
                }
                    + shared({kDate, kDepartment, kEmployee})
                    + Columns{col(kCustomer, Text, "客户名称")}
                    + shared({kQuantitySum})
                    + Columns{
                        col(kDiscountSum, Money, "折扣金额"),
                        col(kAmountSum, Money, "金额"),
                        col(kWarehouse, Text, "仓库名称"),
                        col(kInvoiceType, Text, "发票类型"),
                        col(kTaxRate, Number, "税率"),
                        col("otheramount", Money, "其他费用"),
                    }
                    + shared({kMadeBy, kAuditedBy, kMemo, kAuditFlag, kTallyFlag, kUsedFlag})
                    + Columns{
                        col(kCode, Integer),
                        col(kDirection, Integer),
                        col("receivalendflag", Boolean),
                    });

    // The reports' date ranges, alone or for one customer.
    t.last().indexes = {{QStringLiteral("date")}};
    t.last().exactIndexes = {{QStringLiteral("customer"), QStringLiteral("date")}};
    t << detail("salesdetail", kSalesId,
                {
                    unitPrice(),
                    col(kDiscountRate, Number, "折扣"),
                    col(kDiscount, Money, "折扣金额"),
                    col(kOtherDiscount, Money, "其他金额"),
                    amount(),
                    lineMemo(),
                    sizeIndex(),
                    col(kBrand),
                    col(kSalesKind),
                });

    // ---- warehouse ----

    // Warehouse-in and warehouse-out share the table; `no` carries the in caption.
    t << header("stock", kStockId,
                Columns{
                    col(kType, Text, "类型"),
                    col(kNumber, Text, "进仓单号"),
                    col(kDate, DateTime, "日期"),
                    col(kWarehouse, Text, "仓库名称"),
                }
                    + shared({kDepartment, kEmployee, kQuantitySum, kAmountSum, kMadeBy, kAuditedBy, kMemo})
                    + Columns{col(kSalesOrderNumber, Text, "对应单号")}
                    + shared({kAuditFlag, kTallyFlag, kUsedFlag})
                    + Columns{
                        col(kCode, Integer),
                        col(kDirection, Integer),
                    });
    // The stock query's date range, alone or for one warehouse.
    t.last().indexes = {{QStringLiteral("date")}};
    t.last().exactIndexes = {{QStringLiteral("warehouse"), QStringLiteral("date")}};

    // Transfer, stocktaking and purchase lines are copied into stock lines position by
    // position, so their tails match this one.
    t << detail("stockdetail", kStockId,
                {unitPrice(), amount(), lineMemo(), sizeIndex(), col(kBrand), col(kSalesKind)});

    t << header("stockmove", kTransferId,
                Columns{
                    col(kNumber, Text, "转仓单号"),
                    col(kDate, DateTime, "日期"),
                    col(kWarehouseIn, Text, "转入仓库"),
                    col(kWarehouseOut, Text, "转出仓库"),
                }
                    + shared({kDepartment, kEmployee, kQuantitySum, kAmountSum, kMadeBy, kAuditedBy, kAuditFlag,
                              kTallyFlag})
                    + Columns{
                        col("stockinno", Text, "进仓单号"),
                        col("stockoutno", Text, "出仓单号"),
                        col(kSalesOrderNumber, Text, "销售订单号"),
                    }
                    + shared({kMemo, kUsedFlag}));

    t << detail("stockmovedetail", kTransferId,
                {unitPrice(), amount(), lineMemo(), sizeIndex("尺码索引"), col(kBrandBand), col(kSalesKind)});

    t << header("boxup", kPackingListId,
                Columns{
                    col(kNumber, Text, "装箱单号"),
                    col(kDate, DateTime, "日期"),
                }
                    + shared({kDepartment, kEmployee, kQuantitySum, kMadeBy, kAuditedBy, kAuditFlag, kMemo})
                    + Columns{col(kSalesOrderNumber)}
                    + shared({kTallyFlag, kUsedFlag}));

    t << detail("boxupdetail", kPackingListId, {lineMemo(), sizeIndex()});

    t << header("stocktaking", kStocktakingId,
                Columns{
                    col(kNumber, Text, "盘点单号"),
                    col(kDate, DateTime, "日期"),
                    col(kWarehouse, Text, "仓库名称"),
                }
                    + shared({kDepartment, kEmployee, kQuantitySum, kMadeBy, kAuditedBy, kAuditFlag, kTallyFlag,
                              kMemo, kUsedFlag}));

    t << detail("stocktakingdetail", kStocktakingId,
                {unitPrice(), amount(), lineMemo(), sizeIndex("尺码索引"), col(kBrandBand), col(kSalesKind)});

    // ---- settlement ----

    t << table("paymentdetail",
               {
                   required(kPaymentId, Integer),
                   col(kNumber, Text, "付款单号"),
                   col(kDate, DateTime, "日期"),
                   col(kSupplier, Text, "厂商名称"),
                   col(kDepartment, Text, "部门名称"),
                   col(kEmployee, Text, "经手人"),
                   col(kPaymentType, Text, "结算方式"),
                   col(kPurchaseOrderId, Text, "采购订单"),
                   col(kPaymentAmount, Money, "付款金额"),
                   col(kPrepaymentAmount, Money, "预付金额"),
                   col(kMadeBy, Text, "制单"),
                   col(kAuditedBy, Text, "审核"),
                   col(kAuditFlag, Boolean),
                   col(kTallyFlag, Boolean),
                   col(kMemo, Text, "备注"),
                   col(kUsedFlag, Boolean),
               },
               {kPaymentId}, "PK_paymentdetail");

    t << table("paymentinvoice",
               {
                   required(kPaymentInvoiceId),
                   required(kPaymentId, Integer),
                   col(kPurchaseNumber),
                   col(kPayableAmount, Money),
                   col(kPaidAmount, Money),
                   col(kSettledAmount, Money),
                   col(kPaymentAmount, Money),
                   col(kMemo),
                   col(kPurchaseId),
               },
               {kPaymentId, kPaymentInvoiceId});

    t << table("receival",
               {
                   required(kReceivalId, Integer),
                   col(kNumber, Text, "收款单号"),
                   col(kDate, DateTime, "日期"),
                   col(kCustomer, Text, "客户名称"),
                   col(kDepartment, Text, "部门名称"),
                   col(kEmployee, Text, "经手人"),
                   col(kPaymentType, Text, "结算方式"),
                   col(kSalesOrderId, Text, "销售订单"),
                   col(kReceivalAmount, Money, "收款金额"),
                   col(kPrereceivalAmount, Money, "预收金额"),
                   col(kMadeBy, Text, "制单"),
                   col(kAuditedBy, Text, "审核"),
                   col(kAuditFlag, Boolean),
                   col(kTallyFlag, Boolean),
                   col(kMemo, Text, "备注"),
                   col(kUsedFlag, Boolean),
                   col("receivalendflag", Boolean),
               },
               {kReceivalId});

    t << table("receivalinvoice",
               {
                   required(kReceivalInvoiceId),
                   required(kReceivalId, Integer),
                   col(kSalesNumber),
                   col(kReceivableAmount, Money),
                   col(kReceivedAmount, Money),
                   col(kSettledAmount, Money),
                   col(kReceivalAmount, Money),
                   col(kMemo),
                   col(kSalesId),
               },
               {kReceivalId, kReceivalInvoiceId});

    // The deduction window captions its list and record panel with the bare column names,
    // so these columns carry no labels.
    t << table("deduct",
               {
                   required(kDeductionId),
                   col(kNumber),
                   col(kDate, DateTime),
                   col(kCustomer),
                   col(kDepartment),
                   col(kEmployee),
                   col(kDeductionAmount, Money),
                   col(kMemo),
                   col(kMadeBy),
                   col(kAuditedBy),
                   col(kAuditFlag, Boolean),
                   col(kTallyFlag, Boolean),
                   col(kYear, Integer),
                   col(kMonth, Integer),
               },
               {"deductid"});

    // ---- numbering ----

    // One row of counters, addressed by position; no key.
    t << table("controlno",
               {
                   col(kLastId, Integer),
                   col(kSalesCounter, Integer),
                   col(kSalesReturnCounter, Integer),
                   col(kPurchaseCounter, Integer),
                   col(kPurchaseReturnCounter, Integer),
                   col(kStockInCounter, Integer),
                   col(kStockOutCounter, Integer),
               });

    // Which document's audit wrote a ledger document: cancelling that audit takes back exactly
    // the ledger documents linked to it, whatever their free-text source column says.
    t << table("stockorigin",
               {
                   required(kStockId, Integer),
                   required("source", Text),
                   required("sourceid", Integer),
               },
               {"stockid"});
    t.back().indexes << QStringList{QStringLiteral("source"), QStringLiteral("sourceid")};
    t.back().since = 2;

    // The version of the schema the account set holds (kSchemaVersion), in its one row.
    t << table("schemaversion", {required(kVersion, Integer)});
    t.back().since = 2;

    // Which documents a payment's (receipt's) audit marked settled. The mark shares tallyflag with
    // posting: only a document linked here is opened again when the money applied to it goes.
    t << table("settledmark",
               {
                   required("documenttable", Text),
                   required("documentno", Text),
                   required("documentid", Text),
                   required("sourceid", Integer),
               },
               {"documenttable", "documentno", "documentid"});
    t.back().since = 2; // an older account set gets it when brought up to date

    // Who changed what, and when: one row per command that changed stored data, written in the
    // command's own unit of work and never changed afterwards. The log window lists it newest
    // first and narrows it by time, user, action and object.
    t << table("operationlog",
               {
                   required(kLogId, Integer, "序号"),
                   required(kLogTime, Text, "时间"), // to the second: yyyy-MM-dd HH:mm:ss
                   col(kLogUser, Text, "用户"),
                   col("workstation", Text, "工作站"),
                   col(kLogAction, Text, "操作"),
                   col(kLogObject, Text, "对象"),
                   col("objectno", Text, "单号/编码"),
                   col("detail", Text, "内容"),
               },
               {"logid"});
    t.back().indexes = {{kLogTime}, {kLogUser}, {kLogAction}, {kLogObject}};
    t.back().since = 3;

    // The codes on the goods' labels: one code names one goods item, colour and size (its
    // position 1 to 8 in the goods type); an item, colour and size may have several codes.
    t << table("barcode",
               {
                   required(kBarcode, Text, "条码"),
                   required(kGoodsId, Text, "货品编码"),
                   required(kColourNo, Text, "颜色色号"),
                   required(kSizeIndex, Integer, "尺码"),
               },
               {kBarcode});
    t.back().exactKeyColumns = {kBarcode};
    t.back().indexes << QStringList{QStringLiteral("goodsid"), QStringLiteral("colorno")};
    t.back().since = 4;

    // Book stock kept per goods item, colour and warehouse, and over all warehouses, and the
    // audited ledger headers per warehouse: the stock query reads the stock of now (and, less the
    // lines after, of a past day) from them instead of adding up the ledger. The database keeps
    // them with every change of the ledger (see KeptLedger).
    {
        const QStringList quantities = {"x_1", "x_2", "x_3", "x_4", "x_5", "x_6", "x_7", "x_8", "quantity"};
        const auto book = [&](const char *name, bool perWarehouse) {
            Columns c;
            if (perWarehouse)
                c << required(kWarehouse);
            c << required(kGoodsId) << required(kColourNo);
            for (const QString &q : quantities)
                c << ColumnDef{q, Integer, QString(), false};
            for (const QString &q : quantities)
                c << ColumnDef{QStringLiteral("n_") + q, Integer, QString(), true};
            c << required("lines", Integer) << col("firstid", Integer);
            // The first line's row identity and descriptive columns: the stock of now is read
            // from these rows alone (at 10 million lines, looking each row's first line up in
            // the ledger was nine tenths of that reading).
            QVector<QPair<QString, QString>> first{{QStringLiteral("goodsid"), QStringLiteral("goodsid")},
                                                   {QStringLiteral("colorno"), QStringLiteral("colorno")},
                                                   {QStringLiteral("firstline"), QStringLiteral("rowid")}};
            c << col("firstline", Integer);
            for (const QString &described : {kGoodsName, kModel, kUnit, kBrand, kSalesKind}) {
                c << col(described, Text);
                first.push_back({described, described});
            }
            for (qsizetype i = c.size() - 6; i < c.size(); ++i)
                c[i].since = 7;
            TableDef b = table(name, c, {"goodsid", "colorno"});
            if (perWarehouse) {
                b.key << QStringLiteral("warehouse");
                b.exactKeyColumns = {QStringLiteral("warehouse")};
            }
            b.ledger = {QStringLiteral("stock"), QStringLiteral("stockid"), perWarehouse ? QStringLiteral("warehouse") : QString(),
                        QStringLiteral("stockdetail"), quantities, QString(), first};
            b.since = 5;
            return b;
        };
        t << book("stockbook", true) << book("stockbooktotal", false);

        t << table("stockbookheaders", {required(kWarehouse), required("headers", Integer)}, {"warehouse"});
        t.back().exactKeyColumns = {QStringLiteral("warehouse")};
        t.back().ledger = {QStringLiteral("stock"), QStringLiteral("stockid"), QStringLiteral("warehouse"), QString(), {}, QString(), {}};
        t.back().since = 5;

        // The same movements per month of the headers' date (per warehouse, and over all): the
        // stock up to a past day is the balance less the months after the day's month and the
        // lines after the day within it. The key leads with the month, so that the months after
        // a day are read as one range.
        const auto months = [&](const char *name, bool perWarehouse) {
            Columns c{required("month", DateTime)};
            if (perWarehouse)
                c << required("warehouse");
            c << required("goodsid") << required("colorno");
            for (const QString &q : quantities)
                c << ColumnDef{q, Integer, QString(), false};
            for (const QString &q : quantities)
                c << ColumnDef{QStringLiteral("n_") + q, Integer, QString(), true};
            c << required("lines", Integer);
            TableDef m = table(name, c, {"month", "goodsid", "colorno"});
            if (perWarehouse) {
                m.key << QStringLiteral("warehouse");
                m.exactKeyColumns = {QStringLiteral("warehouse")};
            }
            m.ledger = {QStringLiteral("stock"), QStringLiteral("stockid"), perWarehouse ? QStringLiteral("warehouse") : QString(),
                        QStringLiteral("stockdetail"), quantities, QStringLiteral("date"), {}};
            m.since = 6;
            return m;
        };
        t << months("stockbookmonths", true) << months("stockbookmonthstotal", false);

        t << table("stockbookmonthheaders", {required("month", DateTime), required("warehouse"), required("headers", Integer)},
                   {"month", "warehouse"});
        t.back().exactKeyColumns = {QStringLiteral("warehouse")};
        t.back().ledger = {QStringLiteral("stock"), QStringLiteral("stockid"), QStringLiteral("warehouse"), QString(), {},
                           QStringLiteral("date"), {}};
        t.back().since = 6;
    }

    // ---- report work tables (scratch space private to each connection, no keys) ----

    for (const char *name : {"stemp1", "stemp2", "stemp3"})
        t << tradeWorkTable(name, kSalesId);
    for (const char *name : {"ptemp1", "ptemp2", "ptemp3"})
        t << tradeWorkTable(name, kPurchaseId);
    for (const char *name : {"temp1", "temp2"})
        t << stockWorkTable(name, kStockId);
    for (const char *name : {"stockdetailtemp1", "stockdetailtemp2", "stockdetailtemp3"})
        t << stockWorkTable(name, kStockBalanceId);

    t << workTable(table("crossreport", workColumns(kSalesId)
                                  + Columns{
                                      col(kUnitPrice, Money),
                                      col(kCostAmount, Money),
                                      col(kAmount, Money),
                                      col(kGrossProfit, Money),
                                      col(kBrandBand),
                                      col(kSalesKind),
                                  }));

    // Lists read one direction of a shared header table in key order, and narrow a document list
    // to one partner. (An index on direction and date made the engine read the whole direction
    // through it, out of key order, and opening a list of a million rows seven times slower.)
    // A list's count and footer sums over one direction are read from an index that holds the
    // summed columns: at a million documents the pass over the table's rows took 0.17 s of
    // processor time of the receipt window's opening, the index takes 0.08 s.
    for (TableDef &table : t) {
        if (table.position(QStringLiteral("direction")) > 0 && table.key.size() == 1) {
            table.listIndexes << QStringList{QStringLiteral("direction"), table.key.front()};
            QStringList totals{QStringLiteral("direction")};
            for (const QString &summed : {QStringLiteral("quantitysum"), QStringLiteral("discountsum"), QStringLiteral("amountsum")})
                if (table.position(summed) >= 0)
                    totals << summed;
            if (totals.size() > 1)
                table.indexes << totals;
        }
        if (table.position(QStringLiteral("date")) > 0 && table.key.size() == 1)
            for (const QString &partner : {QStringLiteral("supplier"), QStringLiteral("customer")})
                if (table.position(partner) > 0)
                    table.indexes << QStringList{partner};
        // A pick list hides stopped rows, and is counted and located in key order: the key with
        // the flag answers it from the index alone.
        if (table.position(QStringLiteral("stopflag")) >= 0 && table.key.size() == 1)
            table.indexes << QStringList{table.key.front(), QStringLiteral("stopflag")};
    }

    // The columns the document lists show, each of which sorts its list by a click on its title.
    // At a million documents a sort of the whole table took up to 1.6 s; read from an index the
    // first page takes milliseconds. The windows' settings are checked against these lists.
    const auto common = [](std::initializer_list<const char *> own) {
        QStringList columns{QStringLiteral("no"), QStringLiteral("date"), QStringLiteral("department"), QStringLiteral("employee"),
                            QStringLiteral("madeby"), QStringLiteral("audit")};
        for (const char *column : own)
            columns << QString::fromLatin1(column);
        return columns;
    };
    const QHash<QString, QStringList> listed{
        {QStringLiteral("purchase"), common({"type", "supplier", "quantitysum", "amountsum", "warehouse", "demo"})},
        {QStringLiteral("sales"), common({"type", "customer", "quantitysum", "discountsum", "amountsum", "warehouse", "memo"})},
        {QStringLiteral("stock"), common({"type", "warehouse", "quantitysum", "amountsum", "memo"})},
        {QStringLiteral("paymentdetail"), common({"supplier", "paymentamount", "prepaymentamount", "paymenttype", "memo"})},
        {QStringLiteral("receival"), common({"customer", "receivalamount", "prereceivalamount", "paymenttype", "memo"})},
        {QStringLiteral("stockmove"), common({"warehouseinid", "warehouseoutid", "quantitysum", "amountsum", "memo"})},
        {QStringLiteral("boxup"), common({"quantitysum", "salesorderno", "memo"})},
        {QStringLiteral("stocktaking"), common({"warehouse", "quantitysum", "memo"})},
        {QStringLiteral("采购订单列表"),
         common({"data", "deliverdate", "supplier", "quantitysum", "amountsum", "prepaymentamount", "purchasedquantitysum",
                 "puchasedamountsum", "paymenttypeid", "taxrate", "memodetai", "sequenceno", "salesorderno", "purchaseid",
                 "memo"})},
        {QStringLiteral("salesorder"),
         common({"deliverydate", "customer", "quantitysum", "discountsum", "amountsum", "prerecievalamount", "soldquantitysum",
                 "paymenttypeid", "invoicetype", "taxrate", "sequenceno", "salesid", "memo"})},
    };
    for (TableDef &table : t)
        for (const QString &column : listed.value(table.name))
            if (table.position(column) >= 0) // the purchase order's date is `data`
                table.sortedColumns << column;
    // A sorted column with a plain index of its own (the date, the partner) keeps that one index
    // alone, made in the sorted list's order (on PostgreSQL a second index on the date drew the
    // reports' narrow selections away from the exact indexes; the plain one had the list sorted
    // by the server, 1.1 s at a million documents).
    for (TableDef &table : t)
        for (const QString &column : std::as_const(table.sortedColumns))
            if (table.indexes.removeAll(QStringList{column}) > 0)
                table.listIndexes << QStringList{column};
    for (TableDef &table : t)
        for (const QString &note : {kMemo, kPurchaseRemark})
            if (table.position(note) >= 0)
                table.notes << note;

    // Every other list read in pages has an index in its order: the catalogue's order (the link
    // column of a list that follows a master: its master's rows in the order stored) or the key;
    // a report's result in the order its rows were written. A list of a table with a direction
    // chooses one and reads the index above; a sorted column's index serves a list ordered by it;
    // the rows of one master row that a longer index finds (a document's lines, a goods item's
    // colours or barcodes) are few, and sorted among themselves.
    const QStringList reportResults{datasets::kSalesReportResult, datasets::kPurchaseReportResult,
                                    datasets::kGrossProfitReportResult, datasets::kStockQueryResult};
    const auto addListIndex = [](TableDef &table, const QStringList &columns) {
        QStringList spelled; // as the table spells them, whatever case a list names them in
        for (const QString &column : columns) {
            if (table.position(column) < 0)
                qFatal("store: a list of %s is ordered by an unknown column %s", qPrintable(table.name), qPrintable(column));
            spelled << table.columns[table.position(column)].name;
        }
        if (!table.listIndexes.contains(spelled))
            table.listIndexes << spelled;
    };
    for (const DatasetDefinition &list : datasetDefinitions()) {
        TableDef *table = nullptr;
        for (TableDef &candidate : t)
            if (list.kind == DatasetKind::Paged && candidate.name.compare(list.table, Qt::CaseInsensitive) == 0)
                table = &candidate;
        if (!table || table->kept() || table->position(QStringLiteral("direction")) > 0
            || (table->workTable && !reportResults.contains(list.name)))
            continue;
        const QStringList order = list.order.isEmpty() ? table->key : QStringList{list.order};
        const auto startsWithOrder = [&order](const QStringList &index) {
            return index.size() >= order.size() && index.mid(0, order.size()).join(u',').compare(order.join(u','), Qt::CaseInsensitive) == 0;
        };
        const auto findsFewRows = [&](const QStringList &index) { return index.size() > order.size() && startsWithOrder(index); };
        if ((table->key.size() > 1 && startsWithOrder(table->key))
            || (order.join(u',').compare(table->key.join(u','), Qt::CaseInsensitive) != 0
                && std::any_of(table->indexes.cbegin(), table->indexes.cend(), findsFewRows))
            || (order.size() == 1 && table->sortedColumns.contains(order.front(), Qt::CaseInsensitive)))
            continue;
        addListIndex(*table, order);
    }
    // A master-data window's list of the members of a category (the goods of a type, the customers
    // of a customer type, …) shows their code and name, and sorts them by either (a click on its
    // title) within the category.
    const QHash<QString, QStringList> sortedMembers{
        {QStringLiteral("货品"), {kGoodsId, kGoodsName}},
        {QStringLiteral("供应商"), {kCode, kSupplierName}},
        {QStringLiteral("客户"), {kCode, kCustomer}},
        {QStringLiteral("仓库"), {kCode, kWarehouseName}},
        {QStringLiteral("部门"), {kCode, kDepartment}},
        {QStringLiteral("员工"), {kCode, kEmployee}},
    };
    for (const DatasetDefinition &list : datasetDefinitions())
        if (!list.master.isEmpty() && list.kind == DatasetKind::Paged)
            for (TableDef &table : t)
                if (table.name.compare(list.table, Qt::CaseInsensitive) == 0)
                    for (const QString &column : sortedMembers.value(table.name))
                        addListIndex(table, {list.order, column});

    return t;
}

QVector<TableDef> buildSystemTables()
{
    // The account-set registry; begindate is filled by the server when a row is added.
    return {
        table("account",
              {
                  required(kAccountSetId, Integer),
                  col(kAccountSetCode, Text, "帐号编码"),
                  col(kAccountSetName, Text, "帐号名称"),
                  ColumnDef{QStringLiteral("begindate"), DateTime, QStringLiteral("创建日期"), false, true},
              },
              {"accountno"}),
    };
}

} // namespace

int TableDef::position(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (QString::compare(columns.at(i).name, column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVector<TableDef> &accountSetTables()
{
    static const QVector<TableDef> tables = buildAccountSetTables();
    return tables;
}

const QVector<TableDef> &systemTables()
{
    static const QVector<TableDef> tables = buildSystemTables();
    return tables;
}

const TableDef *findTable(const QVector<TableDef> &tables, const QString &name)
{
    for (const TableDef &t : tables) {
        if (QString::compare(t.name, name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const TableDef &accountSetTable(const QString &name)
{
    const TableDef *table = findTable(accountSetTables(), name);
    if (!table)
        qFatal("no account-set table %s", qPrintable(name));
    return *table;
}

} // namespace store
