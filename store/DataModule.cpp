#include "DataModule.h"

#include "DatasetCatalogue.h"

#include "platform/DatabaseServer.h"
#include "platform/MessageService.h"

#include <QAtomicInt>
#include <QSqlError>

namespace store {

namespace {

struct RefusalMessages {
    QStringList datasets;
    QString keyViolation;
    QString missingValue; // empty: not answered, goes to the default error report
};

// How the server's refusal of a row is answered, per dataset.
const QVector<RefusalMessages> &refusalMessages()
{
    static const QVector<RefusalMessages> table = {
        {{QStringLiteral("wwTable13")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("厂商类型不能为空！")},
        {{QStringLiteral("wwTable2")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("货品类型不能为空！")},
        {{QStringLiteral("wwTable18")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("仓库类型不能为空！")},
        {{QStringLiteral("wwTable21")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("部门类型不能为空！")},
        {{QStringLiteral("wwTable23")}, QStringLiteral("关键字重复，请重新输入！"), QStringLiteral("员工类型不能为空！")},
        {QStringLiteral("wwTable1 wwTable3 wwTable4 wwTable5 wwTable6 wwTable7 wwTable8 wwTable9 wwTable10 "
                        "wwTable14 wwTable16 wwTable17 wwTable19 wwTable20 wwTable22 wwTable24 wwTable25 "
                        "wwTable26 wwTable44 wwTable58 wwTable68")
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

struct FilterShape {
    QString dataset;
    ListFilter filter;
};

ListFilter documentList(const char *fields, const char *dateColumn, const char *direction = "",
                        const char *untilToDate = "")
{
    ListFilter f;
    f.fields = QString::fromUtf8(fields).split(QLatin1Char(' '));
    f.dateColumn = QString::fromUtf8(dateColumn);
    f.direction = QString::fromUtf8(direction);
    f.toDateColumn = QString::fromUtf8(untilToDate);
    return f;
}

ListFilter pickList()
{
    ListFilter f;
    f.hideStopped = true;
    return f;
}

// The conditions of each document list's filter bar, and the pick lists that hide stopped rows.
const QVector<FilterShape> &filterShapes()
{
    static const QVector<FilterShape> shapes = {
        {QStringLiteral("wwTable27"), documentList("supplier department", "data", "", "deliverdate")},
        {QStringLiteral("wwTable35"), documentList("type department supplier", "date", "1")},
        {QStringLiteral("wwTable38"), documentList("type department supplier", "date", "-1")},
        {QStringLiteral("wwTable41"), documentList("customer department", "date", "", "deliverydate")},
        {QStringLiteral("wwTable45"), documentList("type customer department", "date", "1")},
        {QStringLiteral("wwTable48"), documentList("type customer department", "date", "-1")},
        {QStringLiteral("wwTable50"), documentList("type warehouse department", "date", "1")},
        {QStringLiteral("wwTable52"), documentList("type warehouse department", "date", "-1")},
        {QStringLiteral("wwTable54"), documentList("warehouseinid warehouseoutid department", "date")},
        {QStringLiteral("wwTable56"), documentList("department employee", "date")},
        {QStringLiteral("wwTable58"), documentList("customer department", "date")},
        {QStringLiteral("wwTable59"), documentList("warehouse department", "date")},
        {QStringLiteral("wwTable67"), documentList("supplier department", "date")},
        {QStringLiteral("wwTable43"), documentList("customer department", "date")},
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

TDataModule18::TDataModule18(platform::DatabaseServer &server, platform::MessageService &messages, QObject *parent)
    : QObject(parent), m_server(server), m_messages(messages)
{
}

TDataModule18::~TDataModule18() { disconnect(); }

bool TDataModule18::connectTo(const QString &database)
{
    disconnect();
    QString error;
    m_db = m_server.open(database, platform::DatabaseKind::AccountSet, &error);
    if (!m_db.isOpen()) {
        reportError(error);
        return false;
    }
    m_database = database;
    for (Dataset *d : std::as_const(m_datasets))
        d->setConnectionName(m_db.connectionName());
    return true;
}

void TDataModule18::disconnect()
{
    for (Dataset *d : std::as_const(m_datasets))
        d->close();
    if (m_db.isValid())
        platform::DatabaseServer::closeConnection(m_db);
    m_database.clear();
}

Dataset *TDataModule18::dataset(const QString &name)
{
    if (Dataset *d = m_datasets.value(name.toLower()))
        return d;
    std::unique_ptr<Dataset> built = build(name);
    if (!built)
        return nullptr;
    Dataset *d = built.release();
    d->setParent(this);
    m_datasets.insert(name.toLower(), d);
    return d;
}

std::unique_ptr<Dataset> TDataModule18::build(const QString &name)
{
    const DatasetDefinition *def = findDatasetDefinition(name);
    if (!def)
        return nullptr;
    auto d = std::make_unique<Dataset>(def->name);
    d->setConnectionName(m_db.connectionName());
    if (!def->statement.isEmpty()) {
        d->setStatement(def->statement);
    } else {
        d->setTable(def->table, findTable(accountSetTables(), def->table));
        if (!def->order.isEmpty())
            d->setOrder({def->order});
    }
    if (!def->master.isEmpty())
        d->setMaster(dataset(def->master), def->masterColumn, def->order);
    for (const FilterShape &shape : filterShapes())
        if (shape.dataset == def->name)
            d->setListFilter(shape.filter);
    for (const RefusalMessages &r : refusalMessages()) {
        if (!r.datasets.contains(def->name))
            continue;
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

bool TDataModule18::exec(const QString &sql, const QVariantList &binds, QString *error)
{
    QSqlQuery q(m_db);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok) {
        if (error)
            *error = dialect::errorText(q.lastError());
        else
            reportError(dialect::errorText(q.lastError()));
    }
    return ok;
}

QVariant TDataModule18::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        reportError(dialect::errorText(q.lastError()));
        return {};
    }
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        reportError(dialect::errorText(q.lastError()));
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

int TDataModule18::nextId(const QString &queryName)
{
    const DatasetDefinition *def = findDatasetDefinition(queryName);
    if (!def || def->statement.isEmpty())
        return 1;
    // The id query is read by position 0; an empty table yields no greatest value.
    return scalar(def->statement).toInt() + 1;
}

void TDataModule18::reportError(const QString &error)
{
    m_messages.show({error, QStringLiteral("错误"), platform::MessageIcon::Error, platform::MessageButtons::Ok});
}

// Savepoints rather than BEGIN/COMMIT, so that a unit of work may run inside another one: the
// inner unit's commit merges into the outer, and the outer rollback undoes both.
UnitOfWork::UnitOfWork(QSqlDatabase db) : m_db(std::move(db))
{
    static QAtomicInt counter;
    m_name = QStringLiteral("unit_%1").arg(counter.fetchAndAddRelaxed(1));
    m_active = QSqlQuery(m_db).exec(QStringLiteral("SAVEPOINT ") + m_name);
}

UnitOfWork::~UnitOfWork()
{
    if (!m_active)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK TO ") + m_name);
    q.exec(QStringLiteral("RELEASE ") + m_name);
}

bool UnitOfWork::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return QSqlQuery(m_db).exec(QStringLiteral("RELEASE ") + m_name);
}

} // namespace store
