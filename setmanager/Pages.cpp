/*
 * Runs the account-set wizard's pages. The task page records what to do, and the server page
 * stores the server, puts back sets left by cut-off restores and branches. A create goes to the
 * create and finish pages; delete, backup and restore go through the choice page to their own
 * page. Pages share the task and the chosen code and name through dm(), and change page only
 * through manager().moveTo. Long server steps run inside a Busy scope, so the progress text and
 * wait cursor end before any message appears.
 */
#include "Pages.h"

#include "Wizard.h"

#include "platform/DatabaseServer.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>

namespace setmanager {

namespace {

const QString kInfo = QStringLiteral("信息提示");

// Plain notices all carry the kInfo title and pass no icon of their own.
void inform(Manager &manager, const QString &text) { manager.messages().show({text, kInfo}); }

// A refusal of the server, in its own words.
void serverError(Manager &manager, const QString &text)
{
    manager.messages().show({text, QStringLiteral("错误"), platform::MessageIcon::Error});
}

// The busy cursor while a step that may take a while runs; it goes again on every way out.
class WaitCursor final {
public:
    // Qt keeps override cursors on a stack, so each construction is paired with exactly one
    // restore; copying is deleted to keep that pairing one to one.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The busy cursor and a progress text while a long step runs; both go again on every way out.
class Busy final {
public:
    // repaint draws the label at once, because the step that follows runs inside the same call and
    // the event loop does not run until it returns.
    explicit Busy(QLabel *progress) : m_progress(progress)
    {
        m_progress->show();
        m_progress->repaint();
    }
    ~Busy() { m_progress->hide(); }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    // The destructor body hides the label first; this member then restores the cursor.
    WaitCursor m_cursor;
    QLabel *m_progress;
};

// Made hidden, so the label takes no room in the layout until a Busy shows it.
QLabel *progressText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->hide();
    return label;
}

// A code as the create page takes it: a letter (turned to upper case), further letters, then
// digits.
class CodeValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // "ab12" becomes "Ab12" and matches; "a1b" fails, since no letter may follow a digit. The
        // empty text is Acceptable, so the box can be cleared.
        static const QRegularExpression shape(QStringLiteral("^([A-Za-z]+[0-9]*)?$"));
        if (!input.isEmpty())
            input[0] = input[0].toUpper();
        return shape.match(input).hasMatch() ? Acceptable : Invalid;
    }
};

// Reads a server named "host" or "host:port" (5432 when no port is given) into ADDRESS; false
// when there is no host or the port is no port number.
bool readServerName(const QString &name, platform::ServerAddress &address)
{
    // "db1:6543" gives host "db1" and port 6543; "db1" has no colon (-1), so the whole name is the
    // host and the port stays 5432.
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    address.host = name.left(colon).trimmed(); // left(-1): the whole name
    address.port = 5432;
    bool number = true;
    if (colon >= 0)
        address.port = name.mid(colon + 1).trimmed().toInt(&number);
    // "db1:0" and "db1:70000" parse as numbers but fail the range check.
    return !address.host.isEmpty() && number && address.port > 0 && address.port <= 65535;
}

// Whether HOST names a machine that can be found; the folder of a Unix socket (it starts with
// "/") has no name to look up.
bool hostFound(const QString &host)
{
    // A socket folder passes unchecked; checkServer alone then decides whether it can be reached.
    if (host.startsWith(QLatin1Char('/')))
        return true;
    // fromName blocks until the lookup ends, which is why the caller holds a WaitCursor around it.
    const QHostInfo info = QHostInfo::fromName(host);
    return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
}

} // namespace

// ---- task page ----

TaskPage::TaskPage(Manager &manager)
    : WizardPage(manager, {"TaskPage", QStringLiteral("帐套管理"), QStringLiteral("上一步(&B)"), false,
                           QStringLiteral("下一步（&N）")})
{
    // The order of the captions must match the tasks array in next(): create, delete, backup,
    // restore.
    for (const char *caption : {"创 建 数 据 帐 套", "删 除 数 据 帐 套", "备 份 数 据 帐 套", "恢 复 数 据 帐 套"}) {
        auto *radio = new QRadioButton(QString::fromUtf8(caption), this);
        m_tasks << radio;
        body()->addWidget(radio);
    }
    // Create starts checked; the buttons share a parent and exclude each other, so next() always
    // finds exactly one checked.
    m_tasks.front()->setChecked(true);
    body()->addStretch();
}

