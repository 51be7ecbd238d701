/*
 * Gives each test its own in-memory SQLite connection holding a line table and a seeded four-row
 * colour table, both made from static definitions through the embedded dialect, with two
 * WholeDataset objects opened on them. SetUp must build the tables and rows before the datasets
 * open, because a WholeDataset reads its rows when it opens. TearDown frees the datasets before it
 * closes and removes the connection. The sql and setLines helpers write to the database directly,
 * and setLines then refreshes lines so its in-memory rows match the table.
 */
#include "ComponentFixture.h"

#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using store::ColumnType;

namespace {

// Built once on first call and kept for the whole run, so the pointer handed to setTable outlives
// every dataset; unlike colourTable it sets no key.
const store::TableDef &lineTable()
{
    static const store::TableDef table = [] {
        store::TableDef t;
        t.name = QStringLiteral("line");
        t.columns = {{QStringLiteral("goodsid"), ColumnType::Text, QStringLiteral("货品编码")},
                     {QStringLiteral("name"), ColumnType::Text, QStringLiteral("货品名称")},
                     {QStringLiteral("quantity"), ColumnType::Integer, QStringLiteral("数量")},
                     {QStringLiteral("amount"), ColumnType::Money, QStringLiteral("金额")},
                     {QStringLiteral("paid"), ColumnType::Boolean, QStringLiteral("已付")},
                     {QStringLiteral("date"), ColumnType::DateTime, QStringLiteral("日期")},
                     {QStringLiteral("colorNo"), ColumnType::Text, QStringLiteral("色号")},
                     {QStringLiteral("color"), ColumnType::Text, QStringLiteral("颜色")},
                     {QStringLiteral("memo"), ColumnType::Text, QStringLiteral("备注")}};
        return t;
    }();
    return table;
}

const store::TableDef &colourTable()
{
    static const store::TableDef table = [] {
        store::TableDef t;
        t.name = QStringLiteral("colour");
        t.columns = {{QStringLiteral("No"), ColumnType::Text, QStringLiteral("编号")},
                     {QStringLiteral("color"), ColumnType::Text, QStringLiteral("颜色名称")},
                     {QStringLiteral("colorNo"), ColumnType::Text, QStringLiteral("色号")}};
        // No is the key of the colour table.
        t.key = {QStringLiteral("No")};
        return t;
    }();
    return table;
}

// Each SetUp raises this before use, so the connections are named component-test-1,
// component-test-2 and so on and no test reuses an earlier test's connection name.
int nextConnection = 0;

} // namespace

void ComponentTest::SetUp()
{
    connection = QStringLiteral("component-test-%1").arg(++nextConnection);
    {
        // Kept in its own block so this local handle is gone before the connection is used and
        // later removed by name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        // An in-memory database belongs to this connection alone, so each test starts with empty
        // tables.
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // createTable returns a list of statements for each table, and each one is run in turn.
    for (const store::TableDef *table : {&lineTable(), &colourTable()})
        for (const QString &statement : store::dialect::createTable(store::dialect::Engine::Embedded, *table))
            sql(statement);
    sql(QStringLiteral("INSERT INTO colour (No, color, colorNo) VALUES "
                       "('01', '红', 'R01'), ('02', '蓝', 'B02'), ('03', '深蓝', 'B03'), ('04', '白', 'W04')"));

    lines = std::make_unique<store::WholeDataset>(QStringLiteral("lines"));
    lines->setConnectionName(connection);
    lines->setTable(QStringLiteral("line"), &lineTable());
    colours = std::make_unique<store::WholeDataset>(QStringLiteral("colours"));
    colours->setConnectionName(connection);
    colours->setTable(QStringLiteral("colour"), &colourTable());
    // Opened only after the inserts, so colours reads the four seeded rows while lines reads an
    // empty table.
    ASSERT_TRUE(lines->open());
    ASSERT_TRUE(colours->open());
}

void ComponentTest::TearDown()
{
    // The datasets use the connection by name, so they are destroyed before it is closed and
    // removed.
    lines.reset();
    colours.reset();
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
}

void ComponentTest::sql(const QString &statement, const QVariantList &binds)
{
    // Passing false looks up the connection without opening it again.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    ASSERT_TRUE(q.prepare(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
    // Binds fill the ? placeholders by position, in list order.
    for (const QVariant &b : binds)
        q.addBindValue(b);
    ASSERT_TRUE(q.exec()) << statement.toStdString() << ": " << q.lastError().text().toStdString();
}

void ComponentTest::setLines(const QVector<Line> &rows)
{
    sql(QStringLiteral("DELETE FROM line"));
    for (const Line &r : rows)
        sql(QStringLiteral("INSERT INTO line (goodsid, name, quantity, amount) VALUES (?, ?, ?, ?)"),
            {r.goodsid, r.name, r.quantity, r.amount});
    // Without this refresh, lines would still hold the rows it read earlier, because the inserts
    // above bypass the dataset.
    ASSERT_TRUE(lines->refresh());
}
