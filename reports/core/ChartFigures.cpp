#include "ChartFigures.h"

#include "store/Dataset.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace reports {

namespace {

using store::dialect::quote;

// The exact sum of EXPRESSION: ten-thousandths for money, whole units for a quantity.
QString sumOf(const QString &expression, bool money)
{
    return money ? store::dialect::moneyUnitsSum(expression) : QStringLiteral("coalesce(sum(%1), 0)").arg(expression);
}

store::Money figureValue(const QVariant &sum, bool money)
{
    const qint64 n = sum.toLongLong();
    return store::Money::fromUnits(money ? n : n * store::Money::kScale);
}

// Runs SQL with BINDS; each row gives key, name (or null) and the sum.
ChartFigures read(QSqlDatabase db, const QString &sql, const QVariantList &binds, bool money)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = binds.isEmpty() ? q.exec(sql) : q.prepare(sql);
    if (ok && !binds.isEmpty()) {
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok)
        return store::outcomeOf(q.lastError());
    QVector<ChartFigure> figures;
    while (q.next())
        figures.push_back({q.value(0).toString(), q.value(1).toString(), figureValue(q.value(2), money)});
    return figures;
}

QString where(const store::dialect::Condition &condition)
{
    return condition.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
}

} // namespace

QString figureText(store::Money value, bool money)
{
    if (money)
        return value.toDisplayString();
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions); // with the group separator
    return english.toString(qlonglong(value.units() / store::Money::kScale));
}

store::dialect::Condition listedRows(store::dialect::Engine engine, const store::Dataset &grid)
{
    QStringList where;
    store::dialect::Condition listed;
    for (const QString &column : grid.listFilter().fields) {
        const QString text = grid.filterValue(column);
        if (text.isEmpty())
            continue;
        where << store::dialect::exactTextEquals(engine, quote(column));
        listed.binds << text;
    }
    listed.sql = where.join(QStringLiteral(" AND "));
    return listed;
}

ChartFigures topGoods(QSqlDatabase db, const QString &result, const ChartMeasure &measure,
                      const store::dialect::Condition &listed, int count)
{
    // Positions in ORDER BY name the sum and the code alike on both engines.
    const QString sql = QStringLiteral("SELECT goodsid, min(name), %1 FROM %2%3 GROUP BY goodsid ORDER BY 3 DESC, 1 LIMIT %4")
                            .arg(sumOf(quote(measure.column), measure.money), quote(result), where(listed))
                            .arg(count);
    return read(db, sql, listed.binds, measure.money);
}

ChartFigures byMonth(QSqlDatabase db, const LineSumSettings &settings, const Criteria &criteria,
                     const ChartMeasure &measure, const store::dialect::Condition &listed)
{
    const store::dialect::Condition selected = LineSums::selection(store::dialect::engineOf(db), criteria);
    const QString month = QStringLiteral("substr(h.date, 1, 7)"); // dates are "yyyy-mm-dd" text
    const QString line = QStringLiteral("d.") + quote(measure.column);
    const QString signedLine =
        measure.money ? QStringLiteral("%1 * h.direction").arg(store::dialect::moneyUnits(line))
                      : QStringLiteral("%1 * h.direction").arg(line);
    const QString sum = QStringLiteral("coalesce(sum(%1), 0)").arg(signedLine);
    QString sql = QStringLiteral("SELECT %1, NULL, %2 FROM %3 h JOIN %4 d ON d.%5 = h.%5")
                      .arg(month, sum, quote(settings.headers), quote(settings.lines), quote(settings.id));
    QVariantList binds;
    // Without narrowing every line of the selected documents is in the result; with it, the
    // goods items and colours the grid lists (codes compared as the build groups them).
    if (!listed.sql.isEmpty()) {
        sql += QStringLiteral(" JOIN (SELECT DISTINCT goodsid, colorno FROM %1 WHERE %2) n "
                              "ON n.goodsid = d.goodsid AND n.colorno = d.colorno")
                   .arg(quote(settings.result), listed.sql);
        binds << listed.binds;
    }
    sql += QStringLiteral(" WHERE ") + selected.sql + QStringLiteral(" GROUP BY 1 ORDER BY 1");
    binds << selected.binds;
    return read(db, sql, binds, measure.money);
}

} // namespace reports
