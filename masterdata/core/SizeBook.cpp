/*
 * Counts the members of a size group and picks the number a new size takes, each through
 * readNumber.
 */
#include "SizeBook.h"

#include "BookSteps.h"

namespace masterdata {

store::Fetched<qint64> memberCount(store::AccountSetData &data, const QVariant &group)
{
    return readNumber(data, QStringLiteral("SELECT COUNT(*) FROM sizegrooupsize WHERE Sizegroup = ?"), {group});
}

store::Fetched<qint64> nextSizeNumber(store::AccountSetData &data)
{
    const store::Fetched<qint64> count = readNumber(data, QStringLiteral("SELECT COUNT(*) FROM sizeID"));
    if (!count)
        return count;
    const qint64 number = count.value() + 1;
    const store::Fetched<qint64> taken =
        readNumber(data, QStringLiteral("SELECT COUNT(*) FROM sizeID WHERE sizeID = ? OR No = ?"), {number, number});
    if (!taken)
        return taken;
    // Example: five sizes numbered 1, 2, 3, 4 and 6 give the candidate 6. Since 6 is taken, the
    // greatest number, 6, plus one gives 7. Both sizeID and No are searched.
    if (taken.value() == 0)
        return number;
    const store::Fetched<qint64> greatest =
        readNumber(data, QStringLiteral("SELECT coalesce(max(n), 0) FROM (SELECT sizeID AS n FROM sizeID "
                                        "UNION ALL SELECT No FROM sizeID) AS \"numbers\""));
    if (!greatest)
        return greatest;
    return greatest.value() + 1;
}

} // namespace masterdata
