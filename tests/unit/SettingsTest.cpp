// The settings store: data sources as the programs register them, and the data folder.

#include "platform/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Registering the same name a second time replaces the entry: the second registration's database
// and sign-in mode are what reads back.
TEST(Settings, DataSourcesCarryTheSystemSignInOnlyWithoutAVersionValue)
{
    QTemporaryDir folder;
    // The store is an ini file inside a temporary folder, so the file is deleted along with the
    // folder.
    platform::Settings settings(folder.filePath(QStringLiteral("s.ini")));
    platform::DataSource source;
    source.name = QStringLiteral("Kelsoft");
    source.database = QStringLiteral("ABC");
    source.server = QStringLiteral("host");
    source.driver = QStringLiteral("/usr/lib/libqsqlite.so");
    source.trustedConnection = true;
    ASSERT_TRUE(platform::registerDataSource(settings, source));
    EXPECT_TRUE(platform::readDataSource(settings, QStringLiteral("Kelsoft")).trustedConnection);

    source.trustedConnection = false;
    source.database = QStringLiteral("XYZ");
    ASSERT_TRUE(platform::registerDataSource(settings, source));
    const platform::DataSource read = platform::readDataSource(settings, QStringLiteral("Kelsoft"));
    EXPECT_FALSE(read.trustedConnection);
    EXPECT_EQ(read.database, QStringLiteral("XYZ"));
    // The source never sets lastUser, yet once it is registered without the system sign-in, the
    // stored user reads back as sa.
    EXPECT_EQ(read.lastUser, QStringLiteral("sa"));
    // With no engine set, the data source list names the entry SQLite.
    EXPECT_EQ(settings.value(QStringLiteral("ODBC Data Sources"), QStringLiteral("Kelsoft")), QStringLiteral("SQLite"));

    // An engine set on the source replaces SQLite in the list entry.
    source.engine = QStringLiteral("PostgreSQL"); // a data source on the shared server says so
    ASSERT_TRUE(platform::registerDataSource(settings, source));
    EXPECT_EQ(settings.value(QStringLiteral("ODBC Data Sources"), QStringLiteral("Kelsoft")), QStringLiteral("PostgreSQL"));
}

TEST(Settings, UnwritableStoreRefusesTheDataSource)
{
    // No file can be created under /proc, so the store write fails and the registration reports
    // false.
    platform::Settings settings(QStringLiteral("/proc/tailorbook-cannot-write/s.ini"));
    platform::DataSource source;
    source.name = QStringLiteral("Ksoft");
    EXPECT_FALSE(platform::registerDataSource(settings, source));
}

TEST(Settings, DataFolderComesFromTheEnvironmentThenTheStore)
{
    QTemporaryDir folder;
    platform::Settings settings(folder.filePath(QStringLiteral("s.ini")));
    const QByteArray saved = qgetenv("TAILORBOOK_DATA");
    qunsetenv("TAILORBOOK_DATA");
    ASSERT_TRUE(settings.setDataFolder(QStringLiteral("/srv/books")));
    EXPECT_EQ(settings.dataFolder(), QStringLiteral("/srv/books"));
    // Once the variable is set, it takes precedence over the folder in the store.
    qputenv("TAILORBOOK_DATA", "/tmp/other");
    EXPECT_EQ(settings.dataFolder(), QStringLiteral("/tmp/other"));
    // qgetenv gives an empty array for both unset and empty, so either case ends with the variable
    // unset.
    if (saved.isEmpty())
        qunsetenv("TAILORBOOK_DATA");
    else
        qputenv("TAILORBOOK_DATA", saved);
}
