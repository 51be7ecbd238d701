#include "NavigationCatalogue.h"
#include "Schema.h"

namespace store {

// What every new account set holds: the stamp of its schema version, the administrator (user 1,
// who alone reaches the user administration) and one rights-catalogue row per navigation entry.
const QVector<FixedRow> &accountSetFixedRows()
{
    static const QVector<FixedRow> rows = [] {
        QVector<FixedRow> r;
        r.push_back({QStringLiteral("schemaversion"), {{QStringLiteral("version"), kSchemaVersion}}});
        r.push_back({QStringLiteral("clientright"),
                     {{QStringLiteral("clientid"), 1},
                      {QStringLiteral("no"), QStringLiteral("1")},
                      {QStringLiteral("clientname"), QStringLiteral("admin")},
                      {QStringLiteral("password"), QStringLiteral("admin")},
                      {QStringLiteral("usedflag"), 0},
                      {QStringLiteral("unauditflag"), 1},
                      {QStringLiteral("superflag"), 1}}});
        for (const NavigationEntry &e : navigationEntries())
            r.push_back({QStringLiteral("menu"),
                         {{QStringLiteral("menuid"), e.menuId()}, {QStringLiteral("menuname"), e.caption}}});
        return r;
    }();
    return rows;
}

} // namespace store
