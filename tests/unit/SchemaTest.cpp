// The account-set template: binding column positions, case-insensitive names and keys,
// and the fixed rows a new account set starts with.

#include "TestSupport.h"
#include "platform/EmbeddedServer.h"

#include "store/NavigationCatalogue.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QDate>

namespace {

// table -> "position column" pairs that windows, reports and reversal rely on.
struct Positions {
    // Name of the table to read; it may be a non-ASCII UTF-8 literal, so it is converted with
    // fromUtf8 and double-quoted when used.
    const char *table;
    // Each pair is a position, one space, then the column name, with a comma between pairs. The
    // parser in the test below takes the text before the first space as the position, so a space
    // after a comma would make that position read as 0. Positions may skip numbers; only the
    // listed ones are checked.
    const char *columns; // "0 id, 1 no, ..." — positions given explicitly
};

// Each entry is checked by EveryBindingPositionHoldsItsColumn. Names are compared after
// lowercasing, so the case of a column name here does not matter.
const Positions kBindingPositions[] = {
    {"采购订单列表", "0 purchaseorderid,1 no,4 supplier,5 department,6 employee,7 quantitysum,8 amountsum,9 paymenttypeid,10 prepaymentamount"},
    {"采购订单单据", "0 purchaseorderid,1 goodsid,2 colorno,3 name,4 modal,5 unit,6 boxqty,7 x_1,14 x_8,15 quantity,16 unitprice,17 amount"},
    {"purchase", "0 purchaseid,1 no"},
    {"purchasedetail", "0 purchaseid,1 goodsid,2 colorno,7 x_1,8 x_2,9 x_3,10 x_4,11 x_5,12 x_6,13 x_7,14 x_8,15 quantity,16 unitprice,17 amount,18 memo,19 sizeindex,20 brand,21 kind"},
    {"salesorder", "0 salesorderid,1 no,2 date,3 deliverydate,4 customer,5 department,6 employee,7 quantitysum,8 discountsum,9 amountsum,10 paymenttypeid,11 prerecievalamount"},
    {"salesorderdetail", "0 salesorderid,15 quantity,16 untiprice,17 discountrate,18 discount,19 amount,20 orderno"},
    {"sales", "0 salesid,2 no,7 quantitysum,8 discountsum,9 amountsum"},
    {"salesdetail", "0 salesid,15 quantity,16 unitprice,17 discountrate,18 discount,19 otherdiscount,20 amount,21 memo,22 sizeindex,23 brand,24 kind"},
    {"stock", "0 stockid,2 no,7 quantitysum,8 amountsum"},
    {"stockdetail", "0 stockid,15 quantity,16 unitprice,17 amount,18 memo,19 sizeindex,20 brand,21 kind"},
    {"stockmove", "0 stockmoveid,1 no,7 quantitysum,8 amountsum"},
    {"stockmovedetail", "0 stockmoveid,16 unitprice,17 amount"},
    {"boxup", "0 boxupid,1 no,5 quantitysum"},
    {"boxupdetail", "0 boxupid,15 quantity"},
    {"stocktaking", "0 stocktakingid,1 no,6 quantitysum"},
    {"stocktakingdetail", "0 stocktakingid,15 quantity,16 unitprice,17 amount"},
    {"paymentdetail", "0 paymentid,1 no,2 date,3 supplier,4 department,5 employee,6 paymenttype,7 purchaseorderid,8 paymentamount,9 prepaymentamount,10 madeby,11 audit,12 auditflag,13 tallyflag,14 memo,15 usedflag"},
    {"paymentinvoice", "0 paymentinvoiceid,1 paymentid,2 purchaseno,3 apamount,4 paidamount,5 rsamount,6 paymentamount,7 memo,8 purchaseid"},
    {"receival", "0 receivalid,1 no,2 date,3 customer,4 department,5 employee,6 paymenttype,7 salesorderid,8 receivalamount,9 prereceivalamount,10 madeby,11 audit,12 auditflag,13 tallyflag,14 memo,15 usedflag,16 receivalendflag"},
    {"receivalinvoice", "0 receivalinvoiceid,1 receivalid,2 salesno,3 aramount,4 receivedamount,5 rsamount,6 receivalamount,7 memo,8 salesid"},
    {"controlno", "0 lastid,1 salesno_1,2 salesno_2,3 purchaseno_1,4 purchaseno_2,5 stockno_1,6 stockno_2"},
    {"stemp1", "0 salesid,1 goodsid,2 colorno,3 name,4 modal,5 unit,6 boxqty,7 x_1,14 x_8,15 quantity,16 amount,17 brand,18 kind"},
    {"stemp3", "0 salesid,16 amount,17 brand,18 kind"},
    {"ptemp2", "0 purchaseid,15 quantity,16 amount,17 brand,18 kind"},
    {"temp1", "0 stockid,1 goodsid,5 unit,6 boxqty,7 x_1,14 x_8,15 quantity,16 brand,17 kind"},
    {"stockdetailtemp3", "0 stockbalanceid,15 quantity,16 brand,17 kind"},
    {"crossreport", "0 salesid,1 goodsid,6 boxqty,7 x_1,14 x_8,15 quantity,16 unitprice,17 pamount,18 amount,19 cross,20 band,21 kind"},
    {"menu1right", "0 userid,1 menuid,2 menuname,3 right"},
    {"货品材料", "0 no,1 material,2 percentage,3 goodsid"},
};

} // namespace

