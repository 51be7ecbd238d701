/*
 * Builds and runs the account-set wizard. WizardData holds the AccountSets of whichever server is
 * current. Manager owns or borrows that server, creates the eight pages once, and switches which
 * one is on screen. Pages call moveTo to go on and end to stop. useSettingsServer replaces the
 * server and the AccountSets together, while m_running gates visiblePage and lets end run only
 * once.
 */
#include "Wizard.h"

#include "Pages.h"

#include "platform/Settings.h"

namespace setmanager {

WizardData::WizardData(platform::DatabaseServer &server, QString folder, QObject *parent)
    : QObject(parent),
      programFolder(folder),
      m_sets(std::make_unique<accountsets::AccountSets>(server, accountsets::ProgramFiles{std::move(folder)}))
{
}

void WizardData::useServer(platform::DatabaseServer &server)
{
    // The new AccountSets keeps the old one's program files, so only the server changes.
    m_sets = std::make_unique<accountsets::AccountSets>(server, m_sets->files());
}

Manager::Manager(std::unique_ptr<platform::DatabaseServer> server, platform::Settings &settings,
                 platform::MessageService &messages, QString programFolder, QObject *parent)
    : Manager(*server, settings, messages, std::move(programFolder), parent)
{
    // The delegating constructor has already used *server, so ownership is taken only afterwards;
    // m_server still points at the same object.
    m_ownServer = std::move(server);
}

Manager::Manager(platform::DatabaseServer &server, platform::Settings &settings, platform::MessageService &messages,
                 QString programFolder, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_messages(messages),
      m_server(&server),
      m_dm(std::make_unique<WizardData>(server, programFolder)),
      m_programFolder(std::move(programFolder))
{
    // In the order of the program's start; every page lives until the program ends.
    m_pages.resize(8);
    m_pages[int(Page::Task)] = new TaskPage(*this);
    m_pages[int(Page::Finish)] = new FinishPage(*this);
    m_pages[int(Page::Server)] = new ServerPage(*this);
    m_pages[int(Page::Create)] = new CreatePage(*this);
    m_pages[int(Page::Choice)] = new ChoicePage(*this);
    m_pages[int(Page::Backup)] = new BackupPage(*this);
    m_pages[int(Page::Delete)] = new DeletePage(*this);
    m_pages[int(Page::Restore)] = new RestorePage(*this);
}

Manager::~Manager()
{
    // A QPointer turns null for a page already deleted elsewhere, and deleting null does nothing.
    for (const QPointer<WizardPage> &page : std::as_const(m_pages))
        delete page.data();
}

void Manager::useSettingsServer()
{
    std::unique_ptr<platform::DatabaseServer> chosen = accountsets::openServer(m_settings.serverAddress());
    // The backup folder is read from the old server while it still exists.
    chosen->setBackupFolder(m_server->backupFolder());
    // The AccountSets move to the new server before m_ownServer is reassigned, because reassigning
    // destroys any server this Manager owned until now.
    m_dm->useServer(*chosen);
    m_ownServer = std::move(chosen);
    m_server = m_ownServer.get();
    emit serverChanged();
}

void Manager::start()
{
    m_running = true;
    WizardPage *first = m_pages[int(Page::Task)];
    first->showing();
    first->show();
    first->activateWindow();
}

WizardPage *Manager::visiblePage() const
{
    if (!m_running)
        return nullptr;
    for (const QPointer<WizardPage> &page : m_pages)
        if (page && page->isVisible())
            return page;
    return nullptr;
}

void Manager::moveTo(Page next)
{
    WizardPage *current = visiblePage();
    WizardPage *page = m_pages[int(next)];
    // showing runs before show, so the page fills itself before it appears; hiding the old page
    // last leaves no moment without a page on screen.
    page->showing();
    page->show();
    page->activateWindow();
    // Moving to the page already shown only refreshes it and never hides it.
    if (current && current != page)
        current->hide();
}

void Manager::end()
{
    // A second call returns here, so finished is emitted only once per run.
    if (!m_running)
        return;
    // Cleared first, so visiblePage answers nullptr from here on.
    m_running = false;
    for (const QPointer<WizardPage> &page : std::as_const(m_pages))
        if (page)
            page->hide();
    emit finished();
}

} // namespace setmanager
