#include "Columns.h"
#include "NavigationCatalogue.h"
#include "Schema.h"

namespace store {

// What every new account set holds: the stamp of its schema version, the administrator (user 1,
// who alone reaches the user administration) and one rights-catalogue row per navigation entry.
const QVector<FixedRow> &accountSetFixedRows()
{
    static const QVector<FixedRow> rows = [] {
        using namespace columns;
        QVector<FixedRow> r;
        r.push_back({QStringLiteral("schemaversion"), {{kVersion, kSchemaVersion}}});
        r.push_back({QStringLiteral("clientright"),
                     {{kUserId, 1},
                      {kUserCode, QStringLiteral("1")},
                      {kUserName, QStringLiteral("admin")},
                      {kPassword, QStringLiteral("admin")},
                      {kUsedFlag, 0},
                      {kMayCancelAudit, 1},
                      {kSuperUser, 1}}});
        for (const NavigationEntry &e : navigationEntries())
            r.push_back({QStringLiteral("menu"), {{kMenuId, e.menuId()}, {kMenuName, e.caption}}});
        return r;
    }();
    return rows;
}

} // namespace store
