#pragma once
// The pages of the account-set manager (see WizardPage for their common shape).

#include "WizardPage.h"

#include "accountsets/BackupRestoreForm.h"
#include "platform/ServerAddress.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace setmanager {

// The task page: what the run of the wizard is for.
class TaskPage final : public WizardPage {
    Q_OBJECT
public:
    explicit TaskPage(Manager &manager);
    void showing() override;

private:
    void next() override;
    QVector<QRadioButton *> m_tasks; // create, delete, back up, restore
};

// The server page: the embedded server of this machine ("单机"), or a PostgreSQL server on the
// network ("网络") named "host" or "host:port". The server chosen is written to the settings, where
// both programs read it, and the wizard works on it from then on.
class ServerPage final : public WizardPage {
    Q_OBJECT
public:
    explicit ServerPage(Manager &manager);
    void showing() override;

private:
    void back() override;
    void next() override;
    void chooseLocal();
    void chooseNetwork();
    // The server NAME names when it lets this user in; otherwise the user has been told why.
    std::optional<platform::ServerAddress> networkServer(const QString &name);
    // False, with the user told, when the settings cannot be written.
    bool keepServer(const platform::ServerAddress &address);

    QRadioButton *m_network;
    QRadioButton *m_local;
    QLabel *m_nameLabel;
    QComboBox *m_name;
    QLabel *m_progress;
};

// The account sets of the registry in a read-only grid, as the choice and finish pages show them.
class AccountSetList final : public QObject {
    Q_OBJECT
public:
    AccountSetList(QWidget *parent);
    QTableView *view() const { return m_view; }
    // Reads the registry again; why it cannot be read when it cannot.
    [[nodiscard]] platform::Outcome reload(accountsets::AccountSets &sets);
    // Code and name of the current row; empty when the list is empty.
    QPair<QString, QString> current() const;

private:
    QTableView *m_view;
    QStandardItemModel *m_model;
};

// The create page: code and name of a new account set.
class CreatePage final : public WizardPage {
    Q_OBJECT
public:
    explicit CreatePage(Manager &manager);
    void showing() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void next() override;
    void checkUnique();
    void checkLength();
    void refuseCode(const QString &text);

    QLineEdit *m_code;
    QLineEdit *m_name;
    QLabel *m_progress;
    bool m_created = false; // the page's task is done: leaving its boxes checks nothing more
};

// The finish page: the registry after a create.
class FinishPage final : public WizardPage {
    Q_OBJECT
public:
    explicit FinishPage(Manager &manager);
    void showing() override;

private:
    AccountSetList *m_list;
};

// The choice page: the account set to delete, back up or restore.
class ChoicePage final : public WizardPage {
    Q_OBJECT
public:
    explicit ChoicePage(Manager &manager);
    void showing() override;

private:
    void next() override;
    AccountSetList *m_list;
};

// The shape of the backup and restore pages: the shared backup or restore body.
class BackupRestorePage : public WizardPage {
    Q_OBJECT
public:
    void showing() override;

protected:
    BackupRestorePage(Manager &manager, const PageShape &shape, accountsets::BackupRestoreForm::Task task,
                      const QString &nameLabel, const QString &fileLabel);

private:
    void next() override;
    // The body works on the account sets of the wizard's server: made again when that changes.
    void makeForm();

    accountsets::BackupRestoreForm::Task m_task;
    QString m_nameLabel;
    QString m_fileLabel;
    accountsets::BackupRestoreForm *m_form = nullptr;
};

class BackupPage final : public BackupRestorePage {
    Q_OBJECT
public:
    explicit BackupPage(Manager &manager);
};

class RestorePage final : public BackupRestorePage {
    Q_OBJECT
public:
    explicit RestorePage(Manager &manager);
};

// The delete page.
class DeletePage final : public WizardPage {
    Q_OBJECT
public:
    explicit DeletePage(Manager &manager);
    void showing() override;

private:
    void next() override;
    QLineEdit *m_name;
};

} // namespace setmanager
