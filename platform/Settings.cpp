#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
const char *const kDataSourceList = "ODBC Data Sources";

bool writable(const QString &path)
{
    QFileInfo info(path);
    if (info.exists())
        return info.isWritable();
    QFileInfo dir(info.absolutePath());
    return dir.exists() && dir.isWritable();
}
} // namespace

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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings s(m_path, QSettings::IniFormat);
    if (!s.isWritable())
        return false;
    s.beginGroup(group);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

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

QString Settings::systemVersion() const
{
    return value(QStringLiteral("System"), QStringLiteral("version"), QStringLiteral("Linux"));
}

bool registerDataSource(Settings &settings, const DataSource &source)
{
    if (!settings.setValue(kDataSourceList, source.name, QStringLiteral("SQLite")))
        return false;
    settings.setValue(source.name, QStringLiteral("database"), source.database);
    settings.setValue(source.name, QStringLiteral("driver"), source.driver);
    settings.setValue(source.name, QStringLiteral("lastuser"), source.lastUser);
    settings.setValue(source.name, QStringLiteral("server"), source.server);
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
    source.trustedConnection = settings.value(name, QStringLiteral("trusted_connection")) == QLatin1String("yes");
    return source;
}

} // namespace platform