using SchemaTest = AccountSetTest;

// Checks the column order of each listed table against the fixed positions, so a table whose
// columns are reordered or renamed fails here and not later when something reads by position.
TEST_F(SchemaTest, EveryBindingPositionHoldsItsColumn)
{
    for (const Positions &p : kBindingPositions) {
        QSqlQuery q(module->connection());
        // LIMIT 0 returns no rows but still yields the record of columns in table order. The
        // ASSERT stops the whole test at the first table that cannot be read.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(QString::fromUtf8(p.table))))
            << p.table;
        const QSqlRecord record = q.record();
        for (const QString &pair : QString::fromUtf8(p.columns).split(QLatin1Char(','))) {
            // Text before the first space, turned into a number: "15 quantity" gives 15. Text that
            // is not a number gives 0.
            const int position = pair.section(QLatin1Char(' '), 0, 0).toInt();
            // Everything after the first space, so "15 quantity" gives "quantity".
            const QString column = pair.section(QLatin1Char(' '), 1);
            // QSqlRecord::fieldName gives an empty name for a position past the last column, so a
            // table narrower than the listed position fails this expectation.
            EXPECT_EQ(record.fieldName(position).toLower().toStdString(), column.toLower().toStdString())
                << p.table << " position " << position;
        }
    }
}

TEST_F(SchemaTest, ColumnsAndKeysIgnoreLetterCase)
{
    // The column is spelt goodsId and the key is stored as upper-case 'G1'.
    sql(QStringLiteral("INSERT INTO 货品 (goodsId, name) VALUES ('G1', 'Shirt')"));
    // Upper-case column names and a lower-case key still find the row, so both names and goodsid
    // values compare regardless of case.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NAME FROM 货品 WHERE GOODSID = 'g1'")), QStringLiteral("Shirt"));
    // Uses exec, which returns the Outcome rather than failing the test, so the refusal itself can
    // be examined. The insert clashes with 'G1' only when case is ignored.
    const store::Outcome refused = module->exec(QStringLiteral("INSERT INTO 货品 (goodsid) VALUES ('g1')"));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.refusal(), store::RefusalKind::KeyViolation);
    // The engine's text must still name the UNIQUE violation, in any letter case.
    EXPECT_TRUE(refused.error().contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive)) << refused.error().toStdString();
}

// A barcode is read from a label, letter for letter: codes that differ only in case are two codes.
TEST_F(SchemaTest, BarcodesCompareExactly)
{
    // Goods, colour and size are the same every time, so only the barcode text decides whether two
    // rows clash.
    const QString insert = QStringLiteral("INSERT INTO barcode (barcode, goodsid, colorno, sizeindex) VALUES ('%1', 'G1', '01', 1)");
    sql(insert.arg(QStringLiteral("ab1")));
    // 'AB1' beside 'ab1' is accepted, because barcode keys compare exactly.
    EXPECT_TRUE(module->exec(insert.arg(QStringLiteral("AB1"))).ok());
    const store::Outcome refused = module->exec(insert.arg(QStringLiteral("ab1")));
    EXPECT_EQ(refused.refusal(), store::RefusalKind::KeyViolation);
    // Two rows remain: 'ab1' and 'AB1'. The repeated 'ab1' was refused.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM barcode")), QStringLiteral("2"));
}

