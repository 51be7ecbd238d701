#pragma once
// The body that the backup and restore windows of both programs share: a read-only box with the
// account set's name, a file box with a button that opens the save or open dialog, and the
// progress text; confirming runs the checks, questions and messages of a backup or restore on
// the account set. The windows around it only place it and switch their buttons by the outcome.

#include "accountsets/AccountSets.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace platform {
class MessageService;
}

namespace accountsets {

// A line edit with a button that opens a file dialog; found by its caption.
class FileBox final : public QWidget {
    Q_OBJECT
public:
    FileBox(const QString &caption, QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);

signals:
    void buttonClicked();

private:
    QLineEdit *m_edit;
};

// A banner across the top of a dialog: the system's picture with a title.
QWidget *makeBanner(const QString &title, QWidget *parent);

class BackupRestoreForm final : public QWidget {
    Q_OBJECT
public:
    enum class Task { Backup, Restore };
    enum class Outcome {
        Unchanged, // refused, cancelled or failed: the page stays ready
        BackedUp,
        Created,   // restored into an account set whose database was missing
        Replaced,  // restored over the existing database
    };

    BackupRestoreForm(Task task, const QString &nameLabel, const QString &fileLabel, AccountSets &sets,
                      platform::MessageService &messages, QWidget *parent = nullptr);

    void setAccountSet(const QString &code, const QString &name);
    Outcome perform();
    QString file() const; // the backup file as the box names it

private:
    void chooseFile();
    Outcome backup(const QString &path);
    Outcome restore(const QString &path);
    void refuse(const QString &text, bool focusFile);
    void failure(const QString &serverText);
    void setBusy(bool busy);

    Task m_task;
    AccountSets &m_sets;
    platform::MessageService &m_messages;
    QString m_code;
    QLineEdit *m_name;
    FileBox *m_file;
    QLabel *m_progress;
    QString m_lastOpened; // the restore's open dialog: the path chosen last
};

} // namespace accountsets
