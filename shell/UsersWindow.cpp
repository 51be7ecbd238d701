/*
 * Shows the users of the account set in a grid, beside tabs for the current user's details and
 * menu rights. It carries out the workbench's add, modify, delete, save and cancel commands
 * through run. The window opens its own datasets at construction and closes them all in closing.
 * The navigator follows the users dataset except while a user row is edited. Saving a user writes
 * the user row, its copied rights rows and the log entry in one unit of work. Deleting likewise
 * removes the rights rows, the user row and writes the log entry together. The toolbar switches
 * between the users, rights and editing sets as the page and the editing change.
 */
#include "UsersWindow.h"

#include "masterdata/core/UserBook.h"

#include "components/DataGrid.h"
#include "components/RecordForm.h"
#include "components/Workbench.h"
#include "platform/MessageService.h"
#include "platform/PasswordDigest.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/DatasetNames.h"
#include "store/OperationLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

using components::Command;
using components::ToolbarState;
using namespace store::columns;

namespace {
// This is the index of the details tab in m_pages; the rights tab is added after it at 1.
const int kUserPage = 0;
// The datasets the window keeps open while it is shown.
const QString *const kOpened[] = {&store::datasets::kUsers, &store::datasets::kDepartmentPickList, &store::datasets::kMenuEntries,
                                  &store::datasets::kUserRights};

// The toolbar in each state of the window: the users are added, changed and deleted, the rights
// of one only changed.
namespace states {
constexpr ToolbarState kUsers{{Command::Add, Command::Modify, Command::Delete}};
constexpr ToolbarState kRights{{Command::Modify}};
constexpr ToolbarState kEditing{{Command::Save, Command::Cancel}};
// This set is empty: no command is offered once the window is closing.
constexpr ToolbarState kClosed{};
} // namespace states
} // namespace

UsersWindow::UsersWindow(components::Workbench &workbench, QWidget *parent)
    : ChildWindow(QStringLiteral("UsersWindow"), workbench, parent), m_datasets(workbench.data())
{
    setWindowTitle(QStringLiteral("人员权限"));
    m_users = m_datasets.dataset(store::datasets::kUsers);
    m_rights = m_datasets.dataset(store::datasets::kUserRights);
    // Every dataset in kOpened is opened before the grids and the form are bound to them.
    for (const QString *name : kOpened)
        m_datasets.dataset(*name)->open();

    m_userList = new components::DataGrid(m_users, this);
    m_userList->setColumns({{kUserCode, QStringLiteral("用户编码"), 90},
                            {kUserName, QStringLiteral("用户名称"), 140}});

    m_form = new components::RecordForm(m_users, this);
    m_form->addRow(kUserCode, QStringLiteral("用户编码"));
    m_form->addRow(kUserName, QStringLiteral("用户名称"));
    m_form->addRow(kPassword, QStringLiteral("密码"), components::EditorKind::Password);
    m_form->addRow(kMayCancelAudit, QStringLiteral("取消审核标志"), components::EditorKind::CheckBox);
    // The form stays read-only until add or modify; save and cancel make it read-only again.
    m_form->setEditable(false);

    m_rightsList = new components::DataGrid(m_rights, this);
    m_rightsList->setColumns({{kMenuName, QStringLiteral("菜单名称"), 160},
                              {kRight, QStringLiteral("权限"), 60}});
    m_rightsList->setColumnReadOnly(kMenuName, true);
    // The rights grid stays read-only until modify on the rights page. Even then the menu name
    // column stays read-only, so only the right can change.
    m_rightsList->setReadOnly(true);

    m_pages = new QTabWidget(this);
    m_pages->addTab(m_form, QStringLiteral("用户资料"));
    m_pages->addTab(m_rightsList, QStringLiteral("菜单权限"));
    // A page change goes through guardPageChanges; pageChanged only switches the toolbar to the
    // new page's set.
    guardPageChanges(m_pages, [this](int index) { pageChanged(index); });

    auto *split = new QSplitter(this);
    split->addWidget(m_userList);
    split->addWidget(m_pages);
    split->setStretchFactor(1, 1);

    auto *status = new QStatusBar(this);
    m_count = new QLabel(status);
    status->addWidget(m_count);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split, 1);
    layout->addWidget(status);

    showCount();
    workbench.attachNavigator(m_users);
    setToolbarState(states::kUsers);
}

