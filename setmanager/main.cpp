// setmanager: the account-set manager, on the same server and settings as the main program until
// its server page chooses another.

#include "Wizard.h"

#include "accountsets/AccountSets.h"
#include "platform/DatabaseServer.h"
#include "platform/DesktopMessages.h"
#include "platform/QtLanguage.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("setmanager"));
    app.setDesktopFileName(QStringLiteral("setmanager")); // the installed desktop entry, for its icon
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    const platform::QtChinese qtChinese; // Qt's own dialogs and the calendars in Chinese
    app.setQuitOnLastWindowClosed(false); // the wizard ends itself, also while it changes pages
    platform::DesktopMessages messages;
    platform::Settings settings;
    std::unique_ptr<platform::DatabaseServer> server = accountsets::openServer(settings.serverAddress());
    const QString folder = QCoreApplication::applicationDirPath();
    server->setBackupFolder(accountsets::ProgramFiles{folder}.defaultBackupFolder());
    setmanager::Manager manager(std::move(server), settings, messages, folder);
    QObject::connect(&manager, &setmanager::Manager::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    manager.start();
    return app.exec();
}