// Read again each time the page shows, so later pages see the current settings value.
void TaskPage::showing() { dm().systemVersion = manager().settings().systemVersion(); }

void TaskPage::next()
{
    static const WizardData::Task tasks[] = {WizardData::Task::Create, WizardData::Task::Delete, WizardData::Task::Backup, WizardData::Task::Restore};
    // Button i selects tasks[i]; only one button is checked, so only one assignment happens.
    for (int i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i]->isChecked())
            dm().task = tasks[i];
    manager().moveTo(Manager::Page::Server);
}

// ---- server page ----

ServerPage::ServerPage(Manager &manager)
    : WizardPage(manager, {"ServerPage", QStringLiteral("帐套管理"), QStringLiteral("上一步（&B）"), true,
                           QStringLiteral("下一步（&N）")}),
      m_network(new QRadioButton(QStringLiteral("网络"), this)),
      m_local(new QRadioButton(QStringLiteral("单机"), this)),
      m_nameLabel(new QLabel(QStringLiteral("服务器名:"), this)),
      m_name(new QComboBox(this)),
      m_progress(progressText(QStringLiteral("正在创建相应的数据，请稍侯......"), this))
{
    auto *group = new QGroupBox(QStringLiteral("请选择登陆数据库服务器的信息"), this);
    auto *choices = new QHBoxLayout(group);
    choices->addWidget(m_network);
    choices->addWidget(m_local);
    // With no choice checked, next() keeps the server the wizard started on.
    auto *exclusive = new QButtonGroup(this); // neither is chosen at first
    exclusive->addButton(m_network);
    exclusive->addButton(m_local);
    m_name->setEditable(true);
    m_nameLabel->setBuddy(m_name);
    auto *row = new QHBoxLayout;
    row->addWidget(m_nameLabel);
    row->addWidget(m_name, 1);
    body()->addWidget(group);
    body()->addLayout(row);
    body()->addWidget(m_progress);
    body()->addStretch();
    connect(m_local, &QRadioButton::clicked, this, &ServerPage::chooseLocal);
    connect(m_network, &QRadioButton::clicked, this, &ServerPage::chooseNetwork);
}

