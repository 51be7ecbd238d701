/*
 * Program runs start-up in a fixed order: it prepares the account sets, shows the optional splash,
 * asks for the account-set choice, runs sign-in, then creates the main window. Abandoning the
 * choice or the sign-in emits finished and returns false. Otherwise the main window's finished
 * signal is passed on as the program's own.
 */
#include "Program.h"

#include "AccountSetWindow.h"
#include "MainWindow.h"
#include "Session.h"
#include "SignInWindow.h"
#include "SplashWindow.h"

#include <QEventLoop>
#include <QTimer>

namespace shell {

Program::Program(Session &session, components::WindowCatalogue catalogue, QObject *parent)
    : QObject(parent), m_session(session), m_catalogue(std::move(catalogue))
{
}

Program::~Program() { delete m_main; }

void Program::showSplash()
{
    const int ms = m_session.options().splashMilliseconds;
    // A zero or negative duration skips the splash entirely.
    if (ms <= 0)
        return;
    SplashWindow splash;
    splash.show();
    // A local event loop keeps events flowing while the splash shows, for example for 2000 ms, and
    // the splash is destroyed on return.
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

bool Program::start()
{
    m_running = true;
    prepareAccountSets(m_session);
    showSplash();
    {
        AccountSetWindow choice(m_session);
        choice.exec();
        if (!choice.chosen()) {
            m_running = false;
            emit finished();
            return false;
        }
    }
    {
        SignInDialog signIn(m_session);
        if (!signIn.run()) {
            m_running = false;
            emit finished();
            return false;
        }
    }
    m_main = new MainWindow(m_session, m_catalogue);
    // The window deletes itself when it closes. m_main is a QPointer, so it then becomes null and
    // the destructor's delete does nothing.
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_main, &MainWindow::finished, this, [this] {
        m_running = false;
        emit finished();
    });
    m_main->showAsLeft();
    return true;
}

} // namespace shell
