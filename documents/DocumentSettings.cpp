/*
 * Gathers the presets that document settings share: lookup header fields for department and
 * employee, the list filter built from a settings value, the list's department and handler
 * columns, and the save checks, print header and line grid of the goods documents.
 */
#include "DocumentSettings.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace documents {

using namespace store::columns;

HeaderField HeaderField::department(const QString &caption)
{
    // The department column is both the header column written and the column taken from the
    // department pick list's chosen row.
    return lookup(caption, kDepartment, store::datasets::kDepartmentPickList, kDepartment,
                  QStringLiteral("部门名称"));
}

HeaderField HeaderField::employee(const QString &caption)
{
    return lookup(caption, kEmployee, store::datasets::kEmployeePickList, kEmployee,
                  QStringLiteral("员工名称"));
}

store::ListFilter DocumentSettings::listFilter() const
{
    store::ListFilter filter;
    // Each criterion adds only its column name, in the order of the filter bar's criteria.
    for (const FilterCriterion &criterion : filters)
        filter.fields << criterion.column;
    filter.dateColumn = dateColumn;
    filter.toDateColumn = untilDateColumn;
    // A direction of 0 adds no direction condition; any other value goes as its decimal text, e.g.
    // -1 becomes "-1".
    if (rules.kind.direction != 0)
        filter.direction = QString::number(rules.kind.direction);
    return filter;
}

components::GridColumn departmentColumn() { return {kDepartment, QStringLiteral("部门名称"), 90}; }

components::GridColumn employeeColumn() { return {kEmployee, QStringLiteral("经手人"), 70}; }

QVector<RequiredField> goodsDocumentRequired(const QString &prefix, const RequiredField &third)
{
    // Save tells only the first empty field's message, so this order decides which one the clerk
    // sees. The goods and colour checks read the current line.
    return {
        {kType, prefix + QStringLiteral("类别不能为空！")},
        {kDate, prefix + QStringLiteral("日期不能为空！")},
        third,
        {kGoodsId, QStringLiteral("货品编码不能为空！"), true},
        {kColourNo, QStringLiteral("货品颜色不能为空！"), true},
    };
}

QString goodsDocumentPrintHeader(const QString &prefix, const QString &partner, const QString &partnerColumn)
{
    // The %[...] placeholders pass through arg() untouched, since arg() replaces only %1 and %2.
    const QStringList items{
        QStringLiteral("**%1单号：**%[no]").arg(prefix),
        QStringLiteral("**%1类别：**%[type]").arg(prefix),
        QStringLiteral("**%1日期：**%[date]").arg(prefix),
        QStringLiteral("**%1：**%[%2]").arg(partner, partnerColumn),
        QStringLiteral("**部门：**%[department]"),
        QStringLiteral("**经手人：**%[employee]"),
    };
    return items.join(QStringLiteral("    "));
}

QVector<components::GridColumn> standardLineColumns()
{
    QVector<components::GridColumn> columns{
        {kGoodsId, QStringLiteral("货品编码"), 90},
        {kGoodsName, QStringLiteral("货品名称"), 110},
        {kModel, QStringLiteral("货品型号"), 80},
        {kUnit, QStringLiteral("单位"), 40},
        {kColourNo, QStringLiteral("货品颜色"), 70},
        {kBoxes, QStringLiteral("箱数"), 40},
    };
    // Each size column has no caption and is 30 pixels wide, placed between boxes and quantity.
    for (const QString &size : sizeColumnNames())
        columns.push_back({size, {}, 30});
    columns << components::GridColumn{kQuantity, QStringLiteral("数量"), 60}
            << components::GridColumn{kUnitPrice, QStringLiteral("单价"), 70}
            << components::GridColumn{kAmount, QStringLiteral("金额"), 90}
            << components::GridColumn{kMemo, QStringLiteral("备注"), 120};
    return columns;
}

} // namespace documents