void ServerPage::showing() { dm().programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

void ServerPage::chooseLocal()
{
    m_nameLabel->setText(QStringLiteral("计算机名："));
    // In local mode the name comes from the machine and cannot be typed; an empty computer name
    // leaves the previous text.
    m_name->setEnabled(false);
    const QString computer = platform::computerName();
    if (!computer.isEmpty())
        m_name->setEditText(computer);
}

void ServerPage::chooseNetwork()
{
    m_nameLabel->setText(QStringLiteral("服务器名："));
    m_name->setEnabled(true);
    // Cleared so the user types a server; next() catches a blank name.
    m_name->setEditText(QString());
    m_name->setFocus();
}

void ServerPage::back()
{
    // Resetting the task is harmless: TaskPage::next sets it again before this page's next() can
    // run.
    dm().task = WizardData::Task::None;
    manager().moveTo(Manager::Page::Task);
}

std::optional<platform::ServerAddress> ServerPage::networkServer(const QString &name)
{
    // The role and the prefix of the server's databases stay as the settings hold them (an
    // empty role: the user's own name); the password is never asked for: the client library
    // takes it from ~/.pgpass or PGPASSWORD.
    platform::ServerAddress address = manager().settings().serverAddress();
    // The engine is forced to PostgreSQL, whatever the stored settings say.
    address.engine = platform::Engine::Postgres;
    bool found = false;
    platform::Outcome reached;
    {
        // The inner scope ends the wait cursor before either message box appears.
        WaitCursor wait;
        // A malformed name skips the lookup, and an unknown host skips checkServer; reached is
        // read only when found is true.
        found = readServerName(name, address) && hostFound(address.host);
        if (found)
            reached = platform::checkServer(address);
    }
    // A bad name and an unknown host give the same message.
    if (!found) {
        inform(manager(), QStringLiteral("服务器连接失败！可能是所输入的服务器名有误，请重新输入。"));
        return std::nullopt;
    }
    if (!reached.ok()) {
        inform(manager(), QStringLiteral("服务器连接失败！请检查数据库连接!"));
        return std::nullopt;
    }
    return address;
}

bool ServerPage::keepServer(const platform::ServerAddress &address)
{
    platform::Settings &settings = manager().settings();
    // On a failed write useSettingsServer is never reached, so the wizard keeps its previous
    // server.
    if (!settings.setServerAddress(address)) {
        manager().messages().show({QStringLiteral("无法保存服务器的设置：%1").arg(settings.filePath()), kInfo,
                                   platform::MessageIcon::Error});
        return false;
    }
    // Only after the settings are written does the wizard switch to the server they now hold.
    manager().useSettingsServer();
    return true;
}

void ServerPage::next()
{
    const QString name = m_name->currentText().trimmed();
    if (name.isEmpty()) {
        // The wording follows the radio state; with neither chosen it speaks of the computer name.
        inform(manager(), m_network->isChecked() ? QStringLiteral("服务器名不能为空！") : QStringLiteral("计算机名不能为空！"));
        // The box is disabled in local mode, so it is focused only when the user can type in it.
        if (m_name->isEnabled())
            m_name->setFocus();
        return;
    }
    // With neither choice made the wizard stays on the server it started on.
    if (m_network->isChecked()) {
        const std::optional<platform::ServerAddress> server = networkServer(name);
        if (!server || !keepServer(*server))
            return;
    } else if (m_local->isChecked() && !keepServer(platform::ServerAddress{})) {
        return;
    }
    // A restore that was cut off may have left an account set's database set aside.
    QStringList putBack;
    platform::Outcome recovered;
    {
        Busy busy(m_progress);
        // Runs on the chosen server before any task branch. putBack is reported even when the
        // outcome then fails, so partial recovery is not hidden.
        recovered = dm().accountSets().recoverInterruptedRestores(&putBack);
    }
    if (!putBack.isEmpty())
        inform(manager(), accountsets::recoveredRestoreText(putBack));
    if (!recovered.ok())
        serverError(manager(), recovered.error());
    // None here means back() reset the task. Delete, backup and restore all go to the choice page
    // first.
    switch (dm().task) {
    case WizardData::Task::None:
        return;
    case WizardData::Task::Create: {
        accountsets::RegistryResult registry;
        {
            Busy busy(m_progress);
            // Makes sure the registry exists before the create page checks codes against it.
            registry = dm().accountSets().ensureRegistry();
        }
        if (!registry.result.ok()) {
            serverError(manager(), registry.result.error());
            return;
        }
        if (!registry.recovered.isEmpty())
            inform(manager(), accountsets::recoveredRegistryText(registry.recovered));
        manager().moveTo(Manager::Page::Create);
        return;
    }
    default:
        manager().moveTo(Manager::Page::Choice);
    }
}

// ---- the list of account sets ----

AccountSetList::AccountSetList(QWidget *parent)
    : QObject(parent), m_view(new QTableView(parent)), m_model(new QStandardItemModel(0, 3, this))
{
    m_model->setHorizontalHeaderLabels({QStringLiteral("帐套编码"), QStringLiteral("帐套名称"), QStringLiteral("创建日期")});
    m_view->setModel(m_model);
    m_view->setProperty("grid", true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->hide();
}

platform::Outcome AccountSetList::reload(accountsets::AccountSets &sets)
{
    const platform::Fetched<QVector<accountsets::AccountSet>> rows = sets.list();
    // The old rows go first, so a reload never duplicates them.
    m_model->removeRows(0, m_model->rowCount());
    for (const accountsets::AccountSet &set : rows.value())
        m_model->appendRow({new QStandardItem(set.code), new QStandardItem(set.name), new QStandardItem(set.beginDate)});
    // Selecting row 0 gives current() a row to read right after a reload.
    if (m_model->rowCount() > 0)
        m_view->selectRow(0);
    return rows.outcome();
}

QPair<QString, QString> AccountSetList::current() const
{
    // With no current index row 0 is read. An empty model gives two empty texts, which
    // ChoicePage::next stores as they come.
    const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    if (row >= m_model->rowCount())
        return {};
    return {m_model->item(row, 0)->text(), m_model->item(row, 1)->text()};
}

// ---- create page ----

CreatePage::CreatePage(Manager &manager)
    : WizardPage(manager, {"CreatePage", QStringLiteral("帐套管理"), QString(), true, QStringLiteral("下一步（&N）")}),
      m_code(new QLineEdit(this)),
      m_name(new QLineEdit(this)),
      m_progress(progressText(QStringLiteral("数据库正在创建之中,请稍侯......"), this))
{
    auto *group = new QGroupBox(QStringLiteral("输入新建帐套的基本信息"), this);
    auto *form = new QFormLayout(group);
    form->addRow(new QLabel(QStringLiteral("编码由3-10位字符组成"), group));
    auto *codeLabel = new QLabel(QStringLiteral("帐套编码"), group);
    auto *nameLabel = new QLabel(QStringLiteral("帐套名称"), group);
    codeLabel->setBuddy(m_code);
    nameLabel->setBuddy(m_name);
    form->addRow(codeLabel, m_code);
    form->addRow(nameLabel, m_name);
    // The width of the registry's columns: the code names the database as typed, never cut.
    m_code->setMaxLength(10);
    m_code->setValidator(new CodeValidator(m_code));
    m_name->setMaxLength(10);
    body()->addWidget(group);
    body()->addWidget(m_progress);
    body()->addStretch();
    // editingFinished fires on Return or on leaving the box, so a duplicate is refused before
    // next() runs.
    connect(m_code, &QLineEdit::editingFinished, this, &CreatePage::checkUnique);
    // The filter lets checkLength run when focus reaches the name box.
    m_name->installEventFilter(this);
}

void CreatePage::showing() { m_code->setFocus(); }

bool CreatePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::FocusIn)
        checkLength();
    // The event always goes on to the base filter; none is swallowed.
    return WizardPage::eventFilter(watched, event);
}

