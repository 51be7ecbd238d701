/*
 * Builds, once, the list of import targets that the importer reads: one entry per list that takes
 * an import. Each entry gives the table, the key column, an optional unique name column, and the
 * fields a file may fill, with how strictly each is needed and which stored column its value must
 * name. The category lists share one shape built by members. Goods and goods types add their
 * colour and size behaviour, and opening stock aims at warehouse-in document lines. fieldColumn
 * and fieldTitles then resolve a field to its column definition and to the titles a file's header
 * is matched against.
 */
#include "ImportTarget.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"
#include "store/Schema.h"

namespace importing {

namespace {

using Needed = ImportField::Needed;
using namespace store::columns;

ImportField field(const QString &column, Needed needed = Needed::No, Reference reference = {})
{
    // The title is left empty, so the field is matched by its column's label (or, failing that,
    // its column name).
    return {column, needed, std::move(reference), {}};
}

// Plain columns that need nothing.
QVector<ImportField> plain(std::initializer_list<QString> columns)
{
    QVector<ImportField> fields;
    for (const QString &c : columns)
        fields << ImportField{c, Needed::No, {}, {}};
    return fields;
}

Reference ref(const char *table, const QString &column, const char *what)
{
    // Table names and problem wording are passed as UTF-8 literals because several tables and
    // messages are Chinese text.
    return {QString::fromUtf8(table), column, QString::fromUtf8(what)};
}

const Reference kDepartmentReference = ref("部门", kDepartment, "部门");
const Reference kRegionReference = ref("地区", kDistrict, "地区");

// A category window's members: code and name always, the category on a new row.
ImportTarget members(const QString &dataset, const char *object, const char *table, const QString &name,
                     ImportField category, std::initializer_list<QString> rest)
{
    // Code and name are needed on every row. The category passed in comes third, followed by the
    // REST columns, which need nothing. The importer also uses NAME as the column that no two rows
    // may share.
    ImportTarget t;
    t.dataset = dataset;
    t.object = QString::fromUtf8(object);
    t.table = QString::fromUtf8(table);
    t.code = kCode;
    t.name = name;
    t.fields = {field(kCode, Needed::Always), field(name, Needed::Always), std::move(category)};
    t.fields += plain(rest);
    return t;
}

QVector<ImportTarget> buildTargets()
{
    namespace ds = store::datasets;
    QVector<ImportTarget> targets;

    ImportTarget types;
    types.dataset = ds::kGoodsTypes;
    types.object = QStringLiteral("货品类别");
    types.table = QStringLiteral("GoodsType");
    types.code = kGoodsTypeCode;
    types.name = kGoodsTypeName;
    // The type list shows its code and name under titles of its own.
    types.fields = {ImportField{kGoodsTypeCode, Needed::Always, {}, QStringLiteral("类型编码")},
                    ImportField{kGoodsTypeName, Needed::Always, {}, QStringLiteral("类型名称")},
                    field(kSizeGroup, Needed::ForNew, ref("Sizegroup", kSizeGroup, "尺码组"))};
    // A new goods type must name an existing size group; typeSizes below makes the importer copy
    // that group's sizes to the new type, keyed by the type's name.
    types.fields += plain({kGoodsTypeEnglishName, kGoodsTypeOtherName});
    types.typeSizes = true;
    targets << types;

    ImportTarget goods;
    goods.dataset = ds::kGoodsOfType;
    goods.object = QStringLiteral("货品");
    goods.table = QStringLiteral("货品");
    goods.code = kGoodsId;
    // Goods set no name column, so two goods may share a name; only the goods id must be unique.
    goods.fields = {field(kGoodsId, Needed::Always), field(kGoodsName, Needed::Always),
                    field(kGoodsType, Needed::ForNew, ref("GoodsType", kGoodsTypeName, "货品类型")),
                    field(kSalesKind, Needed::ForNew), field(kUnit, Needed::ForNew),
                    field(kBrand, Needed::No, ref("品牌", kBrand, "品牌")),
                    field(kSupplier, Needed::No, ref("供应商", kSupplierName, "厂商"))};
    goods.fields += plain({kEnglishName, kModel, kBrandSeries, kGoodsYear, kSeason, kPurchasePrice, kRetailPrice,
                           kStopFlag, kMemo});
    // With this flag a column titled "颜色" adds colours to the goods.
    goods.colours = true;
    targets << goods;

    targets << members(ds::kSuppliers, "厂商", "供应商", kSupplierName,
                       field(kSupplierType, Needed::ForNew, ref("厂商类别", kSupplierTypeName, "厂商类型")),
                       {kSupplierContact, kAddress, kZip, kPhone, kFax, kMobilePhone, kEmail, kBankName,
                        kSupplierAccount, kTaxNumber, kMemo, kStopFlag});
    // Each category target appends its region or department reference after its plain columns, so
    // that reference comes last in the field order.
    targets.last().fields << field(kDistrict, Needed::No, kRegionReference);

    targets << members(ds::kCustomers, "客户", "客户", kCustomer,
                       field(kCustomerType, Needed::ForNew, ref("客户类别", kCustomerType, "客户类型")),
                       {kContact, kAddress, kZip, kPhone, kFax, kMobilePhone, kWebsite, kEmail, kBankName,
                        kCustomerAccount, kTaxNumber, kReceivableDays, kMemo, kStopFlag});
    targets.last().fields << field(kDistrict, Needed::No, kRegionReference);

    targets << members(ds::kWarehouses, "仓库", "仓库", kWarehouseName,
                       field(kWarehouseType, Needed::ForNew, ref("仓库类别", kWarehouseType, "仓库类型")),
                       {kMemo, kStopFlag});
    targets.last().fields << field(kDepartment, Needed::No, kDepartmentReference);

    targets << members(ds::kDepartments, "部门", "部门", kDepartment,
                       field(kDepartmentType, Needed::ForNew, ref("部门类别", kDepartmentTypeName, "部门类型")),
                       {kDepartmentAddress, kMemo, kStopFlag});
    targets.last().fields << field(kDepartmentDistrict, Needed::No, kRegionReference);

    targets << members(ds::kEmployees, "员工", "员工", kEmployee,
                       field(kEmployeeType, Needed::ForNew, ref("员工类别", kEmployeeType, "员工类型")),
                       {kMemo, kStopFlag});
    targets.last().fields << field(kDepartment, Needed::No, kDepartmentReference);

    // Opening stock: a line per warehouse, goods and colour, its quantities under the sizes'
    // names; the unit price, when left out, is the goods' purchase price, the date, when left
    // out, today. The lines of one warehouse and date make one document.
    ImportTarget stock;
    // The opening-stock import belongs to the warehouse-in list. Its lines go to stockdetail, and
    // its warehouse and date belong to the stock header.
    stock.dataset = ds::kWarehouseIns;
    stock.kind = ImportKind::OpeningStock;
    stock.object = QStringLiteral("进仓单");
    stock.table = QStringLiteral("stockdetail");
    stock.headerTable = QStringLiteral("stock");
    // rowOfStock reads these fields by position (warehouse 0, goods 1, colour 2, unit price 3,
    // date 4), so this order must not change. Quantities have no field: they come from columns
    // titled with size names.
    stock.fields = {ImportField{kWarehouse, Needed::Always, ref("仓库", kWarehouseName, "仓库"),
                                QStringLiteral("仓库名称")},
                    field(kGoodsId, Needed::Always, ref("货品", kGoodsId, "货品")), field(kColourNo, Needed::Always),
                    field(kUnitPrice), ImportField{kDate, Needed::No, {}, QStringLiteral("日期")}};
    targets << stock;
    return targets;
}

} // namespace

const QVector<ImportTarget> &importTargets()
{
    // Built on the first call and kept for the program's life, so the pointers findImportTarget
    // returns stay valid.
    static const QVector<ImportTarget> targets = buildTargets();
    return targets;
}

const ImportTarget *findImportTarget(const QString &dataset)
{
    // A linear search in window order; the first target of the dataset wins.
    for (const ImportTarget &t : importTargets())
        if (t.dataset == dataset)
            return &t;
    return nullptr;
}

const store::ColumnDef *fieldColumn(const ImportTarget &target, const ImportField &field)
{
    // The line table is searched before the header table, so a column that both tables hold
    // resolves to the line table's definition. An empty header table, as every Rows target has, is
    // skipped.
    for (const QString &name : {target.table, target.headerTable}) {
        if (name.isEmpty())
            continue;
        const store::TableDef &table = store::accountSetTable(name);
        if (const int position = table.position(field.column); position >= 0)
            return &table.columns[position];
    }
    return nullptr;
}

QStringList fieldTitles(const ImportTarget &target, const ImportField &field)
{
    // Example: the stock warehouse field gives "仓库名称" first, then its column's label if that label
    // differs. A field with neither a title nor a known label falls back to its column name.
    QStringList titles;
    if (!field.title.isEmpty())
        titles << field.title;
    if (const store::ColumnDef *column = fieldColumn(target, field);
        column && !column->label.isEmpty() && !titles.contains(column->label))
        titles << column->label;
    if (titles.isEmpty())
        titles << field.column;
    return titles;
}

} // namespace importing
