#pragma once
// Everything one run of the main program shares: the settings store, the embedded server,
// the message service, the data module and the sign-in attempts counter. Created by the
// program's entry (or by the scenario runner, once per scenario file), never global.

#include "accountsets/AccountSets.h"
#include "platform/DatabaseServer.h"
#include "platform/PrintOutput.h"
#include "platform/Settings.h"
#include "store/DataModule.h"

#include <QString>

namespace platform {
class MessageService;
}

namespace shell {

struct SessionOptions {
    QString programFolder;  // the program's own folder (see accountsets::ProgramFiles)
    int splashMilliseconds = 1500;
    QString backupFolder;   // where backups go by default; empty: beside the program, else the user's
};

class Session final {
public:
    Session(platform::Settings settings, platform::MessageService &messages, SessionOptions options);
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    platform::Settings &settings() { return m_settings; }
    platform::DatabaseServer &server() { return *m_server; }
    accountsets::AccountSets &accountSets() { return m_accountSets; }
    platform::MessageService &messages() { return m_messages; }
    store::AccountSetData &data() { return m_data; }
    const SessionOptions &options() const { return m_options; }

    platform::PrintOutput &printOutput() { return m_print; }

    // Registers the data source NAME for DATABASE with this machine's values, as the sign-in
    // and the account-set choice do; false when the settings cannot be written.
    bool registerDataSource(const QString &name, const QString &database);

    // Remaining password attempts of this run: the sign-in sets it to 3, every failure lowers
    // it, and the change of user shares it without resetting it.
    int attempts = 3;

private:
    platform::Settings m_settings;
    platform::MessageService &m_messages;
    SessionOptions m_options;
    std::unique_ptr<platform::DatabaseServer> m_server;
    accountsets::AccountSets m_accountSets;
    store::AccountSetData m_data;
    platform::PrintOutput m_print;
};

// Before the account-set choice: on a first run (no registry and no account set yet) creates the
// demo account set "001"; when the registry is missing but account sets are still in the data
// folder, registers them again and tells the user. Failures are shown, never dropped.
void prepareAccountSets(Session &session);

} // namespace shell
