/*
 * Gives the signed-in user a dialog with three masked boxes for the old, new and confirming
 * password; confirm() checks the new password's length and that it matches the confirmation, then
 * has masterdata::changePassword check the old password and store the new one. A failed call is
 * reported through the data module, and a wrong old password gets a message. In both cases the
 * dialog stays open. Only a successful change accepts it.
 */
#include "PasswordWindow.h"

#include "Session.h"

#include "masterdata/core/UserBook.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

PasswordWindow::PasswordWindow(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_old(new QLineEdit(this)), m_new(new QLineEdit(this)),
      m_confirmation(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PasswordWindow"));
    setWindowTitle(QStringLiteral("更改密码"));
    auto *form = new QFormLayout;
    const struct {
        QLineEdit *edit;
        const char *caption;
    } boxes[] = {{m_old, "原密码"}, {m_new, "新密 码"}, {m_confirmation, "确认密码"}};
    for (const auto &b : boxes) {
        b.edit->setEchoMode(QLineEdit::Password);
        b.edit->setProperty("caption", QString::fromUtf8(b.caption));
        form->addRow(QString::fromUtf8(b.caption), b.edit);
    }
    auto *buttons = new QDialogButtonBox(this);
    connect(buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole), &QPushButton::clicked, this,
            &PasswordWindow::confirm);
    connect(buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void PasswordWindow::confirm()
{
    auto &messages = m_session.messages();
    auto &data = m_session.data();
    // Every value is trimmed, so leading and trailing spaces never count as part of a password or
    // the user name.
    const QString user = data.context.userName.trimmed();
    const QString oldPassword = m_old->text().trimmed();
    const QString newPassword = m_new->text().trimmed();
    const QString confirmation = m_confirmation->text().trimmed();
    // Length counts characters after trimming, so "  ab  " has 2 and is refused, while 20
    // characters pass.
    const auto lengthOk = [](const QString &p) { return p.size() >= 3 && p.size() <= 20; };
    // Lengths are checked before the two entries are compared, so a too-short confirmation gets
    // the length message, not the mismatch message.
    if (!lengthOk(newPassword) || !lengthOk(confirmation)) {
        messages.inform(QStringLiteral("密码由3--20个字符组成！！"));
        return;
    }
    if (newPassword != confirmation) {
        messages.inform(QStringLiteral("确认密码不相同，请确认！！"));
        return;
    }
    // The old password is checked as the sign-in checks it, exactly and with case (a stored
    // digest cannot be compared by the server).
    const store::Fetched<masterdata::PasswordChange> changed = masterdata::changePassword(data, user, oldPassword, newPassword);
    // A call that fetched nothing leaves the password unchanged and the dialog open.
    if (!changed) {
        data.reportError(changed.outcome());
        return;
    }
    // A wrong old password keeps the dialog open so the user can try again.
    if (changed.value() == masterdata::PasswordChange::WrongPassword) {
        messages.inform(QStringLiteral("原密码错误，你不能修改") + user + QStringLiteral("用户的密码！"));
        return;
    }
    messages.inform(QStringLiteral("密码修改成功！"));
    accept();
}

} // namespace shell
