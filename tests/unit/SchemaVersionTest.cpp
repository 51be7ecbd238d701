// The version of an account set's schema: stamped into every account set and backup; a restore
// and a connection refuse what this program cannot use (a newer or unknown version, the tables or
// columns of its version missing), leaving everything as it was, and bring an older version up
// to date. On the server the tests run on.

#include "BackupEdits.h"
#include "TestSupport.h"

#include "accountsets/AccountSets.h"
#include "platform/BackupFile.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using platform::DatabaseKind;

namespace {

using testsupport::changeBackupFile;

// The stamps an account set holds: how many rows, and the version.
const QString kStamps = QStringLiteral("SELECT count(*) || ':' || max(version) FROM schemaversion");
const QString kStamped = QStringLiteral("1:%1").arg(store::kSchemaVersion);

const QString kOlderAccountSet[] = {QStringLiteral("DROP TABLE schemaversion"), QStringLiteral("DROP TABLE purchasecost"),
                                    QStringLiteral("DROP TABLE stockorigin"), QStringLiteral("DROP TABLE operationlog"),
                                    QStringLiteral("DROP TABLE barcode")};
// An account set stamped with version 2, made before the operation log and the barcodes.
const QString kVersion2AccountSet[] = {QStringLiteral("UPDATE schemaversion SET version = 2"),
                                       QStringLiteral("DROP TABLE operationlog"), QStringLiteral("DROP TABLE barcode")};
// An account set stamped with version 3, made before the barcodes.
const QString kVersion3AccountSet[] = {QStringLiteral("UPDATE schemaversion SET version = 3"), QStringLiteral("DROP TABLE barcode")};

// An expected text with "{version}" standing for this program's schema version.
QString programVersion(const char *text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("{version}"), QString::number(store::kSchemaVersion));
}

} // namespace

class SchemaVersionTest : public AccountSetTest {
protected:
    // The rows of the marker table of account set NAME, or the reason it cannot be opened.
    QString regions(const QString &name)
    {
        store::AccountSetData other(*server, messages);
        if (!other.connectTo(name))
            return messages.shownTexts().join(QLatin1Char('\n'));
        QSqlQuery q(other.connection());
        if (!q.exec(QStringLiteral("SELECT district FROM 地区 ORDER BY district")))
            return q.lastError().text();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows.join(QLatin1Char(','));
    }
};

TEST_F(SchemaVersionTest, ARestoreRefusesAFileThisProgramCannotUseAndChangesNothing)
{
    sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('备份')"));
    module->disconnect();
    accountsets::AccountSets sets(*server, {});
    const QString good = folder.filePath(QStringLiteral("good.bak"));
    ASSERT_TRUE(sets.backup(QStringLiteral("T01"), good).ok());
    {
        QSqlDatabase db = server->open(QStringLiteral("T01")).value();
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("UPDATE 地区 SET district = '现有'")));
        platform::DatabaseServer::closeConnection(db);
    }
    const QStringList databases = server->databases();

    // A file stamped as an account set that passes every check of the file, without its tables.
    const QString bare = folder.filePath(QStringLiteral("bare.bak"));
    changeBackupFile(bare, {QStringLiteral("PRAGMA application_id = %1").arg(platform::DatabaseServer::applicationId(DatabaseKind::AccountSet)),
                      QStringLiteral("CREATE TABLE note (text TEXT)")});
    ASSERT_TRUE(platform::DatabaseServer::verifyBackup(bare, DatabaseKind::AccountSet));
    const struct {
        const char *file;
        QStringList change;
        const char *said;
    } refused[] = {
        {"bare.bak", {}, "缺少数据表“货品”，不是完整的帐套数据。帐套未作任何改动。"},
        {"newer.bak", {QStringLiteral("UPDATE schemaversion SET version = 99")}, "的数据版本为 99，比本程序的数据版本 {version} 新，请使用新版本的程序。"},
        {"unknown.bak", {QStringLiteral("UPDATE schemaversion SET version = 'x2'")}, "的数据版本“x2”无法识别。"},
        {"column.bak", {QStringLiteral("ALTER TABLE clientright DROP COLUMN password")}, "的数据表“clientright”缺少列“password”"},
        {"table.bak", {QStringLiteral("DROP TABLE purchasecost")}, "缺少数据表“purchasecost”"},
        {"older.bak", {QStringLiteral("DROP TABLE schemaversion"), QStringLiteral("DROP TABLE 地区")}, "缺少数据表“地区”"},
    };
    for (const auto &r : refused) {
        const QString file = folder.filePath(QString::fromLatin1(r.file));
        if (!r.change.isEmpty()) {
            ASSERT_TRUE(QFile::copy(good, file));
            changeBackupFile(file, r.change);
        }
        const platform::Outcome result = sets.restore(QStringLiteral("T01"), file);
        EXPECT_FALSE(result.ok()) << r.file;
        EXPECT_TRUE(result.error().startsWith(QStringLiteral("备份文件“%1”").arg(file))) << result.error().toStdString();
        EXPECT_TRUE(result.error().contains(programVersion(r.said))) << result.error().toStdString();
        EXPECT_EQ(regions(QStringLiteral("T01")), QStringLiteral("现有")) << r.file;
        EXPECT_EQ(server->databases(), databases) << r.file;
    }

    // A backup of an earlier version, made before the stamp and the later tables, is taken and
    // brought up to date.
    const QString older = folder.filePath(QStringLiteral("older-version.bak"));
    ASSERT_TRUE(QFile::copy(good, older));
    changeBackupFile(older, {std::begin(kOlderAccountSet), std::end(kOlderAccountSet)});
    const platform::Outcome restored = sets.restore(QStringLiteral("T01"), older);
    ASSERT_TRUE(restored.ok()) << restored.error().toStdString();
    EXPECT_EQ(regions(QStringLiteral("T01")), QStringLiteral("备份"));
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    EXPECT_EQ(scalar(kStamps), kStamped);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM purchasecost")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM operationlog")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM barcode")), QStringLiteral("0"));
}