TEST_F(SchemaTest, TemplateHoldsTheAdministratorAndOneMenuRowPerEntry)
{
    // The three flags are joined with no separator, so "110" means superflag 1, unauditflag 1 and
    // usedflag 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT clientid || ',' || no || ',' || clientname || ',' || password || ',' || "
                                    "superflag || unauditflag || usedflag FROM clientright")),
              QStringLiteral("1,1,admin,admin,110"));
    // The template holds as many menu rows as there are navigation entries.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM menu")).toInt(), int(store::navigationEntries().size()));
    // Menu id 408 is expected to give an empty text, not a name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT menuname FROM menu WHERE menuid = '408'")), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT menuname FROM menu WHERE menuid = '404'")), QStringLiteral("库存汇总表"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT menuname FROM menu WHERE menuid = '100'")), QStringLiteral("货品资料"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT menuname FROM menu WHERE menuid = '601'")), QStringLiteral("备份恢复"));
}

// Uses a plain TEST rather than the fixture, with its own embedded server in a temporary folder
// that is removed when the test ends.
TEST(SystemDatabase, NewAccountRowTakesItsCreationTime)
{
    QTemporaryDir folder;
    platform::EmbeddedServer server(folder.path());
    ASSERT_TRUE(server.create(QStringLiteral("system"), systemBackup(), platform::DatabaseKind::System).ok());
    QSqlDatabase db = server.open(QStringLiteral("system")).value();
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO account (accountid, accountno, accountname) VALUES (1, 'A1', 'x')")));
        // begindate is not given in the insert. Its first ten characters must be today's date in
        // ISO form (yyyy-MM-dd).
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT substr(begindate, 1, 10) FROM account")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QDate::currentDate().toString(Qt::ISODate));
    }
    platform::DatabaseServer::closeConnection(db);
}

// The purchase lines' kept sums follow every write of the lines, and an account set made before
// they existed gets them filled from the lines it holds.
TEST_F(SchemaTest, PurchaseCostKeepsTheSumsOfThePurchaseLines)
{
    // Recomputes the expected sums straight from purchasedetail. Amounts are scaled by 10000 and
    // rounded to whole units, and a null sum becomes 0. 'A1' and 'a1' fall into one group only
    // because goodsid compares regardless of case.
    const QString fromLines = QStringLiteral(
        "SELECT group_concat(g || ':' || q || ':' || u, ' ') FROM (SELECT upper(goodsid) AS g, sum(quantity) AS q, "
        "coalesce(CAST(round(sum(amount) * 10000) AS INTEGER), 0) AS u FROM purchasedetail GROUP BY goodsid ORDER BY 1) AS kept");
    // Reads the kept sums. Rows whose quantity and amount are both 0 are left out, so a goods item
    // with no lines left does not appear.
    const QString kept = QStringLiteral(
        "SELECT group_concat(g || ':' || q || ':' || u, ' ') FROM (SELECT upper(goodsid) AS g, quantity AS q, "
        "amountunits AS u FROM purchasecost WHERE quantity <> 0 OR amountunits <> 0 ORDER BY 1) AS kept");
    // The amount is pasted in as raw SQL, so passing "NULL" stores a null amount.
    auto line = [this](int id, const char *goods, const char *colour, int quantity, const char *amount) {
        sql(QStringLiteral("INSERT INTO purchasedetail (purchaseid, goodsid, colorno, quantity, amount) "
                           "VALUES (%1, '%2', '%3', %4, %5)")
                .arg(id).arg(QLatin1String(goods), QLatin1String(colour)).arg(quantity).arg(QLatin1String(amount)));
    };
    line(1, "A1", "01", 10, "200.0001");
    line(1, "A1", "02", 6, "150.5");
    line(2, "a1", "01", 4, "99.9999"); // the same goods item, spelt in small letters
    line(2, "B2", "01", -3, "-45");    // a reversal copy's negative line
    line(3, "C3", "01", 5, "NULL");
    // A1: quantity 10+6+4 = 20 and amount 200.0001+150.5+99.9999 = 450.5, giving 4505000 units.
    // B2: quantity -3 and amount -45, giving -450000. C3: quantity 5 and a null amount, giving 0.
    EXPECT_EQ(scalar(kept), QStringLiteral("A1:20:4505000 B2:-3:-450000 C3:5:0"));
    EXPECT_EQ(scalar(kept), scalar(fromLines));

    // Moves a line from A1 to B2 and changes it. A1 becomes 10+4 = 14 and 300 → 3000000. B2
    // becomes -3+7 = 4 and -45+70 = 25 → 250000.
    sql(QStringLiteral("UPDATE purchasedetail SET goodsid = 'B2', quantity = 7, amount = 70 WHERE purchaseid = 1 AND colorno = '02'"));
    // Changing a column the sums do not read must leave every expected value unchanged.
    sql(QStringLiteral("UPDATE purchasedetail SET memo = 'x'")); // a column the sums do not read
    // Removing C3's only line brings it to 0 and 0, which the kept query hides.
    sql(QStringLiteral("DELETE FROM purchasedetail WHERE purchaseid = 3"));
    EXPECT_EQ(scalar(kept), QStringLiteral("A1:14:3000000 B2:4:250000"));
    EXPECT_EQ(scalar(kept), scalar(fromLines));

    // An older account set (made before the version stamp): the table and its keeping are made
    // at connect, filled from the lines.
    sql(QStringLiteral("DROP TABLE purchasecost"));
    // Without the version stamp, the connection treats the account set as an older one and
    // rebuilds purchasecost from the lines.
    sql(QStringLiteral("DROP TABLE schemaversion"));
    const QString name = module->connectedDatabase();
    module->disconnect();
    ASSERT_TRUE(module->connectTo(name));
    EXPECT_EQ(scalar(kept), QStringLiteral("A1:14:3000000 B2:4:250000"));
    // 'b2' in small letters counts toward B2: quantity 4+1 = 5 and amount 25.0001 → 250001.
    line(4, "b2", "03", 1, "0.0001");
    EXPECT_EQ(scalar(kept), QStringLiteral("A1:14:3000000 B2:5:250001"));
}

