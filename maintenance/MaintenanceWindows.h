#pragma once
// Backup and restore of the current account set from inside the main program: the chooser
// BackupRestoreChooser "备份和恢复", the backup window BackupWindow "数据备份" and the restore window RestoreWindow
// "数据恢复". While the backup or restore window is open the program holds no connection to the
// account set; it connects again to the database as it then is when the window closes.

#include "accountsets/BackupRestoreForm.h"
#include "store/OperationLog.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QRadioButton;

namespace components {
class Workbench;
struct WindowCatalogue;
} // namespace components

namespace maintenance {

// The shape of BackupWindow and RestoreWindow: the shared backup or restore body with "确定" and "取消".
class BackupRestoreWindow : public QDialog {
    Q_OBJECT
public:
    ~BackupRestoreWindow() override;

protected:
    BackupRestoreWindow(components::Workbench &workbench, accountsets::BackupRestoreForm::Task task,
                        const QString &caption, const QString &nameLabel, const QString &fileLabel, QWidget *parent);
    // Closing the window connects the program again before anything else runs.
    void done(int result) override;

private:
    void confirm();
    // Connects the program again to the database it gave up and logs what was done there; once.
    void reconnect();

    components::Workbench &m_workbench;
    QString m_database; // the connection given up while the window is open; empty once taken up again
    QVector<store::LogEntry> m_done; // logged once the program is connected again
    std::unique_ptr<accountsets::AccountSets> m_sets;
    accountsets::BackupRestoreForm *m_form = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

class BackupWindow final : public BackupRestoreWindow {
    Q_OBJECT
public:
    BackupWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

class RestoreWindow final : public BackupRestoreWindow {
    Q_OBJECT
public:
    RestoreWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

// The chooser: backup or restore.
class BackupRestoreChooser final : public QDialog {
    Q_OBJECT
public:
    BackupRestoreChooser(components::Workbench &workbench, QWidget *parent = nullptr);

private:
    void confirm();

    components::Workbench &m_workbench;
    QRadioButton *m_backup;
};

void addMaintenanceWindows(components::WindowCatalogue &catalogue);

} // namespace maintenance
