/*
 * Stores the programs' settings in one INI file, whose path is fixed at construction. Each read or
 * write opens a fresh QSettings on that file, so changes made by other processes are seen.
 * Environment variables take precedence over stored values for the data folder and the server.
 * Data sources are kept as a name-to-engine entry in one list group, plus a group of their own.
 */
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
const char *const kDataSourceList = "ODBC Data Sources";

// An existing file must be writable; a missing one needs an existing, writable parent folder.
bool writable(const QString &path)
{
    QFileInfo info(path);
    if (info.exists())
        return info.isWritable();
    QFileInfo dir(info.absolutePath());
    return dir.exists() && dir.isWritable();
}
} // namespace

// Precedence is TAILORBOOK_SETTINGS first, then the machine-wide file if it can be written, else
// the user's file.
Settings::Settings()
{
    const QString env = qEnvironmentVariable("TAILORBOOK_SETTINGS");
    if (!env.isEmpty())
        m_path = env;
    else if (writable(machineWidePath()))
        m_path = machineWidePath();
    else
        m_path = userPath();
}

Settings::Settings(QString filePath) : m_path(std::move(filePath)) {}

QString Settings::machineWidePath() { return QStringLiteral("/etc/tailorbook/tailorbook.ini"); }

QString Settings::userPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tailorbook/tailorbook.ini");
}

QString Settings::value(const QString &group, const QString &key, const QString &fallback) const
{
    QSettings s(m_path, QSettings::IniFormat);
    s.beginGroup(group);
    return s.value(key, fallback).toString();
}

bool Settings::setValue(const QString &group, const QString &key, const QString &value)
{
    // The folder is created first so that the settings file can be created in a fresh location.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings s(m_path, QSettings::IniFormat);
    if (!s.isWritable())
        return false;
    s.beginGroup(group);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
    // sync forces the write now, so a failed write shows up in the result instead of being
    // silently lost.
    return s.status() == QSettings::NoError;
}

// Unlike setValue, this creates no folder, so removing from a file that does not exist yet depends
// on whether its location is writable.
bool Settings::removeValue(const QString &group, const QString &key)
{
    QSettings s(m_path, QSettings::IniFormat);
    if (!s.isWritable())
        return false;
    s.beginGroup(group);
    s.remove(key);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

QVariantMap Settings::group(const QString &group) const
{
    QSettings s(m_path, QSettings::IniFormat);
    s.beginGroup(group);
    QVariantMap result;
    for (const QString &key : s.childKeys())
        result.insert(key, s.value(key));
    return result;
}

QString Settings::dataFolder() const
{
    // Precedence is TAILORBOOK_DATA, then the stored DataFolder, then the default location.
    const QString env = qEnvironmentVariable("TAILORBOOK_DATA");
    if (!env.isEmpty())
        return env;
    const QString stored = value(QStringLiteral("Server"), QStringLiteral("DataFolder"));
    if (!stored.isEmpty())
        return stored;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tailorbook/data");
}

bool Settings::setDataFolder(const QString &folder)
{
    return setValue(QStringLiteral("Server"), QStringLiteral("DataFolder"), folder);
}

ServerAddress Settings::serverAddress() const
{
    // An environment address replaces every stored server setting, and it is parsed with the same
    // data folder.
    const QString env = qEnvironmentVariable("TAILORBOOK_SERVER");
    if (!env.isEmpty())
        return parseServerAddress(env, dataFolder());
    const QString group = QStringLiteral("Server");
    ServerAddress address;
    address.folder = dataFolder();
    // Any Engine value other than "postgresql" (in any letter case), or none, means the embedded
    // server on the data folder.
    if (value(group, QStringLiteral("Engine")).compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0)
        return address;
    address.engine = Engine::Postgres;
    address.host = value(group, QStringLiteral("Host"));
    address.port = value(group, QStringLiteral("Port"), QStringLiteral("5432")).toInt();
    if (address.port <= 0)
        address.port = 5432;
    address.role = value(group, QStringLiteral("Role"));
    // Without a stored Prefix, the struct's default "tb" is used. The folder-derived prefix
    // applies only to the environment form.
    address.prefix = value(group, QStringLiteral("Prefix"), address.prefix).toLower();
    return address;
}

bool Settings::setServerAddress(const ServerAddress &address)
{
    const QString group = QStringLiteral("Server");
    const bool postgres = address.engine == Engine::Postgres;
    if (!setValue(group, QStringLiteral("Engine"), postgres ? QStringLiteral("postgresql") : QStringLiteral("embedded")))
        return false;
    // For the embedded engine, stale Host/Port/Role/Prefix keys are left in place; they are
    // ignored while Engine says embedded.
    if (!postgres)
        return true;
    return setValue(group, QStringLiteral("Host"), address.host)
        && setValue(group, QStringLiteral("Port"), QString::number(address.port))
        && setValue(group, QStringLiteral("Role"), address.role)
        && setValue(group, QStringLiteral("Prefix"), address.prefix);
}

QString Settings::systemVersion() const
{
    return value(QStringLiteral("System"), QStringLiteral("version"), QStringLiteral("Linux"));
}

bool registerDataSource(Settings &settings, const DataSource &source)
{
    // Only the list entry's write decides the result. The writes that follow do not change the
    // return value.
    if (!settings.setValue(kDataSourceList, source.name, source.engine))
        return false;
    settings.setValue(source.name, QStringLiteral("database"), source.database);
    settings.setValue(source.name, QStringLiteral("driver"), source.driver);
    settings.setValue(source.name, QStringLiteral("lastuser"), source.lastUser);
    settings.setValue(source.name, QStringLiteral("server"), source.server);
    // The key is removed rather than set to "no", so that readDataSource sees it as absent.
    if (source.trustedConnection)
        settings.setValue(source.name, QStringLiteral("trusted_connection"), QStringLiteral("yes"));
    else
        settings.removeValue(source.name, QStringLiteral("trusted_connection"));
    return true;
}

DataSource readDataSource(const Settings &settings, const QString &name)
{
    DataSource source;
    source.name = name;
    source.database = settings.value(name, QStringLiteral("database"));
    source.driver = settings.value(name, QStringLiteral("driver"));
    source.server = settings.value(name, QStringLiteral("server"));
    source.lastUser = settings.value(name, QStringLiteral("lastuser"));
    // Only the exact text "yes" counts as a trusted connection.
    source.trustedConnection = settings.value(name, QStringLiteral("trusted_connection")) == QLatin1String("yes");
    return source;
}

} // namespace platform