// A failure any command may meet says in words what happened and what to do, the engine's own
// text kept below it; other failures read as the engine gave them.
TEST(EngineFailures, AreSaidInWordsWithTheEngineTextBelow)
{
    const QString busy = QStringLiteral("另一台工作站正在保存数据，等候超时，本次操作没有保存。请稍后再试一次。");
    const QString lost = QStringLiteral("与服务器的连接已断开，本次操作没有保存。");
    const QString twice = QStringLiteral("要保存的内容与已有的记录重复（可能另一台工作站刚刚保存了相同的内容），本次操作没有保存。请刷新后再试。");
    const QString clash = QStringLiteral("另一台工作站同时在修改相同的数据，本次操作没有保存。请再试一次。");
    // code is the engine's native error code. said is the worded message expected in front. below
    // is the engine text expected after it, as shown by the cases: the "ERROR:  " and "DETAIL:  "
    // prefixes, the "(55P03)" suffix and a trailing newline are gone, while a "FATAL:" text stays
    // whole.
    struct Case {
        const char *engineText;
        const char *code;
        QSqlError::ErrorType type;
        QString said; // empty: the engine's text alone
        const char *below;
    } cases[] = {
        {"ERROR:  canceling statement due to lock timeout\n(55P03)", "55P03", QSqlError::StatementError, busy,
         "canceling statement due to lock timeout"},
        {"database is locked", "5", QSqlError::StatementError, busy, "database is locked"},
        {"FATAL:  terminating connection due to administrator command\nserver closed the connection unexpectedly", "57P01",
         QSqlError::StatementError, lost, "FATAL:  terminating connection due to administrator command\nserver closed the connection unexpectedly"},
        {"no connection to the server\n", "", QSqlError::StatementError, lost, "no connection to the server"},
        {"ERROR:  duplicate key value violates unique constraint \"key_x\"\nDETAIL:  Key (id)=(1) already exists.", "23505",
         QSqlError::StatementError, twice, "duplicate key value violates unique constraint \"key_x\"\nKey (id)=(1) already exists."},
        {"UNIQUE constraint failed: x.id", "2067", QSqlError::StatementError, twice, "UNIQUE constraint failed: x.id"},
        {"ERROR:  deadlock detected", "40P01", QSqlError::StatementError, clash, "deadlock detected"},
        {"ERROR:  division by zero", "22012", QSqlError::StatementError, QString(), "division by zero"},
    };
    for (const Case &c : cases) {
        // The engine text goes in as the database text, with no driver text, together with the
        // case's error type and native code.
        const QSqlError error(QString(), QString::fromUtf8(c.engineText), c.type, QString::fromLatin1(c.code));
        const QString below = QString::fromUtf8(c.below);
        // A worded case expects its message, a blank line, then the engine text. "division by
        // zero" has no worded message, so its engine text is expected alone.
        EXPECT_EQ(store::dialect::errorText(error), c.said.isEmpty() ? below : c.said + QStringLiteral("\n\n") + below)
            << c.engineText;
        // Only the two cases worded as a lost connection may report lostConnection.
        EXPECT_EQ(store::dialect::lostConnection(error), c.said == lost) << c.engineText;
    }
}