void CreatePage::refuseCode(const QString &text)
{
    inform(manager(), text);
    m_code->clear();
    m_code->setFocus();
}

void CreatePage::checkUnique()
{
    const QString code = m_code->text().trimmed();
    // After a create the new code is itself registered, so a check on leaving the box would
    // wrongly refuse it; m_created stops that.
    if (code.isEmpty() || m_created)
        return;
    // A lookup that fails refuses nothing; the check in next() decides.
    if (const platform::Fetched<bool> registered = dm().accountSets().isRegistered(code); registered && registered.value())
        refuseCode(QStringLiteral("帐套编码不能重复！"));
}

void CreatePage::checkLength()
{
    // An empty code, or one of 1 or 2 characters such as "AB", is cleared when focus reaches the
    // name box.
    if (!m_created && m_code->text().trimmed().size() < 3)
        refuseCode(QStringLiteral("帐套编码由3-10位字母和数字组成！"));
}

void CreatePage::next()
{
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        inform(manager(), QStringLiteral("帐套编码不能为空！"));
        return;
    }
    if (m_name->text().isEmpty()) {
        inform(manager(), QStringLiteral("帐套名称不能为空！"));
        return;
    }
    // isValidCode is the final rule; the validator only shapes what is typed.
    if (!accountsets::AccountSets::isValidCode(code)) {
        refuseCode(QStringLiteral("帐套编码由3-10位字母和数字组成！"));
        return;
    }
    // Checked again here: another program may have registered the code since the box was left.
    if (const platform::Fetched<bool> registered = dm().accountSets().isRegistered(code); registered && registered.value()) {
        refuseCode(QStringLiteral("帐套编码不能重复！"));
        return;
    }
    platform::Outcome made;
    {
        Busy busy(m_progress);
        made = dm().accountSets().create(code, m_name->text());
    }
    if (!made.ok()) {
        serverError(manager(), made.error());
        return;
    }
    // Set before leaving, so focus changes during the move start no further checks.
    m_created = true;
    manager().moveTo(Manager::Page::Finish);
}

// ---- finish page ----

FinishPage::FinishPage(Manager &manager)
    : WizardPage(manager, {"FinishPage", QStringLiteral("帐套管理"), QString(), true, QStringLiteral("下一步（&N）"),
                           QStringLiteral("完成")})
{
    auto *group = new QGroupBox(QStringLiteral("选择帐套"), this);
    auto *layout = new QVBoxLayout(group);
    m_list = new AccountSetList(group);
    layout->addWidget(m_list->view());
    body()->addWidget(group);
    // The list is only shown; Next stays off, so this page cannot be left by it.
    nextButton()->setEnabled(false);
}

void FinishPage::showing()
{
    if (const platform::Outcome listed = m_list->reload(dm().accountSets()); !listed)
        serverError(manager(), listed.error());
}

// ---- choice page ----

