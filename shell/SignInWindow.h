#pragma once
// The sign-in window SignInDialog "系统登陆", and the change-of-user window ChangeUserDialog that looks like
// it: a user box offering the names of `clientright`, a password box, and the attempts counter
// the session keeps for the whole run.

#include <QDialog>
#include <QVariant>

#include "store/OperationLog.h"

class QLineEdit;

namespace components {
class LookupBox;
}

namespace shell {

class Session;

class SignInWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { SignIn, ChangeUser };

    SignInWindow(Session &session, Mode mode, QWidget *parent = nullptr);

    bool signedIn() const { return m_signedIn; }

    // Shows the window modally after its showing steps; the result says whether a user signed in.
    bool run();

signals:
    // A new user signed in through the change of user.
    void userChanged(int clientId);

private:
    bool prepare();
    void confirm();
    void storeDigest(const QVariant &clientId, const QString &password);
    // Writes the log entry of a sign-in, a refused one (for USER, the name typed) or a change of user.
    void record(const store::LogEntry &entry, const QString &user = {});

    Session &m_session;
    Mode m_mode;
    components::LookupBox *m_user; // the user names, with a search dialog
    QLineEdit *m_password;
    bool m_signedIn = false;
};

// SignInDialog: the sign-in at start-up.
class SignInDialog final : public SignInWindow {
    Q_OBJECT
public:
    explicit SignInDialog(Session &session, QWidget *parent = nullptr) : SignInWindow(session, Mode::SignIn, parent) {}
};

// ChangeUserDialog: the change of user from the main window.
class ChangeUserDialog final : public SignInWindow {
    Q_OBJECT
public:
    explicit ChangeUserDialog(Session &session, QWidget *parent = nullptr) : SignInWindow(session, Mode::ChangeUser, parent) {}
};

} // namespace shell
