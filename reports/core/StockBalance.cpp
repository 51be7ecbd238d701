/*
 * Hands the stock query's clear and build to one LineSums made with the stock balance settings.
 */
#include "StockBalance.h"

namespace reports {

Criteria StockCriteria::criteria() const
{
    // The two texts filter the header columns warehouse and type; the date ends pass through
    // unchanged.
    return {{{QStringLiteral("warehouse"), warehouse}, {QStringLiteral("type"), kind}}, from, to};
}

StockBalance::StockBalance(QSqlDatabase db) : m_sums(std::move(db), stockBalanceSettings()) {}

store::Outcome StockBalance::clear() { return m_sums.clear(); }

StockBuild StockBalance::build(const StockCriteria &criteria) { return m_sums.build(criteria.criteria()); }

} // namespace reports