// Any other command returns false.
bool UsersWindow::run(Command command)
{
    switch (command) {
    case Command::Add: add(); return true;
    case Command::Modify: modify(); return true;
    case Command::Delete: remove(); return true;
    case Command::Save: save(); return true;
    case Command::Cancel: cancel(); return true;
    default: return false;
    }
}

bool UsersWindow::onUserPage() const { return m_pages->currentIndex() == kUserPage; }

bool UsersWindow::editing() const { return m_users->isEditing() || m_rights->isEditing(); }

// The cast gives both branches of the conditional the same type, QWidget pointer.
QWidget *UsersWindow::workingGrid() const { return onUserPage() ? static_cast<QWidget *>(m_userList) : m_rightsList; }

void UsersWindow::showCount() { m_count->setText(QStringLiteral("记录数：") + QString::number(m_users->rowCount())); }

void UsersWindow::add()
{
    // Users are added only on the details page; on the rights page Add does nothing.
    if (!onUserPage())
        return;
    auto &data = workbench().data();
    // The id is fetched before the row is appended and is offered as the code too, so a next id of
    // 7 gives code "7". Save takes the id again through takeFreeId.
    const store::Fetched<int> next = masterdata::nextUserId(data);
    if (!next) {
        data.reportError(next.outcome());
        return;
    }
    const int id = next.value();
    m_form->setEditable(true);
    m_users->append();
    m_users->setValue(kUserId, id);
    m_users->setValue(kUserCode, QString::number(id));
    if (QWidget *name = m_form->editor(kUserName))
        name->setFocus();
    // The navigator is detached while the row is edited; save and cancel attach it again.
    workbench().attachNavigator(nullptr);
    setToolbarState(states::kEditing);
}

void UsersWindow::modify()
{
    if (onUserPage()) {
        if (m_users->isEmpty()) {
            workbench().messages().inform(QStringLiteral("无记录可修改"));
            return;
        }
        m_form->setEditable(true);
        workbench().attachNavigator(nullptr);
        m_users->edit();
    } else {
        // An empty rights list is left as it is, without a message.
        if (m_rights->isEmpty())
            return;
        m_rightsList->setReadOnly(false);
        m_rights->edit();
    }
    setToolbarState(states::kEditing);
}

bool UsersWindow::copyCatalogue()
{
    // A row without an id has nothing to copy, which counts as success.
    const QVariant id = m_users->value(kUserId);
    if (id.isNull())
        return true;
    const store::Outcome copied = masterdata::copyMenuRights(workbench().data(), id);
    if (!copied)
        workbench().data().reportError(copied);
    return copied.ok();
}

bool UsersWindow::takeFreeId()
{
    auto &data = workbench().data();
    const store::Fetched<int> next = masterdata::nextUserId(data);
    if (!next) {
        data.reportError(next.outcome());
        return false;
    }
    const int id = next.value();
    const QVariant begun = m_users->value(kUserId);
    // When the id is still free, nothing changes.
    if (begun.toInt() == id)
        return true;
    // The code offered with the id follows it, unless it was typed over.
    if (m_users->text(kUserCode) == begun.toString())
        m_users->setValue(kUserCode, QString::number(id));
    m_users->setValue(kUserId, id);
    return true;
}

