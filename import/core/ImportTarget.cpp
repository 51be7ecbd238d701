#include "ImportTarget.h"

#include "store/DatasetNames.h"
#include "store/Schema.h"

namespace importing {

namespace {

using Needed = ImportField::Needed;

ImportField field(const char *column, Needed needed = Needed::No, Reference reference = {})
{
    return {QString::fromUtf8(column), needed, std::move(reference), {}};
}

// Plain columns that need nothing.
QVector<ImportField> plain(const char *columns)
{
    QVector<ImportField> fields;
    for (const QString &c : QString::fromUtf8(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        fields << ImportField{c, Needed::No, {}, {}};
    return fields;
}

Reference ref(const char *table, const char *column, const char *what)
{
    return {QString::fromUtf8(table), QString::fromUtf8(column), QString::fromUtf8(what)};
}

const Reference kDepartment = ref("部门", "department", "部门");
const Reference kRegion = ref("地区", "district", "地区");

// A category window's members: code and name always, the category on a new row.
ImportTarget members(const QString &dataset, const char *object, const char *table, const char *name,
                     ImportField category, const char *rest)
{
    ImportTarget t;
    t.dataset = dataset;
    t.object = QString::fromUtf8(object);
    t.table = QString::fromUtf8(table);
    t.code = QStringLiteral("code");
    t.name = QString::fromUtf8(name);
    t.fields = {field("code", Needed::Always), field(name, Needed::Always), std::move(category)};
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
    types.code = QStringLiteral("GoodstypeID");
    types.name = QStringLiteral("GoodType");
    // The type list shows its code and name under titles of its own.
    types.fields = {ImportField{QStringLiteral("GoodstypeID"), Needed::Always, {}, QStringLiteral("类型编码")},
                    ImportField{QStringLiteral("GoodType"), Needed::Always, {}, QStringLiteral("类型名称")},
                    field("SizeGroup", Needed::ForNew, ref("Sizegroup", "SizeGroup", "尺码组"))};
    types.fields += plain("Ename Othername");
    types.typeSizes = true;
    targets << types;

    ImportTarget goods;
    goods.dataset = ds::kGoodsOfType;
    goods.object = QStringLiteral("货品");
    goods.table = QStringLiteral("货品");
    goods.code = QStringLiteral("goodsid");
    goods.fields = {field("goodsid", Needed::Always), field("name", Needed::Always),
                    field("goodstype", Needed::ForNew, ref("GoodsType", "GoodType", "货品类型")),
                    field("kind", Needed::ForNew), field("unit", Needed::ForNew),
                    field("brand", Needed::No, ref("品牌", "brand", "品牌")),
                    field("supplier", Needed::No, ref("供应商", "suppier", "厂商"))};
    goods.fields += plain("ename modal serial age season parchasedprice retailprice stopflag memo");
    goods.colours = true;
    targets << goods;

    targets << members(ds::kSuppliers, "厂商", "供应商", "suppier",
                       field("factorytype", Needed::ForNew, ref("厂商类别", "factoryType", "厂商类型")),
                       "cantact address zip tel fax mobiletel email bankname accountNo taxno memo stopflag");
    targets.last().fields << field("district", Needed::No, kRegion);

    targets << members(ds::kCustomers, "客户", "客户", "customer",
                       field("customertype", Needed::ForNew, ref("客户类别", "customertype", "客户类型")),
                       "contact address zip tel fax mobiletel web email bankname account taxno ardays memo stopflag");
    targets.last().fields << field("district", Needed::No, kRegion);

    targets << members(ds::kWarehouses, "仓库", "仓库", "warehousename",
                       field("warehousetype", Needed::ForNew, ref("仓库类别", "warehousetype", "仓库类型")),
                       "memo stopflag");
    targets.last().fields << field("department", Needed::No, kDepartment);

    targets << members(ds::kDepartments, "部门", "部门", "department",
                       field("departmenttype", Needed::ForNew, ref("部门类别", "depatmenttype", "部门类型")),
                       "addr memo stopflag");
    targets.last().fields << field("distrinct", Needed::No, kRegion);

    targets << members(ds::kEmployees, "员工", "员工", "employee",
                       field("employeeType", Needed::ForNew, ref("员工类别", "employeeType", "员工类型")),
                       "memo stopflag");
    targets.last().fields << field("department", Needed::No, kDepartment);

    // Opening stock: a line per warehouse, goods and colour, its quantities under the sizes'
    // names; the unit price, when left out, is the goods' purchase price, the date, when left
    // out, today. The lines of one warehouse and date make one document.
    ImportTarget stock;
    stock.dataset = ds::kWarehouseIns;
    stock.kind = ImportKind::OpeningStock;
    stock.object = QStringLiteral("进仓单");
    stock.table = QStringLiteral("stockdetail");
    stock.headerTable = QStringLiteral("stock");
    stock.fields = {ImportField{QStringLiteral("warehouse"), Needed::Always, ref("仓库", "warehousename", "仓库"),
                                QStringLiteral("仓库名称")},
                    field("goodsid", Needed::Always, ref("货品", "goodsid", "货品")), field("colorno", Needed::Always),
                    field("unitprice"), ImportField{QStringLiteral("date"), Needed::No, {}, QStringLiteral("日期")}};
    targets << stock;
    return targets;
}

} // namespace

const QVector<ImportTarget> &importTargets()
{
    static const QVector<ImportTarget> targets = buildTargets();
    return targets;
}

const ImportTarget *findImportTarget(const QString &dataset)
{
    for (const ImportTarget &t : importTargets())
        if (t.dataset == dataset)
            return &t;
    return nullptr;
}

const store::ColumnDef *fieldColumn(const ImportTarget &target, const ImportField &field)
{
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
