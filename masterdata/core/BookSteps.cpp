/*
 * Provides the two helpers the books build on. readNumber reads one value as a qint64. writeAlone
 * runs one statement in its own UnitOfWork, failing the unit if the statement fails.
 */
#include "BookSteps.h"

#include "store/DataModule.h"
#include "store/UnitOfWork.h"

namespace masterdata {

store::Fetched<qint64> readNumber(store::AccountSetData &data, const QString &sql, const QVariantList &binds)
{
    const store::Fetched<QVariant> value = data.scalar(sql, binds);
    if (!value)
        return value.outcome();
    // A NULL result, such as MAX over no rows, becomes 0.
    return value.value().toLongLong();
}

store::Outcome writeAlone(store::AccountSetData &data, const QString &sql, const QVariantList &binds)
{
    store::UnitOfWork work(data.connection());
    if (const store::Outcome done = data.exec(sql, binds); !done)
        work.fail(done);
    return work.commit();
}

} // namespace masterdata
