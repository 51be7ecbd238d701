/*
 * Builds the CriterionSetting values the report windows list: a date range, an editable combo with
 * fixed items, or a lookup over a master table. The goods, colour, brand and sales-kind makers
 * start from lookup or combo and then adjust the result. The goods and colour makers widen the
 * pick dialog's columns.
 */
#include "ReportCriteria.h"

namespace reports::criteria {

using namespace store::columns;

// Only caption and kind are set: ReportWindow::makeCriteria turns this kind into two date boxes
// spanning two cells of a criteria row.
CriterionSetting dates(const QString &caption)
{
    CriterionSetting c;
    c.caption = caption;
    c.kind = CriterionSetting::Kind::Dates;
    return c;
}

CriterionSetting combo(const QString &caption, const QString &column, const QStringList &items, const QString &print)
{
    CriterionSetting c;
    c.caption = caption;
    c.kind = CriterionSetting::Kind::Combo;
    c.column = column;
    // An empty PRINT falls back to COLUMN, so the print placeholder is named after the criterion's
    // column unless given.
    c.print = print.isEmpty() ? column : print;
    c.items = items;
    return c;
}

CriterionSetting lookup(const QString &caption, const QString &column, const QString &table, const QString &value,
                        const QString &title, const QString &print)
{
    CriterionSetting c;
    c.caption = caption;
    c.column = column;
    c.print = print.isEmpty() ? column : print;
    c.table = table;
    c.value = value;
    // The pick dialog shows only the VALUE column, 150 pixels wide; goods and colour replace this
    // list with two columns.
    c.shown = {{value, title, 150}};
    return c;
}

CriterionSetting goods(const QString &caption)
{
    CriterionSetting c = lookup(caption, kGoodsId, QStringLiteral("货品"), kGoodsId,
                                QStringLiteral("货品编码"), kGoodsName);
    c.shown = {{kGoodsId, QStringLiteral("货品编码"), 100},
               {kGoodsName, QStringLiteral("货品名称"), 150}};
    return c;
}

CriterionSetting colour(const QString &caption)
{
    // The box reads kColourCode from the colour table, while the criterion itself is keyed and
    // matched on kColourNo.
    CriterionSetting c = lookup(caption, kColourNo, QStringLiteral("colour"), kColourCode,
                                QStringLiteral("色号"));
    c.shown = {{kColourCode, QStringLiteral("色号"), 80}, {kColour, QStringLiteral("颜色"), 100}};
    return c;
}

CriterionSetting brand(const QString &caption, const QString &column)
{
    return lookup(caption, column, QStringLiteral("品牌"), kBrand, QStringLiteral("品牌名称"),
                  kBrand);
}

CriterionSetting salesKind(const QString &caption)
{
    // No print name is passed, so the placeholder is the sales-kind column itself.
    return combo(caption, kSalesKind, {QStringLiteral("自己销"), QStringLiteral("代销")});
}

} // namespace reports::criteria
