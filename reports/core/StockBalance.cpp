#include "StockBalance.h"

namespace reports {

Criteria StockCriteria::criteria() const
{
    return {{{QStringLiteral("warehouse"), warehouse}, {QStringLiteral("type"), kind}}, from, to};
}

StockBalance::StockBalance(QSqlDatabase db) : m_sums(std::move(db), stockBalanceSettings()) {}

bool StockBalance::clear(QString *error) { return m_sums.clear(error); }

StockBuild StockBalance::build(const StockCriteria &criteria) { return m_sums.build(criteria.criteria()); }

} // namespace reports