TEST_F(SchemaVersionTest, ConnectingRefusesAnAccountSetThisProgramCannotUseAndBringsAnOlderOneUpToDate)
{
    // Every new account set and every backup carries the stamp.
    EXPECT_EQ(scalar(kStamps), kStamped);
    module->disconnect();
    const struct {
        const char *name;
        QStringList change;
        const char *said; // empty: it opens
    } cases[] = {
        {"NEWER", {QStringLiteral("UPDATE schemaversion SET version = 99")},
         "帐套数据库“NEWER”的数据版本为 99，比本程序的数据版本 {version} 新，请使用新版本的程序。"},
        {"TWICE", {QStringLiteral("INSERT INTO schemaversion (version) VALUES (1)")}, "帐套数据库“TWICE”的数据版本“"},
        {"NOUSERS", {QStringLiteral("DROP TABLE clientright")}, "帐套数据库“NOUSERS”缺少数据表“clientright”，不是完整的帐套数据。"},
        {"NOCOST", {QStringLiteral("DROP TABLE purchasecost")}, "帐套数据库“NOCOST”缺少数据表“purchasecost”，不是完整的帐套数据。"},
        {"OLDER", {std::begin(kOlderAccountSet), std::end(kOlderAccountSet)}, ""},
        {"VERSION2", {std::begin(kVersion2AccountSet), std::end(kVersion2AccountSet)}, ""},
        {"VERSION3", {std::begin(kVersion3AccountSet), std::end(kVersion3AccountSet)}, ""},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(server->create(name, templateBackup(), DatabaseKind::AccountSet).ok());
        QSqlDatabase db = server->open(name).value();
        for (const QString &statement : c.change)
            EXPECT_TRUE(QSqlQuery(db).exec(statement)) << statement.toStdString();
        platform::DatabaseServer::closeConnection(db);
        messages.clear();
        const bool opened = module->connectTo(name);
        const QString said = programVersion(c.said);
        EXPECT_EQ(opened, said.isEmpty()) << c.name;
        if (said.isEmpty()) {
            EXPECT_TRUE(messages.shownTexts().isEmpty()) << messages.shownTexts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(scalar(kStamps), kStamped);
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM stockorigin")), QStringLiteral("0"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM operationlog")), QStringLiteral("0")) << c.name;
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM barcode")), QStringLiteral("0")) << c.name;
        } else {
            ASSERT_EQ(messages.shownTexts().size(), 1) << c.name;
            EXPECT_TRUE(messages.shownTexts().front().startsWith(said)) << messages.shownTexts().front().toStdString();
        }
        module->disconnect();
    }
}

// A note is free text of any length: no index holds it on PostgreSQL (whose index entries stop at
// about 2.7 KB), and connecting drops the sort index an earlier version made on it there.
TEST_F(SchemaVersionTest, ANoteOfAnyLengthIsStoredEvenWhereAnEarlierVersionIndexedIt)
{
    module->disconnect();
    const QString name = QStringLiteral("NOTES");
    ASSERT_TRUE(server->create(name, templateBackup(), DatabaseKind::AccountSet).ok());
    const bool postgres = [&] {
        QSqlDatabase db = server->open(name).value();
        const bool onPostgres = store::dialect::engineOf(db) == store::dialect::Engine::Postgres;
        if (onPostgres) { // as the earlier version made it
            for (const char *index : {"CREATE INDEX index_purchase_sorted_demo ON purchase (demo)",
                                      "CREATE INDEX index_purchase_direction_purchaseid ON purchase (direction, purchaseid)"})
                EXPECT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(index)));
        }
        platform::DatabaseServer::closeConnection(db);
        return onPostgres;
    }();
    ASSERT_TRUE(module->connectTo(name)) << messages.shownTexts().join(QLatin1Char('\n')).toStdString();
    if (postgres) { // nor is the plain index a list index replaced left behind
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname IN "
                                        "('index_purchase_sorted_demo', 'index_purchase_direction_purchaseid')")),
                  QStringLiteral("0"));
    }
    // Some 6 KB of text that does not compress below the limit.
    const QString longText = postgres ? QStringLiteral("(SELECT string_agg(md5(g::text), '') FROM generate_series(1, 200) g)")
                                      : QStringLiteral("hex(randomblob(3200))");
    QSqlQuery q(module->connection());
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO purchase (purchaseid, no, demo) VALUES (1, 'JH0001', %1)").arg(longText)))
        << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO sales (salesid, no, memo) VALUES (1, 'XS0001', %1)").arg(longText)))
        << q.lastError().text().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(demo) FROM purchase")), QStringLiteral("6400"));
    module->disconnect();
    // What connecting drops is never what it makes, or every connection would do both.
    for (const store::TableDef &table : store::accountSetTables())
        for (const QString &retired : store::dialect::retiredObjects(store::dialect::Engine::Postgres, table))
            EXPECT_FALSE(store::dialect::schemaObjects(store::dialect::Engine::Postgres, table).contains(retired))
                << retired.toStdString();
}
