#include "Session.h"

#include "demo/DemoAccountSet.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace shell {

Session::Session(platform::Settings settings, platform::MessageService &messages, SessionOptions options)
    : m_settings(std::move(settings)),
      m_messages(messages),
      m_options(std::move(options)),
      m_server(m_settings.dataFolder()),
      m_data(m_server, m_messages)
{
}

bool Session::registerDataSource(const QString &name, const QString &database)
{
    const store::SessionContext &context = m_data.context;
    platform::DataSource source;
    source.name = name;
    source.database = database;
    source.driver = context.SystemDir + QStringLiteral("/libsqlite3.so.0"); // the database engine
    source.server = context.ServerName;
    // Without a system version value the source signs in with the system's own sign-in.
    source.trustedConnection = context.WinVersion.isEmpty();
    return platform::registerDataSource(m_settings, source);
}

QString Session::templateBackup() const { return QDir(m_options.programFolder).filePath(QStringLiteral("data/template")); }
QString Session::systemBackup() const { return QDir(m_options.programFolder).filePath(QStringLiteral("data/system")); }

QString createAccountSet(Session &session, const QString &code, const QString &name)
{
    auto &server = session.server();
    const QString system = QStringLiteral("system");
    if (!server.exists(system)) {
        const auto made = server.create(system, session.systemBackup(), platform::DatabaseKind::System);
        if (!made.ok)
            return made.error;
    }
    const auto made = server.create(code, session.templateBackup(), platform::DatabaseKind::AccountSet);
    if (!made.ok)
        return made.error;
    QSqlDatabase db = server.open(system);
    QString error;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO account (accountid, accountno, accountname) "
                                 "SELECT coalesce(max(accountid), 0) + 1, ?, ? FROM account"));
        q.addBindValue(code);
        q.addBindValue(name);
        if (!q.exec())
            error = q.lastError().text();
    }
    platform::DatabaseServer::closeConnection(db);
    if (!error.isEmpty())
        server.drop(code); // an account set nobody can choose is no use; leave nothing behind
    return error;
}

void ensureDemoAccountSet(Session &session)
{
    if (session.server().exists(QStringLiteral("system")))
        return;
    if (createAccountSet(session, QStringLiteral("001"), QStringLiteral("演示帐套")).isEmpty())
        demo::fillDemoAccountSet(session.server(), session.messages(), QStringLiteral("001"));
}

} // namespace shell
