/*
 * Lets the user back up or restore the current account set, through a modal chooser that opens one
 * of two modal windows sharing one body. BackupRestoreWindow drops the program's connection in its
 * constructor and lets the form work on the server through its own AccountSets. It records one log
 * entry per action that changed something, then reconnects and writes those entries when it
 * closes. reconnect is reached from both done and the destructor, and std::exchange makes the
 * later call do nothing.
 */
#include "MaintenanceWindows.h"

#include "components/WindowCatalogue.h"
#include "components/Workbench.h"
#include "store/DataModule.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace maintenance {

BackupRestoreWindow::BackupRestoreWindow(components::Workbench &workbench, accountsets::BackupRestoreForm::Task task,
                                         const QString &caption, const QString &nameLabel, const QString &fileLabel,
                                         QWidget *parent)
    : QDialog(parent), m_workbench(workbench)
{
    setWindowTitle(caption);
    resize(420, 170);
    store::AccountSetData &data = workbench.data();
    // A restore swaps the database file: no connection of this program may stay on the old one.
    m_database = data.connectedDatabase();
    data.disconnect();
    // The form works through its own AccountSets, built from the server and the program's
    // directory, so it needs none of the program's connections.
    m_sets = std::make_unique<accountsets::AccountSets>(data.server(),
                                                        accountsets::ProgramFiles{QCoreApplication::applicationDirPath()});
    m_form = new accountsets::BackupRestoreForm(task, nameLabel, fileLabel, *m_sets, workbench.messages(), this);
    // Read after disconnect(), so the form starts on the account set that was open, taken from the
    // context the data still holds.
    m_form->setAccountSet(data.context.accountSetCode, data.context.accountSetName);

    auto *buttons = new QDialogButtonBox(this);
    // ActionRole keeps the box from accepting or rejecting the dialog by itself: OK only runs
    // confirm, and the window stays open to show the result.
    m_ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::ActionRole);
    m_cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Not auto-default, so pressing Enter in the form's fields does not start a backup or restore.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &BackupRestoreWindow::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addStretch();
    layout->addWidget(buttons);
}

// Covers a window destroyed without done() running; after done() has reconnected, this call finds
// nothing left to do.
BackupRestoreWindow::~BackupRestoreWindow() { reconnect(); }

void BackupRestoreWindow::done(int result)
{
    // Reconnecting before QDialog::done means the caller of exec() already finds the program
    // connected.
    reconnect();
    QDialog::done(result);
}

void BackupRestoreWindow::reconnect()
{
    // The program goes on, with the same user, on the database as it now is; what was backed up
    // or restored is logged there (a restored account set keeps the entry of its restore).
    const QString database = std::exchange(m_database, QString());
    store::AccountSetData &data = m_workbench.data();
    // If reconnecting fails, the recorded entries are not written; with nothing recorded, no unit
    // of work is opened.
    if (database.isEmpty() || !data.connectTo(database) || m_done.isEmpty())
        return;
    // All entries share one unit of work: a failed write is handed to work.fail, and a failed
    // commit is reported through the data.
    store::UnitOfWork work(data.connection());
    for (const store::LogEntry &entry : std::as_const(m_done))
        if (const store::Outcome logged = store::writeLogEntry(data, entry); !logged)
            work.fail(logged);
    if (const store::Outcome committed = work.commit(); !committed)
        data.reportError(committed);
}

void BackupRestoreWindow::confirm()
{
    using Outcome = accountsets::BackupRestoreForm::Outcome;
    const Outcome outcome = m_form->perform();
    // Each change adds one entry, held until reconnect: BackedUp logs a backup and any other
    // changing outcome logs a restore, with the set's code and the form's file.
    if (outcome != Outcome::Unchanged)
        m_done << store::LogEntry{outcome == Outcome::BackedUp ? store::logaction::kBackup : store::logaction::kRestore,
                                  store::logobject::kAccountSet, m_workbench.data().context.accountSetCode,
                                  m_form->file()};
    // A restore that made the missing database leaves the window ready for another one.
    if (outcome == Outcome::BackedUp || outcome == Outcome::Replaced) {
        // After a backup or a replacing restore only closing is left: OK is disabled and the
        // cancel button, still rejecting, reads 完成.
        m_ok->setEnabled(false);
        m_cancel->setText(QStringLiteral("完成"));
    }
}

BackupWindow::BackupWindow(components::Workbench &workbench, QWidget *parent)
    : BackupRestoreWindow(workbench, accountsets::BackupRestoreForm::Task::Backup, QStringLiteral("数据备份"),
                          QStringLiteral("系统数据库名称"), QStringLiteral("数据库备份名称"), parent)
{
    setObjectName(QStringLiteral("BackupWindow"));
}

RestoreWindow::RestoreWindow(components::Workbench &workbench, QWidget *parent)
    : BackupRestoreWindow(workbench, accountsets::BackupRestoreForm::Task::Restore, QStringLiteral("数据恢复"),
                          QStringLiteral("恢复数据库名称"), QStringLiteral("备份数据库名称"), parent)
{
    setObjectName(QStringLiteral("RestoreWindow"));
}

BackupRestoreChooser::BackupRestoreChooser(components::Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_workbench(workbench), m_backup(new QRadioButton(QStringLiteral("  数  据  备  份"), this))
{
    setObjectName(QStringLiteral("BackupRestoreChooser"));
    setWindowTitle(QStringLiteral("备份和恢复"));
    auto *restore = new QRadioButton(QStringLiteral("  数  据  恢  复"), this);
    // Backup is preselected, so confirming without a choice opens the backup window.
    m_backup->setChecked(true);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::ActionRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &BackupRestoreChooser::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(accountsets::makeBanner(QStringLiteral("备份和恢复"), this));
    layout->addWidget(m_backup);
    layout->addWidget(restore);
    layout->addWidget(buttons);
}

void BackupRestoreChooser::confirm()
{
    // The chosen window runs modally on the stack, and its done() or destructor reconnects the
    // program before the chooser closes with accept().
    if (m_backup->isChecked()) {
        BackupWindow window(m_workbench, this);
        window.exec();
    } else {
        RestoreWindow window(m_workbench, this);
        window.exec();
    }
    accept();
}

void addMaintenanceWindows(components::WindowCatalogue &catalogue)
{
    // Registered under the same name the chooser gives itself as object name.
    catalogue.modals.insert(QStringLiteral("BackupRestoreChooser"), [](components::Workbench &workbench, QWidget *parent) {
        BackupRestoreChooser window(workbench, parent);
        window.exec();
    });
}

} // namespace maintenance
