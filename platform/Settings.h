#pragma once
// The settings store: the counterpart of the registry values the programs read and write —
// the data sources "Ksoft" and "Kelsoft", the server's data folder and the system version
// value — kept in an INI file. Machine-wide when that file is writable, otherwise per user;
// the environment variable TAILORBOOK_SETTINGS names another file (tests, scenario runner).

#include "ServerAddress.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform {

class Settings final {
public:
    // Uses TAILORBOOK_SETTINGS, else the machine-wide file when writable, else the user's.
    Settings();
    explicit Settings(QString filePath);

    const QString &filePath() const { return m_path; }

    QString value(const QString &group, const QString &key, const QString &fallback = {}) const;
    // False when the store cannot be written (the counterpart of a key that cannot be opened).
    bool setValue(const QString &group, const QString &key, const QString &value);
    bool removeValue(const QString &group, const QString &key);
    QVariantMap group(const QString &group) const;

    // The server's data folder: TAILORBOOK_DATA, else the stored value, else a per-user default.
    QString dataFolder() const;
    bool setDataFolder(const QString &folder);

    // The database server the programs use: TAILORBOOK_SERVER (see parseServerAddress), else the
    // group "Server" (Engine "embedded" or "postgresql", Host, Port, Role, Prefix), else the
    // embedded server on dataFolder(). Never a password: see ServerAddress.
    ServerAddress serverAddress() const;
    // Writes the server chosen (the account-set manager's server page); false when the settings
    // cannot be written.
    bool setServerAddress(const ServerAddress &address);

    // The operating-system version value that decides whether a data source uses the system's
    // own sign-in; empty when none is kept.
    QString systemVersion() const;

    static QString machineWidePath();
    static QString userPath();

private:
    QString m_path;
};

// One data source as the programs register it.
struct DataSource {
    QString name;     // "Ksoft" or "Kelsoft"
    QString database; // "system" or the account set's code
    QString driver;
    QString engine = QStringLiteral("SQLite"); // the engine as the data source list names it
    QString server;
    QString lastUser = QStringLiteral("sa");
    bool trustedConnection = false;
};

// Writes the data source under "ODBC Data Sources" and its own group; false when the list
// cannot be written. The data source's own values are written only when that part succeeds.
bool registerDataSource(Settings &settings, const DataSource &source);
DataSource readDataSource(const Settings &settings, const QString &name);

} // namespace platform
