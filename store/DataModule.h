#pragma once
// AccountSetData: the one data module of the main program. It owns the connection to the
// current account set, makes the named datasets from the catalogue (with the answers to rows
// the server refuses), keeps a set of them for reads beside the windows, and holds the context
// values of the session.

#include "Dataset.h"
#include "DatasetSet.h"
#include "Outcome.h"
#include "UnitOfWork.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

namespace platform {
class DatabaseServer;
class MessageService;
} // namespace platform

namespace store {

// The values the sign-in leaves for the other windows.
struct SessionContext {
    QString userName;
    int userId = 0;
    bool mayCancelAudit = false;
    QString accountSetCode;
    QString accountSetName;
    QString beginDate;
    QString serverName;
    QString systemFolder;
    QString systemVersion;
};

class AccountSetData final : public QObject {
    Q_OBJECT
public:
    AccountSetData(platform::DatabaseServer &server, platform::MessageService &messages, QObject *parent = nullptr);
    ~AccountSetData() override;
    AccountSetData(const AccountSetData &) = delete;
    AccountSetData &operator=(const AccountSetData &) = delete;

    SessionContext context;
    // The logical database name every dataset names.
    QString dataSourceName = QStringLiteral("zudururu1");

    // Connects to the account set DATABASE (dropping any earlier connection); the database
    // layer's error text is reported when it fails.
    bool connectTo(const QString &database);
    void disconnect(); // closes every dataset too
    bool isConnected() const { return m_db.isOpen(); }
    QString connectedDatabase() const { return m_database; }
    QSqlDatabase connection() const { return m_db; }

    // The module's dataset of that name, for reads beside the windows (the sign-in, a check
    // before a window opens); nullptr for an unknown name. A window makes the datasets it
    // works with in a DatasetSet of its own.
    Dataset *dataset(const QString &name) { return m_shared.dataset(name); }
    // A new dataset of that name as the catalogue describes it — of its kind, with its order,
    // list filter and answers to refused rows — following MASTER when the catalogue names one
    // (nothing when MASTER is null); nullptr for an unknown name. Owners are windows' sets and
    // controls that read a list of their own (a filter bar's drop-down).
    std::unique_ptr<Dataset> makeDataset(const QString &name, Dataset *master = nullptr);

    // A short-lived statement on the module's connection; values are bound, never pasted.
    // Nothing is reported here: the failure is returned to the command, which reports it once.
    Outcome exec(const QString &sql, const QVariantList &binds = {});
    // The same, answering how many rows the statement changed.
    Fetched<int> execCounting(const QString &sql, const QVariantList &binds = {});
    // The first column of the first row (null when there is none), or the failure.
    Fetched<QVariant> scalar(const QString &sql, const QVariantList &binds = {});
    // The first column of every row, in order, or the failure.
    Fetched<QVariantList> column(const QString &sql, const QVariantList &binds = {});
    // Greatest value of an id query (wwQuery2 …) plus 1; 1 for an empty table.
    Fetched<int> nextId(const QString &queryName);

    platform::MessageService &messages() const { return m_messages; }
    platform::DatabaseServer &server() const { return m_server; }

    // The one report of a failed command: the database's own text in an error box, never
    // empty. Commands call it once, where they end; the data layer itself never does. When the
    // failure was the connection ending (the server restarted, the session was ended), the user
    // is told that once, the connection is opened again for the same account set — the signed-in
    // user, open windows and their datasets stay — and the command can be repeated: the server
    // rolled back what it had begun.
    void reportError(const QString &error);
    void reportError(const Outcome &failure) { reportError(failure.error()); }

private:
    // Whether the connection no longer answers (a unit of work may be open on it).
    bool connectionLost() const;
    // Opens the lost connection again; the message the user reads about it, the engine's text
    // of the failure (ERROR) kept below.
    QString reconnect(const QString &error);

    platform::DatabaseServer &m_server;
    platform::MessageService &m_messages;
    QSqlDatabase m_db;
    QString m_database;
    bool m_reconnected = false; // the connection was lost and the user told so
    DatasetSet m_shared;
};

} // namespace store
