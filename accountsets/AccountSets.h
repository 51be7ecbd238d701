#pragma once
// The account sets on a server: the registry (table `account` of database `system`) and the
// account-set databases it names. Creating, registering, listing, deleting, backing up and
// restoring account sets happen here, once, for both programs; no widget is involved.

#include "platform/DatabaseServer.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace accountsets {

using platform::Outcome;

struct AccountSet {
    int id = 0;
    QString code; // also the name of its database
    QString name;
    QString beginDate; // yyyy-MM-dd
};

// What making the registry did: whether `system` was created now, and which account-set
// databases already in the data folder it registered again.
struct RegistryResult {
    Outcome result;
    bool created = false;
    QStringList recovered;
};

// What the user is told when the registry was made again for account sets it had lost.
QString recoveredRegistryText(const QStringList &codes);
// What the user is told when account sets that a cut-off restore had left set aside were put
// back as they were before it.
QString recoveredRestoreText(const QStringList &codes);

// The backup files a program brings along ("template", "system") and the default folder for
// backups. In the build tree they lie in "data/" beside the program; an installed program finds
// them read-only in its share folder ("../share/tailorbook" from its own folder).
struct ProgramFiles {
    QString programFolder;
    // True when the backup files lie beside the program (the build tree): only then does the
    // program's folder belong to the user who built it.
    bool besideProgram() const;
    QString dataFolder() const;
    QString templateBackup() const;
    QString systemBackup() const;
    // "backup/" in the program folder in the build tree when it can be written, else a folder of
    // the user's own; created when missing. An installed program never writes beside itself.
    QString defaultBackupFolder() const;
};

// The server ADDRESS names, able to make the databases of this system on it (the one schema
// definition builds their tables where a backup is restored table by table).
std::unique_ptr<platform::DatabaseServer> openServer(const platform::ServerAddress &address);

class AccountSets final {
public:
    AccountSets(platform::DatabaseServer &server, ProgramFiles files);

    platform::DatabaseServer &server() const { return m_server; }
    const ProgramFiles &files() const { return m_files; }

    bool registryExists() const;
    // Creates `system` when it is missing, in one step from the system backup, and registers
    // every undamaged account-set database already in the data folder (named by its code), so
    // that account sets whose registry was lost can be chosen again.
    RegistryResult ensureRegistry();

    // The registered account sets in code order.
    platform::Fetched<QVector<AccountSet>> list() const;
    // Whether CODE is registered, ignoring case, or why the registry cannot be read.
    platform::Fetched<bool> isRegistered(const QString &code) const;

    // The rule for codes: a letter, then letters, then digits, 3 to 10 characters in all.
    static bool isValidCode(const QString &code);

    // Builds the account set's database from the template, then registers it (a code of at most
    // 10 letters and digits, not yet registered); on any failure
    // neither the database nor the row is left behind.
    Outcome create(const QString &code, const QString &name);
    // Removes the registry row and drops the database together; refused while the database is
    // in use, and then nothing changes.
    Outcome remove(const QString &code);
    // KEEPGOING, when given, is asked now and then; false stops the backup or restore and
    // nothing changes.
    Outcome backup(const QString &code, const QString &file,
                        const platform::DatabaseServer::KeepGoing &keepGoing = {}) const;
    // Replaces (or creates) the account set's database from a backup; refused while the database
    // is in use or when the file is no good backup of an account set (damaged, of another kind,
    // of a newer or unknown version, or without the tables and columns of its version), and then
    // nothing changes.
    Outcome restore(const QString &code, const QString &file,
                         const platform::DatabaseServer::KeepGoing &keepGoing = {});

    // Puts back every account set whose database a restore that was cut off (the program
    // killed, the server gone) left set aside; a program runs it as it starts. The codes put
    // back go to *PUTBACK (tell the user: recoveredRestoreText()).
    Outcome recoverInterruptedRestores(QStringList *putBack);

    // A typed file name as the backup and restore steps use it: blanks trimmed, a relative name
    // taken in the server's backup folder.
    QString resolveBackupPath(const QString &typed) const;

private:
    platform::DatabaseServer &m_server;
    ProgramFiles m_files;
};

} // namespace accountsets
