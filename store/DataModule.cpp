/*
 * Holds the connection to one account-set database and gives other code its SQL helpers and
 * datasets. connectTo opens the database, then checks the schema, upgrades it, stamps its version
 * and creates the work tables, in that order; on the first failure it closes the connection again.
 * makeDataset builds a catalogue dataset by kind on this connection and attaches filter shapes and
 * refusal handlers from two static tables. exec, execCounting, scalar and column each ask
 * UnitOfWork::mayRun first, then run through run(). reportError shows failures through the message
 * service, first probing for a lost connection and reopening it.
 */
#include "DataModule.h"

#include "Columns.h"
#include "DatasetCatalogue.h"
#include "HeldDataset.h"
#include "PagedDataset.h"

#include "platform/DatabaseServer.h"
#include "platform/MessageService.h"

#include <QSqlError>

namespace store {

namespace {

// One row of answers: the datasets it covers, the text for a duplicate key and the text for a
// missing required value.
struct RefusalMessages {
    QStringList datasets;
    QString keyViolation;
    QString missingValue; // empty: not answered, goes to the default error report
};

// How the server's refusal of a row is answered, per dataset.
const QVector<RefusalMessages> &refusalMessages()
{
    // Built once on first use. makeDataset assigns postError for each row that names the dataset,
    // so if a name appears in several rows, the last one wins.
    static const QVector<RefusalMessages> table = {
        {{QStringLiteral("wwTable13")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("厂商类型不能为空！")},
        {{QStringLiteral("wwTable2")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("货品类型不能为空！")},
        {{QStringLiteral("wwTable18")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("仓库类型不能为空！")},
        {{QStringLiteral("wwTable21")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("部门类型不能为空！")},
        {{QStringLiteral("wwTable23")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("员工类型不能为空！")},
        {QStringLiteral("wwTable1 wwTable3 wwTable4 wwTable5 wwTable6 wwTable7 wwTable8 wwTable9 wwTable10 "
                        "wwTable14 wwTable16 wwTable17 wwTable19 wwTable20 wwTable22 wwTable24 wwTable25 "
                        "wwTable26 wwTable44 wwTable58 wwTable68 wwTable129")
             .split(QLatin1Char(' ')),
         QStringLiteral("关键字重复,请重新输入"), {}},
        {{QStringLiteral("wwTable48")}, QStringLiteral("关键字不能重复，请重新输入！"), {}},
        {{QStringLiteral("wwTable27"), QStringLiteral("wwTable46"), QStringLiteral("wwTable49")},
         QStringLiteral("同一货品色号不能重复，请重新输入！"), {}},
        {QStringLiteral("wwTable28 wwTable36 wwTable39 wwTable42 wwTable51 wwTable53 wwTable55 wwTable57 wwTable60")
             .split(QLatin1Char(' ')),
         QStringLiteral("同一货品色号不能重复，请重新输入！"), QStringLiteral("货品编码和货品颜色不能为空！")},
    };
    return table;
}

// Pairs a dataset name with the list filter that makeDataset attaches to it.
struct FilterShape {
    QString dataset;
    ListFilter filter;
};

// Conditions on the given fields, plus the column used for dates.
ListFilter documentList(QStringList fields, const QString &dateColumn)
{
    ListFilter f;
    f.fields = std::move(fields);
    f.dateColumn = dateColumn;
    return f;
}

// Only hides stopped rows.
ListFilter pickList()
{
    ListFilter f;
    f.hideStopped = true;
    return f;
}

// The conditions of the registers' filter bars, and the pick lists that hide stopped rows.
const QVector<FilterShape> &filterShapes()
{
    // Matched by exact dataset name in makeDataset. If a name appears more than once, the last
    // matching filter is the one kept.
    static const QVector<FilterShape> shapes = {
        // Document lists take their conditions from their window's settings.
        {QStringLiteral("wwTable58"), documentList({columns::kCustomer, columns::kDepartment}, columns::kDate)},
        {QStringLiteral("wwTable128"), documentList({columns::kLogUser, columns::kLogAction, columns::kLogObject}, columns::kLogTime)},
        {QStringLiteral("wwTable15"), pickList()},
        {QStringLiteral("wwTable33"), pickList()},
        {QStringLiteral("wwTable34"), pickList()},
        {QStringLiteral("wwTable110"), pickList()},
        {QStringLiteral("wwTable111"), pickList()},
        {QStringLiteral("wwTable112"), pickList()},
    };
    return shapes;
}

} // namespace

AccountSetData::AccountSetData(platform::DatabaseServer &server, platform::MessageService &messages, QObject *parent)
    : QObject(parent), m_server(server), m_messages(messages), m_shared(*this)
{
}

// disconnect closes the shared datasets before the connection they use.
AccountSetData::~AccountSetData() { disconnect(); }

// The previous connection is dropped first, so a failed call leaves no account set open and
// m_database empty.
bool AccountSetData::connectTo(const QString &database)
{
    disconnect();
    const Fetched<QSqlDatabase> opened = m_server.open(database, platform::DatabaseKind::AccountSet);
    if (!opened) {
        reportError(opened.outcome());
        return false;
    }
    m_db = opened.value();
    // An account set of a newer or unknown version, or one without the tables of its own, is
    // refused as it is; one made by an earlier version gets the tables and indexes it lacks.
    // Each workstation builds its reports in work tables of its own connection.
    Outcome prepared = checkSchema(m_db, QStringLiteral("帐套数据库“%1”").arg(database)).outcome();
    // Each step runs only if the steps before it succeeded, so prepared carries the first failure
    // to the report below.
    if (prepared)
        prepared = upgradeSchema(m_db);
    if (prepared)
        prepared = stampSchemaVersion(m_db);
    if (prepared)
        prepared = createWorkTables(m_db);
    if (!prepared) {
        reportError(prepared);
        platform::DatabaseServer::closeConnection(m_db);
        return false;
    }
    // m_reconnected is reset, so lost-connection errors in this new session are shown again.
    m_database = database;
    m_reconnected = false;
    m_shared.setConnectionName(m_db.connectionName());
    return true;
}

void AccountSetData::disconnect()
{
    m_shared.closeAll();
    if (m_db.isValid())
        platform::DatabaseServer::closeConnection(m_db);
    m_database.clear();
}

// Unknown names give a null pointer. The dataset is bound to the connection that is current when
// it is made.
std::unique_ptr<Dataset> AccountSetData::makeDataset(const QString &name, Dataset *master)
{
    const DatasetDefinition *def = findDatasetDefinition(name);
    if (!def)
        return nullptr;
    // The kind is the catalogue's, fixed here: a document's lines hold their edits from the start,
    // whoever opens them and however.
    std::unique_ptr<Dataset> d;
    switch (def->kind) {
    case DatasetKind::Paged:
        d = std::make_unique<PagedDataset>(def->name);
        break;
    case DatasetKind::Held:
        d = std::make_unique<HeldDataset>(def->name);
        break;
    case DatasetKind::Whole:
        d = std::make_unique<WholeDataset>(def->name);
        break;
    }
    d->setConnectionName(m_db.connectionName());
    // A catalogue statement takes precedence; otherwise the dataset reads its table with the
    // table's schema definition and the catalogue's order.
    if (!def->statement.isEmpty()) {
        d->setStatement(def->statement);
    } else {
        d->setTable(def->table, findTable(accountSetTables(), def->table));
        if (!def->order.isEmpty())
            d->setOrder({def->order});
    }
    // Linked to a master only when the catalogue names one and the caller passes one; otherwise
    // the dataset opens unlinked.
    if (!def->master.isEmpty() && master)
        d->setMaster(master, def->masterColumn, def->order);
    for (const FilterShape &shape : filterShapes())
        if (shape.dataset == def->name)
            d->setListFilter(shape.filter);
    for (const RefusalMessages &r : refusalMessages()) {
        if (!r.datasets.contains(def->name))
            continue;
        // The lambda copies its table row. It returns true once it has shown a message. It returns
        // false for any other refusal kind or an empty text, which leaves the refusal to the
        // default error report.
        d->postError = [this, r](Dataset &, RefusalKind kind) {
            const QString text = kind == RefusalKind::KeyViolation ? r.keyViolation
                                 : kind == RefusalKind::MissingValue ? r.missingValue
                                                                      : QString();
            if (text.isEmpty())
                return false;
            m_messages.inform(text);
            return true;
        };
    }
    d->errorReport = [this](const QString &error) { reportError(error); };
    return d;
}

namespace {

// A statement without values runs as it stands (PostgreSQL prepares neither definitions nor
// several statements at once); one with values is prepared and bound.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &b : binds)
        q.addBindValue(b);
    return q.exec();
}

} // namespace

Outcome AccountSetData::exec(const QString &sql, const QVariantList &binds)
{
    // Refused before any SQL runs whenever mayRun fails for this connection.
    if (Outcome may = UnitOfWork::mayRun(m_db); !may)
        return may;
    QSqlQuery q(m_db);
    if (!run(q, sql, binds))
        return outcomeOf(q.lastError());
    return {};
}

Fetched<int> AccountSetData::execCounting(const QString &sql, const QVariantList &binds)
{
    if (Outcome may = UnitOfWork::mayRun(m_db); !may)
        return may;
    QSqlQuery q(m_db);
    if (!run(q, sql, binds))
        return outcomeOf(q.lastError());
    // Per Qt, -1 when the driver cannot tell how many rows changed.
    return q.numRowsAffected();
}

Fetched<QVariant> AccountSetData::scalar(const QString &sql, const QVariantList &binds)
{
    if (Outcome may = UnitOfWork::mayRun(m_db); !may)
        return may;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!run(q, sql, binds))
        return outcomeOf(q.lastError());
    // No rows gives an empty QVariant rather than a failure, so an absent row and a NULL value
    // look alike to callers.
    return q.next() ? q.value(0) : QVariant();
}

Fetched<QVariantList> AccountSetData::column(const QString &sql, const QVariantList &binds)
{
    if (Outcome may = UnitOfWork::mayRun(m_db); !may)
        return may;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!run(q, sql, binds))
        return outcomeOf(q.lastError());
    QVariantList values;
    while (q.next())
        values << q.value(0);
    return values;
}

// An empty table yields a null value, which toInt turns into 0, so the first id is 1; a greatest
// id of 41 gives 42.
Fetched<int> AccountSetData::nextId(const QString &queryName)
{
    const DatasetDefinition *def = findDatasetDefinition(queryName);
    if (!def || def->statement.isEmpty())
        return Outcome::failure(QStringLiteral("unknown id query %1").arg(queryName));
    // The id query is read by position 0; an empty table yields no greatest value.
    const Fetched<QVariant> greatest = scalar(def->statement);
    if (!greatest)
        return greatest.outcome();
    return greatest.value().toInt() + 1;
}

// With no account set open, the connection never counts as lost. A successful "SELECT 1" means it
// is alive. Otherwise, a failure outside a unit of work counts as lost, while inside one only a
// lost-connection error from the dialect does.
bool AccountSetData::connectionLost() const
{
    if (!m_db.isValid() || m_database.isEmpty())
        return false;
    QSqlQuery probe(m_db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // Inside a unit of work that failed, PostgreSQL answers nothing but that the unit failed.
    return !UnitOfWork::isOpen(m_db) || dialect::lostConnection(probe.lastError());
}

// Removes the dialect's lost-connection prefix so only the engine's own text is left. It then
// reopens the connection and, only if that works, recreates the work tables that belong to it. The
// message is the prefix and the outcome, then a blank line, then the engine text and any reopen
// error.
QString AccountSetData::reconnect(const QString &error)
{
    const QString lost = dialect::lostConnectionText();
    const QString engineText = (error.startsWith(lost) ? error.mid(lost.size()) : error).trimmed();
    const Outcome back = m_server.reopen(m_db);
    const Outcome ready = back ? createWorkTables(m_db) : back;
    const bool reopened = ready.ok();
    const QString why = reopened ? QString() : ready.error();
    // Remembered so that later errors still carrying the lost-connection text are not shown a
    // second time.
    m_reconnected = reopened;
    const QString told = reopened ? lost + QStringLiteral("已重新连接服务器，请再做一次刚才的操作。")
                                  : lost + QStringLiteral("现在无法重新连接服务器，请确认服务器已启动、网络畅通后再试一次。");
    QString below = engineText;
    if (!reopened && !why.isEmpty())
        below += (below.isEmpty() ? QString() : QStringLiteral("\n")) + why;
    return below.isEmpty() ? told : told + QStringLiteral("\n\n") + below;
}

void AccountSetData::reportError(const QString &error)
{
    // An empty or blank error gets Outcome's fallback text so the dialog is never empty.
    QString text = error.trimmed().isEmpty() ? Outcome::fallbackText() : error;
    if (connectionLost())
        text = reconnect(text);
    else if (m_reconnected && text.startsWith(dialect::lostConnectionText()))
        return; // a failure on the connection before it was opened again: the user was told
    m_messages.show({text, QStringLiteral("错误"), platform::MessageIcon::Error, platform::MessageButtons::Ok});
}

} // namespace store
