/*
 * Runs the sign-in dialog and the change-of-user dialog. prepare registers the data source (at
 * sign-in only), connects, reopens the users dataset and fills the user lookup. run then shows the
 * window modally and closes the users dataset afterwards. confirm checks the typed name and
 * password against the located user row and lowers the session's shared attempts on each failure.
 * On success it writes the user into the data module's context. Refusals and successes are logged
 * through record, each in its own unit of work, and a password still stored in clear is replaced
 * by its digest.
 */
#include "SignInWindow.h"

#include "Session.h"

#include "platform/MessageService.h"
#include "platform/PasswordDigest.h"

#include "components/LookupBox.h"
#include "store/Columns.h"
#include "store/DatasetNames.h"
#include "store/OperationLog.h"
#include "store/UnitOfWork.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace store::columns;

namespace {
const QString &kUsers = store::datasets::kUsers;
}

SignInWindow::SignInWindow(Session &session, Mode mode, QWidget *parent)
    : QDialog(parent), m_session(session), m_mode(mode), m_user(new components::LookupBox(this)), m_password(new QLineEdit(this))
{
    setObjectName(mode == Mode::SignIn ? QStringLiteral("SignInDialog") : QStringLiteral("ChangeUserDialog"));
    setWindowTitle(QStringLiteral("系统登陆"));
    resize(320, 150);
    m_user->setProperty("caption", QStringLiteral("用 户"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setProperty("caption", QStringLiteral("密 码"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用 户"), m_user);
    form->addRow(QStringLiteral("密 码"), m_password);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Auto-default is off on both buttons so that Enter in the two boxes follows the returnPressed
    // connections below instead of pressing a button.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &SignInWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the user box moves on; Enter in the password box confirms.
    connect(m_user->lineEdit(), &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, this, &SignInWindow::confirm);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool SignInWindow::prepare()
{
    auto &data = m_session.data();
    if (m_mode == Mode::SignIn) {
        const auto &context = data.context;
        // Only the sign-in registers the source; the change of user uses the one already written.
        if (!m_session.registerDataSource(QStringLiteral("Kelsoft"), context.accountSetCode)) {
            m_session.messages().show({QStringLiteral("增加ODBC数据源失败"), QString()});
            return false;
        }
    }
    // The connection goes through the data source "Kelsoft", whatever it names.
    data.dataSourceName = QStringLiteral("zudururu1");
    const QString database = platform::readDataSource(m_session.settings(), QStringLiteral("Kelsoft")).database;
    // When the connection fails, run returns false without showing the window.
    if (!data.connectTo(database))
        return false;
    store::Dataset *users = data.dataset(kUsers);
    // Closing before opening rereads the users, so names added since an earlier showing are
    // offered.
    users->close();
    users->open();
    // The change of user keeps the count where the sign-in left it.
    if (m_mode == Mode::SignIn)
        m_session.attempts = 3;
    components::LookupSource names;
    names.dataset = users;
    names.column = kUserName;
    names.columns = {{kUserName, QStringLiteral("用户名称"), 0}};
    m_user->setSource(names);
    m_user->setText(QString());
    return true;
}

bool SignInWindow::run()
{
    if (!prepare())
        return false;
    exec();
    // The users dataset is closed whatever the outcome; the result is true only after confirm
    // accepted a user.
    m_session.data().dataset(kUsers)->close();
    return m_signedIn;
}

void SignInWindow::confirm()
{
    auto &messages = m_session.messages();
    store::Dataset *users = m_session.data().dataset(kUsers);
    // The count is checked before each name check. With 3 attempts, the fourth press after three
    // failures ends the window: the sign-in refuses entry, and the change of user keeps the
    // previous user.
    if (m_session.attempts <= 0) {
        if (m_mode == Mode::SignIn) {
            messages.inform(QStringLiteral("你无权进入系统，程序将停止运行！"));
            users->close();
            reject();
        } else {
            // The program goes on with the previous user; the window has nothing left to do.
            messages.inform(QStringLiteral("不能更换操作人员！"));
            reject();
        }
        return;
    }
    // A name that is not found costs an attempt and is logged under the name as typed.
    if (!users->locate(kUserName, m_user->text(), true)) {
        record({store::logaction::kSignInFailed, store::logobject::kUser, m_user->text(), QStringLiteral("用户名不存在")},
               m_user->text());
        messages.inform(QStringLiteral("请确认登录的用户名是否正确！"));
        --m_session.attempts;
        m_password->clear();
        m_user->setFocus();
        return;
    }
    // The check compares the stored value with the typed one and also tells whether the stored
    // value was still in clear.
    const platform::PasswordCheck password =
        platform::checkPassword(users->text(kPassword), m_password->text());
    if (!password.matches) {
        record({store::logaction::kSignInFailed, store::logobject::kUser, m_user->text(), QStringLiteral("密码错误")},
               m_user->text());
        messages.inform(QStringLiteral("请确认登录的密码是否正确！"));
        --m_session.attempts;
        m_password->clear();
        m_password->setFocus();
        return;
    }
    // The digest is written only once the typed password has matched.
    if (password.storedInClear)
        storeDigest(users->value(kUserId), m_password->text());
    auto &context = m_session.data().context;
    // The previous name is kept for the detail of the change-of-user log entry.
    const QString previous = context.userName;
    context.userName = users->text(kUserName);
    if (m_mode == Mode::SignIn)
        record({store::logaction::kSignIn, store::logobject::kUser, context.userName, {}});
    else
        record({store::logaction::kChangeUser, store::logobject::kUser, context.userName, QStringLiteral("原用户 %1").arg(previous)});
    // Only the sign-in sets the context's user id; the change of user leaves it and sends the new
    // id through userChanged.
    if (m_mode == Mode::SignIn)
        context.userId = users->value(kUserId).toInt();
    // The cancel-audit right follows the newly signed-in user in both modes.
    context.mayCancelAudit = users->value(kMayCancelAudit).toBool();
    m_user->setText(QString());
    m_password->clear();
    m_signedIn = true;
    if (m_mode == Mode::ChangeUser)
        emit userChanged(users->value(kUserId).toInt());
    accept();
}

void SignInWindow::record(const store::LogEntry &entry, const QString &user)
{
    // The user signs in (or is refused) either way; an entry that cannot be written is reported.
    auto &data = m_session.data();
    // A failed log write marks the work as failed before the commit, and a refused commit is
    // reported through the data module.
    store::UnitOfWork work(data.connection());
    if (const store::Outcome logged = store::writeLogEntry(data, entry, user); !logged)
        work.fail(logged);
    if (const store::Outcome committed = work.commit(); !committed)
        data.reportError(committed);
}

void SignInWindow::storeDigest(const QVariant &clientId, const QString &password)
{
    // A password still kept in clear is replaced by its digest now that it is known to be
    // right. The user signs in either way; a refused write is reported and tried again next time.
    auto &data = m_session.data();
    // The row is matched by the clientid of the located user row, and its clear password is
    // overwritten with the digest.
    if (const store::Outcome stored =
            data.exec(QStringLiteral("update clientright set password=? where clientid=?"),
                      {platform::digestPassword(password), clientId});
        !stored)
        data.reportError(stored);
}

} // namespace shell