ChoicePage::ChoicePage(Manager &manager)
    : WizardPage(manager, {"ChoicePage", QStringLiteral("选择帐套"), QString(), true, QStringLiteral("下一步(&N)")})
{
    m_list = new AccountSetList(this);
    body()->addWidget(m_list->view());
    nextButton()->setDefault(true);
    // Double-clicking a row does the same as pressing Next.
    connect(m_list->view(), &QTableView::doubleClicked, this, [this] { next(); });
}

void ChoicePage::showing()
{
    if (const platform::Outcome listed = m_list->reload(dm().accountSets()); !listed)
        serverError(manager(), listed.error());
}

void ChoicePage::next()
{
    const auto [code, name] = m_list->current();
    dm().chosenCode = code;
    dm().chosenName = name;
    switch (dm().task) {
    case WizardData::Task::Backup:
        manager().moveTo(Manager::Page::Backup);
        break;
    case WizardData::Task::Restore:
        manager().moveTo(Manager::Page::Restore);
        break;
    case WizardData::Task::Delete:
        manager().moveTo(Manager::Page::Delete);
        break;
    // Create and None never reach this page, so nothing moves.
    default:
        break;
    }
}

// ---- backup and restore pages ----

BackupRestorePage::BackupRestorePage(Manager &manager, const PageShape &shape, accountsets::BackupRestoreForm::Task task,
                                     const QString &nameLabel, const QString &fileLabel)
    : WizardPage(manager, shape), m_task(task), m_nameLabel(nameLabel), m_fileLabel(fileLabel)
{
    makeForm();
    body()->addStretch();
    // Connected after the first makeForm, so m_form is never null when showing() or next() runs.
    connect(&manager, &Manager::serverChanged, this, &BackupRestorePage::makeForm);
}

void BackupRestorePage::makeForm()
{
    auto *form = new accountsets::BackupRestoreForm(m_task, m_nameLabel, m_fileLabel, dm().accountSets(),
                                                    manager().messages(), this);
    if (m_form) {
        // replaceWidget returns the layout item that held the old form; the item is deleted first,
        // then the old form itself.
        delete body()->replaceWidget(m_form, form);
        delete m_form;
    } else {
        body()->addWidget(form);
    }
    m_form = form;
}

void BackupRestorePage::showing() { m_form->setAccountSet(dm().chosenCode, dm().chosenName); }

void BackupRestorePage::next()
{
    // Only an outcome other than Unchanged ends the task; otherwise the page stays for another
    // try.
    if (m_form->perform() != accountsets::BackupRestoreForm::Outcome::Unchanged)
        finishTask();
}

BackupPage::BackupPage(Manager &manager)
    : BackupRestorePage(manager, {"BackupPage", QStringLiteral("数据备份"), QString(), true, QStringLiteral("下一步(&N)")},
                        accountsets::BackupRestoreForm::Task::Backup, QStringLiteral("系统数据库名称"),
                        QStringLiteral("备份数据库名称"))
{
}

RestorePage::RestorePage(Manager &manager)
    : BackupRestorePage(manager, {"RestorePage", QStringLiteral("数据恢复"), QString(), true, QStringLiteral("下一步(&N)")},
                        accountsets::BackupRestoreForm::Task::Restore, QStringLiteral("系统数据库"),
                        QStringLiteral("备份数据库"))
{
}

// ---- delete page ----

DeletePage::DeletePage(Manager &manager)
    : WizardPage(manager, {"DeletePage", QStringLiteral("删除帐套"), QString(), true, QStringLiteral("下一步(&N)")}),
      m_name(new QLineEdit(this))
{
    m_name->setReadOnly(true);
    auto *label = new QLabel(QStringLiteral("帐套名称"), this);
    label->setBuddy(m_name);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_name, 1);
    body()->addLayout(row);
    body()->addStretch();
}

void DeletePage::showing() { m_name->setText(dm().chosenName); }

void DeletePage::next()
{
    const auto answer = manager().messages().show({QStringLiteral("该操作将删除现有数据库，确认删除吗？"), QStringLiteral("警告"),
                                                   platform::MessageIcon::Warning, platform::MessageButtons::YesNo});
    // A No answer deletes nothing but still ends the task below.
    if (answer == platform::MessageAnswer::Yes) {
        // The registry row and the database go together, or neither does.
        const platform::Outcome removed = dm().accountSets().remove(dm().chosenCode);
        if (!removed.ok()) {
            serverError(manager(), removed.error());
            return;
        }
        inform(manager(), QStringLiteral("数据库删除成功！"));
    }
    finishTask();
}

} // namespace setmanager
