#pragma once
// The criterion controls that several report windows offer, as settings values: the lookups over
// master data (warehouse, department, employee, customer, supplier, goods, colour, brand), the
// combo boxes and the date range.

#include "ReportWindow.h"
#include "store/Columns.h"

namespace reports::criteria {

CriterionSetting dates(const QString &caption);
CriterionSetting combo(const QString &caption, const QString &column, const QStringList &items,
                       const QString &print = {});
// A lookup over TABLE taking the text of VALUE, whose pick dialog shows VALUE under TITLE.
CriterionSetting lookup(const QString &caption, const QString &column, const QString &table, const QString &value,
                        const QString &title, const QString &print = {});
// The goods code (pick dialog "货品编码", "货品名称"), placeholder %[name].
CriterionSetting goods(const QString &caption);
// The colour code (pick dialog "色号", "颜色"), placeholder %[colorno].
CriterionSetting colour(const QString &caption);
// The brand name on the result column COLUMN, placeholder %[brand].
CriterionSetting brand(const QString &caption, const QString &column = store::columns::kBrand);
// The goods' sales kind ("自己销", "代销"), placeholder %[kind].
CriterionSetting salesKind(const QString &caption);

} // namespace reports::criteria
