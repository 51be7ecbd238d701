/*
 * Builds a signed-in session in a temporary folder for window tests; the caller must check for
 * nullptr before using it.
 */
#include "SignedInSession.h"

#include <gtest/gtest.h>

namespace testsupport {

std::unique_ptr<shell::Session> signedInSession(const QTemporaryDir &folder, platform::MessageService &messages)
{
    platform::Settings settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.setDataFolder(folder.filePath(QStringLiteral("data")));
    // The settings, data and backup folders all live under FOLDER, so each test gets its own data.
    auto session = std::make_unique<shell::Session>(settings, messages, shell::SessionOptions{QStringLiteral(TB_BIN_DIR), 0, folder.filePath(QStringLiteral("backup"))});
    const platform::Outcome made = session->accountSets().create(QStringLiteral("ABC"), QStringLiteral("甲"));
    if (!made.ok()) {
        ADD_FAILURE() << "cannot make the account set: " << made.error().toStdString();
        return nullptr;
    }
    if (!session->data().connectTo(QStringLiteral("ABC"))) {
        ADD_FAILURE() << "cannot connect to the account set";
        return nullptr;
    }
    // Sign-in is simulated by setting the data module's context directly, only after the
    // connection has succeeded.
    store::SessionContext &context = session->data().context;
    context.userName = QStringLiteral("admin");
    context.userId = 1;
    context.mayCancelAudit = true;
    return session;
}

} // namespace testsupport
