#pragma once
// The account-set manager: a wizard of pages, one shown at a time, that creates the registry when
// missing and creates, deletes, backs up and restores account sets on the server the main program
// uses, or on the one chosen on its server page. WizardData holds the wizard's state for the whole run;
// Manager holds the server, creates the pages, moves between them and ends the program.

#include "accountsets/AccountSets.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <memory>

namespace platform {
class MessageService;
class Settings;
} // namespace platform

namespace setmanager {

class WizardPage;

// The wizard's data module: the chosen task and account set, the system version value and the
// program folder, and the account sets of the server.
class WizardData final : public QObject {
    Q_OBJECT
public:
    enum class Task { None, Create, Delete, Backup, Restore };

    WizardData(platform::DatabaseServer &server, QString programFolder, QObject *parent = nullptr);

    accountsets::AccountSets &accountSets() { return *m_sets; }
    // Works on the account sets of SERVER from now on.
    void useServer(platform::DatabaseServer &server);

    Task task = Task::None;
    QString chosenCode;
    QString chosenName;
    QString systemVersion;
    QString programFolder;

private:
    std::unique_ptr<accountsets::AccountSets> m_sets;
};

class Manager final : public QObject {
    Q_OBJECT
public:
    // Starts on SERVER, which the Manager owns.
    Manager(std::unique_ptr<platform::DatabaseServer> server, platform::Settings &settings,
            platform::MessageService &messages, QString programFolder, QObject *parent = nullptr);
    // Starts on SERVER, which the caller keeps for longer than the Manager (the scenario runner
    // shares its session's server).
    Manager(platform::DatabaseServer &server, platform::Settings &settings, platform::MessageService &messages,
            QString programFolder, QObject *parent = nullptr);
    ~Manager() override;

    // Shows the task page.
    void start();
    bool running() const { return m_running; }
    // The page shown now; nullptr once the program has ended.
    WizardPage *visiblePage() const;

    WizardData &dm() { return *m_dm; }
    // The server the wizard works on now.
    platform::DatabaseServer &server() { return *m_server; }
    // Works from now on on the server the settings name (the server page has just written the
    // user's choice there), with the same backup folder.
    void useSettingsServer();
    platform::MessageService &messages() { return m_messages; }
    platform::Settings &settings() { return m_settings; }

    enum class Page { Task, Server, Create, Finish, Choice, Backup, Delete, Restore };
    // Moving on shows the next page first, then hides the current one.
    void moveTo(Page next);
    // Ends the program: every page closes.
    void end();

signals:
    void finished();
    // The wizard works on another server: what holds the account sets of the old one takes
    // those of the new one.
    void serverChanged();

private:
    platform::Settings &m_settings;
    platform::MessageService &m_messages;
    std::unique_ptr<platform::DatabaseServer> m_ownServer; // empty while on the caller's server
    platform::DatabaseServer *m_server;
    std::unique_ptr<WizardData> m_dm; // goes before the server its account sets work on
    QVector<QPointer<WizardPage>> m_pages; // by Page
    QString m_programFolder;
    bool m_running = false;
};

} // namespace setmanager
