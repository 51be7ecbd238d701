#pragma once
// The main program from its start to an open main window: splash, account-set choice,
// sign-in, then the main window until it closes.

#include "MainWindow.h"
#include "components/WindowCatalogue.h"

#include <QObject>
#include <QPointer>

namespace shell {

class Session;

class Program final : public QObject {
    Q_OBJECT
public:
    Program(Session &session, components::WindowCatalogue catalogue, QObject *parent = nullptr);
    ~Program() override;

    // Runs the start-up steps; false when the program ended during them (choice or sign-in
    // abandoned). On true the main window is open.
    bool start();
    bool running() const { return m_running; }
    MainWindow *mainWindow() const { return m_main; }

signals:
    void finished();

private:
    void showSplash();

    Session &m_session;
    components::WindowCatalogue m_catalogue;
    QPointer<MainWindow> m_main;
    bool m_running = false;
};

} // namespace shell
