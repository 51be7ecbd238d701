/*
 * Builds the parts one run shares and gets the account-set registry ready before the account-set
 * choice. The constructor opens the server from the settings' address, then builds the account
 * sets and the data module on that server. This works only because the members are declared in
 * that order. The backup folder is set last. registerDataSource fills a data source description
 * from the server's engine and the data module's context and writes it into the settings.
 * prepareAccountSets puts back any interrupted restores first. It then creates a missing registry,
 * and creates and fills the demo account set only when the new registry recovered nothing.
 */
#include "Session.h"

#include "demo/DemoAccountSet.h"
#include "platform/MessageService.h"

namespace shell {

Session::Session(platform::Settings settings, platform::MessageService &messages, SessionOptions options)
    : m_settings(std::move(settings)),
      m_messages(messages),
      m_options(std::move(options)),
      m_server(accountsets::openServer(m_settings.serverAddress())),
      m_accountSets(*m_server, {m_options.programFolder}),
      m_data(*m_server, m_messages)
{
    // An empty backup folder option falls back to the default backup folder of the program files.
    m_server->setBackupFolder(m_options.backupFolder.isEmpty() ? m_accountSets.files().defaultBackupFolder()
                                                              : m_options.backupFolder);
}

bool Session::registerDataSource(const QString &name, const QString &database)
{
    const store::SessionContext &context = m_data.context;
    platform::DataSource source;
    source.name = name;
    source.database = database;
    // The engine's client library, and the server it reaches.
    const bool postgres = m_server->engine() == platform::Engine::Postgres;
    source.engine = postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    // The driver is the context's system folder plus the engine's library file. For example, a
    // system folder /opt/app with PostgreSQL gives /opt/app/libpq.so.5.
    source.driver = context.systemFolder + (postgres ? QStringLiteral("/libpq.so.5") : QStringLiteral("/libsqlite3.so.0"));
    // With PostgreSQL the source names the server's shown name; with SQLite it takes the server
    // name from the data module's context.
    source.server = postgres ? m_server->shownName() : context.serverName;
    // Without a system version value the source signs in with the system's own sign-in.
    source.trustedConnection = context.systemVersion.isEmpty();
    // The result is whatever the settings write reports; nothing is retried.
    return platform::registerDataSource(m_settings, source);
}

void prepareAccountSets(Session &session)
{
    accountsets::AccountSets &sets = session.accountSets();
    platform::MessageService &messages = session.messages();
    // A restore that was cut off may have left an account set's database set aside.
    QStringList putBack;
    // This runs on every start, even when the registry exists, so a set-aside database is put back
    // before anything else. The names put back are shown as a warning, and any failure is shown as
    // an error.
    const platform::Outcome recovered = sets.recoverInterruptedRestores(&putBack);
    if (!putBack.isEmpty())
        messages.show({accountsets::recoveredRestoreText(putBack), QStringLiteral("提示信息"), platform::MessageIcon::Warning});
    if (!recovered.ok())
        messages.show({recovered.error(), QStringLiteral("错误"), platform::MessageIcon::Error});
    // With a registry already in place there is nothing more to prepare.
    if (sets.registryExists())
        return;
    const accountsets::RegistryResult registry = sets.ensureRegistry();
    if (!registry.result.ok()) {
        messages.show({QStringLiteral("无法建立帐套登记数据库 system：") + registry.result.error(), QStringLiteral("错误"),
                       platform::MessageIcon::Error});
        return;
    }
    // Account sets that were registered again mean this is not a first run, so no demo set is
    // made.
    if (!registry.recovered.isEmpty()) {
        messages.show({accountsets::recoveredRegistryText(registry.recovered), QStringLiteral("提示信息"),
                       platform::MessageIcon::Warning});
        return;
    }
    const platform::Outcome demo = sets.create(QStringLiteral("001"), QStringLiteral("演示帐套"));
    // The demo set is filled only after it was created. When creation fails, the error is shown
    // and the fill is skipped.
    if (!demo.ok())
        messages.show({QStringLiteral("无法建立演示帐套：") + demo.error(), QStringLiteral("错误"), platform::MessageIcon::Error});
    else
        demo::fillDemoAccountSet(session.server(), messages, QStringLiteral("001"));
}

} // namespace shell