void UsersWindow::save()
{
    auto &messages = workbench().messages();
    if (!onUserPage()) {
        // The grid turns read-only again whether or not the post succeeds.
        m_rightsList->setReadOnly(true);
        // The right and its log entry are stored together.
        auto &data = workbench().data();
        store::UnitOfWork work(data.connection());
        // When the post fails, nothing is logged and the unit of work ends without a commit.
        if (m_rights->post()) {
            const QString detail = QStringLiteral("%1：%2").arg(m_rights->text(kMenuName),
                                                               m_rights->value(kRight).toBool()
                                                                   ? QStringLiteral("允许")
                                                                   : QStringLiteral("禁止"));
            if (const store::Outcome logged = store::writeLogEntry(
                    data, {store::logaction::kSave, store::logobject::kRights, m_users->text(kUserName), detail});
                !logged)
                work.fail(logged);
            if (const store::Outcome committed = work.commit(); !committed) {
                data.reportError(committed);
                m_rights->refresh(); // stored nothing: the list shows the stored rights again
            }
        }
        setToolbarState(states::kRights);
        return;
    }
    // Save outside editing does nothing on the details page.
    if (!m_users->isEditing())
        return;
    if (m_users->text(kUserCode).isEmpty()) {
        messages.inform(QStringLiteral("用户编码不能为空！"));
        return;
    }
    if (m_users->text(kUserName).isEmpty()) {
        messages.inform(QStringLiteral("用户名称不能为空！"));
        return;
    }
    // A password typed here is stored as its digest; one already stored stays as it is.
    if (const QString password = m_users->text(kPassword);
        !password.isEmpty() && !platform::isPasswordDigest(password))
        m_users->setValue(kPassword, platform::digestPassword(password));
    // The rights rows and the user row are stored together: a refused user row (a duplicate
    // name or code) must not leave rights rows behind for a user that does not exist.
    store::UnitOfWork work(workbench().data().connection());
    // Only a new row takes a fresh id. If the fetch fails, the row is left in editing.
    if (m_users->state() == store::Dataset::State::Insert && !takeFreeId())
        return;
    // A row whose used flag is off counts as a first save: its rights are copied from the
    // catalogue and the flag is set before the post.
    const bool firstSave = !m_users->value(kUsedFlag).toBool();
    if (firstSave) {
        if (!copyCatalogue())
            return;
        m_users->setValue(kUsedFlag, true);
    }
    if (!m_users->post()) {
        // The flag is put back, so the next attempt copies the catalogue again inside its own unit
        // of work.
        if (firstSave)
            m_users->setValue(kUsedFlag, false);
        return; // the row stays in editing; the transaction rolls back
    }
    if (const store::Outcome logged =
            store::writeLogEntry(workbench().data(), {store::logaction::kSave, store::logobject::kUser,
                                                      m_users->text(kUserName),
                                                      firstSave ? QStringLiteral("新增") : QStringLiteral("修改")});
        !logged)
        work.fail(logged);
    if (const store::Outcome committed = work.commit(); !committed) {
        workbench().data().reportError(committed);
        m_users->edit(); // stored nothing: the user row is edited again
        return;
    }
    // Refreshing shows the rights rows that a first save copied.
    m_rights->refresh();
    m_form->setEditable(false);
    m_userList->setFocus();
    showCount();
    workbench().attachNavigator(m_users);
    setToolbarState(states::kUsers);
}

void UsersWindow::cancel()
{
    if (onUserPage()) {
        m_users->cancel();
        m_form->setEditable(false);
        m_userList->setFocus();
        showCount();
        workbench().attachNavigator(m_users);
        setToolbarState(states::kUsers);
    } else {
        m_rightsList->setReadOnly(true);
        m_rights->cancel();
        setToolbarState(states::kRights);
    }
}

void UsersWindow::remove()
{
    if (!onUserPage())
        return;
    auto &messages = workbench().messages();
    if (m_users->isEmpty()) {
        messages.inform(QStringLiteral("无记录可删除！"));
        return;
    }
    // The confirmation comes before the super-user check, so the administrator is refused only
    // after the user agreed to delete.
    if (!messages.confirm(QStringLiteral("是否删除用户") + m_users->text(kUserName) + QStringLiteral("？")))
        return;
    if (m_users->value(kSuperUser).toBool()) {
        messages.inform(QStringLiteral("系统管理员不能删除！"));
        return;
    }
    store::UnitOfWork work(workbench().data().connection());
    // The rights rows are removed first, in the same unit of work as the user row. A failure here
    // returns before the user row is touched.
    if (const store::Outcome removed = masterdata::removeRights(workbench().data(), m_users->value(kUserId));
        !removed) {
        workbench().data().reportError(removed);
        return;
    }
    // The name is read before the row is removed, for the log entry.
    const QString name = m_users->text(kUserName);
    if (!m_users->remove())
        return;
    if (const store::Outcome logged =
            store::writeLogEntry(workbench().data(), {store::logaction::kDelete, store::logobject::kUser, name, {}});
        !logged)
        work.fail(logged);
    if (const store::Outcome committed = work.commit(); !committed) {
        workbench().data().reportError(committed);
        m_users->refresh(); // the user is still there
        return;
    }
    showCount();
}

void UsersWindow::pageChanged(int index)
{
    // Switching the page picks the toolbar set of the new page.
    setToolbarState(index == kUserPage ? states::kUsers : states::kRights);
}

void UsersWindow::closing()
{
    // This closes every dataset the window opened, then leaves the toolbar with no commands.
    m_datasets.closeAll();
    setToolbarState(states::kClosed);
}

void addShellWindows(components::WindowCatalogue &catalogue)
{
    // The catalogue key is the same name the window passes to ChildWindow in its constructor.
    catalogue.children.insert(QStringLiteral("UsersWindow"), [](components::Workbench &workbench) {
        return new UsersWindow(workbench);
    });
}

} // namespace shell
