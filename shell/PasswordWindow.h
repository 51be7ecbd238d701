#pragma once
// PasswordWindow "更改密码": the signed-in user changes his or her own password.

#include <QDialog>

class QLineEdit;

namespace shell {

class Session;

class PasswordWindow final : public QDialog {
    Q_OBJECT
public:
    explicit PasswordWindow(Session &session, QWidget *parent = nullptr);

private:
    void confirm();

    Session &m_session;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_confirmation;
};

} // namespace shell
