// The stored side of the goods, sizes and users windows on the data layer alone: what a goods
// type copies, the model text of the stored material lines, the numbers new rows take, the
// rights rows of a user and the password change; each writer is one step of its caller's unit
// of work.

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "masterdata/core/GoodsBook.h"
#include "masterdata/core/SizeBook.h"
#include "masterdata/core/UserBook.h"
#include "platform/PasswordDigest.h"
#include "store/UnitOfWork.h"

#include <functional>

namespace {

class MasterDataCoreTest : public AccountSetTest {
protected:
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }
};

// One material line gives its name alone, without a percentage. Several lines give "N%name" joined
// by "+", each percentage rounded to a whole number: 33.4→33, 33.5→34, 33.1→33.
TEST(ModelTextTest, ComposesTheMaterialLines)
{
    const struct {
        masterdata::MaterialLines lines;
        const char *text;
    } cases[] = {
        {{{QStringLiteral("棉"), 80}}, "棉"},
        {{{QStringLiteral("棉"), 60}, {QStringLiteral("涤纶"), 30}}, "60%棉+30%涤纶"},
        {{{QStringLiteral("棉"), 33.4}, {QStringLiteral("麻"), 33.5}, {QStringLiteral("丝"), 33.1}}, "33%棉+34%麻+33%丝"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(masterdata::modelText(c.lines), QString::fromUtf8(c.text));

    masterdata::MaterialLines many; // more lines than a model text ever had
    for (int i = 0; i < 25; ++i)
        many.push_back({QStringLiteral("M%1").arg(i), 4});
    // Twenty-five lines give 24 joins, so no line is dropped however many there are.
    EXPECT_EQ(masterdata::modelText(many).count(QLatin1Char('+')), 24);
}

TEST_F(MasterDataCoreTest, ATypeCopiesItsGroupsMembersInTheOrderTheyWereAddedAndGoesWithoutThem)
{
    // The empty account set has no size group, so the answer is false until groups are inserted.
    EXPECT_FALSE(masterdata::anySizeGroup(*module).value());
    sql(QStringLiteral("insert into Sizegroup(No,SizeGroup) values('01','上衣'),('02','裤子')"));
    // Added out of their numbers' order: the copy keeps the order of adding.
    sql(QStringLiteral("insert into sizegrooupsize(no,Sizegroup,size,sizeid) "
                       "values(2,'上衣','M',2),(1,'上衣','S',1),(1,'裤子','30',5)"));
    EXPECT_TRUE(masterdata::anySizeGroup(*module).value());

    // Each call copies the named group's members into GoodTypesize under the type's name.
    ASSERT_TRUE(masterdata::copyTypeSizes(*module, QStringLiteral("衬衫"), QStringLiteral("上衣")).ok());
    ASSERT_TRUE(masterdata::copyTypeSizes(*module, QStringLiteral("西裤"), QStringLiteral("裤子")).ok());
    EXPECT_EQ(rows(QStringLiteral("select goodstype,size,sizeid from GoodTypesize order by rowid")),
              QStringLiteral("衬衫,M,2;衬衫,S,1;西裤,30,5"));

    // Removing 衬衫's sizes leaves 西裤's rows alone.
    ASSERT_TRUE(masterdata::removeTypeSizes(*module, QStringLiteral("衬衫")).ok());
    EXPECT_EQ(rows(QStringLiteral("select goodstype,size from GoodTypesize")), QStringLiteral("西裤,30"));
}

// A writer is one step of the command that calls it: its failure undoes the whole command.
TEST_F(MasterDataCoreTest, AFailedWriterUndoesItsCallersUnitOfWork)
{
    sql(QStringLiteral("insert into Sizegroup(No,SizeGroup) values('01','上衣')"));
    sql(QStringLiteral("insert into sizegrooupsize(no,Sizegroup,size) values(1,'上衣','S')"));
    sql(QStringLiteral("insert into menu(menuid,menuname) values('m1','采购')"));
    // After these two calls, writes to GoodTypesize and menu1right fail with these texts, as the
    // steps' errors below show.
    refuse(QStringLiteral("refuse_sizes"), QStringLiteral("GoodTypesize"), {}, QStringLiteral("sizes refused"));
    refuse(QStringLiteral("refuse_rights"), QStringLiteral("menu1right"), {}, QStringLiteral("rights refused"));
    const struct {
        const char *what;
        std::function<store::Outcome()> step;
        const char *refusal;
    } cases[] = {
        {"type sizes", [&] { return masterdata::copyTypeSizes(*module, QStringLiteral("衬衫"), QStringLiteral("上衣")); },
         "sizes refused"},
        {"rights", [&] { return masterdata::copyMenuRights(*module, 7); }, "rights refused"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new unit of work per case: the GoodsType row written inside it must vanish once the
        // step fails, because the commit then fails too.
        store::UnitOfWork work(module->connection());
        ASSERT_TRUE(module->exec(QStringLiteral("insert into GoodsType(GoodType,SizeGroup) values('衬衫','上衣')")).ok());
        const store::Outcome stepped = c.step();
        EXPECT_FALSE(stepped.ok());
        EXPECT_TRUE(stepped.error().contains(QLatin1String(c.refusal))) << stepped.error().toStdString();
        const store::Outcome committed = work.commit();
        EXPECT_FALSE(committed.ok());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from GoodsType")), QStringLiteral("0"));
    }
}

TEST_F(MasterDataCoreTest, TheModelTextIsWrittenFromTheGoodsStoredMaterialLines)
{
    // G1 has two material lines, G2 one and G3 none, and all start with the same model text 旧.
    sql(QStringLiteral("insert into 货品(goodsid,name,modal) values('G1','甲','旧'),('G2','乙','旧'),('G3','丙','旧')"));
    sql(QStringLiteral("insert into 货品材料(goodsid,no,material,percentage) values"
                       "('G1','M1','棉',60),('G2','M1','棉',100),('G1','M2','涤纶',40)"));
    for (const char *goods : {"G1", "G2", "G3"})
        ASSERT_TRUE(masterdata::writeModel(*module, QString::fromLatin1(goods)).ok());
    // G3, with no lines, has its old text replaced by an empty one, not kept.
    EXPECT_EQ(rows(QStringLiteral("select goodsid,modal from 货品 order by goodsid")),
              QStringLiteral("G1,60%棉+40%涤纶;G2,棉;G3,"));
}

TEST_F(MasterDataCoreTest, NewRowsTakeTheNumbersThatAreFree)
{
    // Colour lines: one past the greatest as a number, not as a text.
    EXPECT_EQ(masterdata::nextColourLineNumber(*module).value(), 1);
    sql(QStringLiteral("insert into 货品颜色(goodsID,colorNo,no) values('G1','R01','9'),('G2','B02','10')"));
    EXPECT_EQ(masterdata::nextColourLineNumber(*module).value(), 11);

    // Sizes: the count plus one, unless a size carries that number after a deletion.
    const struct {
        // Each row is (No, sizeID, size). In the third case the count plus one, 3, is taken by No
        // 3, giving 4. In the fourth, sizeID 7 pushes the answer to 8.
        const char *sizes; // rows of sizeID (No, sizeID, size)
        qint64 next;
    } cases[] = {
        {nullptr, 1},
        {"(1,1,'S'),(2,2,'M')", 3},
        {"(1,1,'S'),(3,3,'L')", 4},
        {"(1,1,'S'),(3,7,'L')", 8}, // past every number and id
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sizes ? c.sizes : "none");
        // The table is emptied for each case so no case sees another's rows.
        sql(QStringLiteral("delete from sizeID"));
        if (c.sizes)
            sql(QStringLiteral("insert into sizeID(No,sizeID,size) values ") + QString::fromLatin1(c.sizes));
        EXPECT_EQ(masterdata::nextSizeNumber(*module).value(), c.next);
    }

    sql(QStringLiteral("insert into sizegrooupsize(no,Sizegroup,size) values(1,'上衣','S'),(2,'上衣','M'),(1,'裤子','30')"));
    // Only 上衣's members are counted, and 30 of 裤子 is not; a group without members gives 0, not a
    // failure.
    EXPECT_EQ(masterdata::memberCount(*module, QStringLiteral("上衣")).value(), 2);
    EXPECT_EQ(masterdata::memberCount(*module, QStringLiteral("帽子")).value(), 0);

    sql(QStringLiteral("insert into 货品(goodsid,stopflag) values('G1',null),('G2',0),('G3',1)"));
    // A null stop flag counts as not stopped, so G1 and G2 are pickable and G3 is not.
    EXPECT_EQ(masterdata::pickableGoodsCount(*module).value(), 2);
}

TEST_F(MasterDataCoreTest, AUsersRightsAreACopyOfTheMenuSwitchedOffAndGoWithThem)
{
    EXPECT_EQ(masterdata::nextUserId(*module).value(), 2); // the template's admin is 1
    sql(QStringLiteral("delete from menu"));
    sql(QStringLiteral("insert into menu(menuid,menuname) values('m2','销售'),('m1','采购')"));
    // Each user gets a row for every menu row, in the menu's order of adding (m2 first), each with
    // its right switched off.
    ASSERT_TRUE(masterdata::copyMenuRights(*module, 2).ok());
    ASSERT_TRUE(masterdata::copyMenuRights(*module, 3).ok());
    EXPECT_EQ(rows(QStringLiteral("select userid,menuid,menuname,\"right\" from menu1right order by rowid")),
              QStringLiteral("2,m2,销售,0;2,m1,采购,0;3,m2,销售,0;3,m1,采购,0"));
    // Only user 2's rights go; user 3's copy stays.
    ASSERT_TRUE(masterdata::removeRights(*module, 2).ok());
    EXPECT_EQ(rows(QStringLiteral("select userid,menuid from menu1right order by rowid")), QStringLiteral("3,m2;3,m1"));
}

TEST_F(MasterDataCoreTest, APasswordChangesOnlyFromTheRightOldOne)
{
    using masterdata::PasswordChange;
    const QString user = QStringLiteral("admin"); // stored in clear as "admin" by the template
    const struct {
        const char *user;
        const char *old;
        PasswordChange answer;
        const char *stored; // the password that matches afterwards
    } cases[] = {
        {"admin", "Admin", PasswordChange::WrongPassword, "admin"}, // exactly, with case
        {"nobody", "admin", PasswordChange::WrongPassword, "admin"},
        {"admin", "admin", PasswordChange::Changed, "secret"},
        {"admin", "admin", PasswordChange::WrongPassword, "secret"},
        {"admin", "secret", PasswordChange::Changed, "again"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.old);
        // When a refusal is expected, "other" is offered as the new password, so the check below
        // shows that the refused call changed nothing.
        const QString next = c.answer == PasswordChange::Changed ? QString::fromLatin1(c.stored) : QStringLiteral("other");
        const store::Fetched<PasswordChange> changed =
            masterdata::changePassword(*module, QString::fromLatin1(c.user), QString::fromLatin1(c.old), next);
        ASSERT_TRUE(changed.ok()) << changed.error().toStdString();
        EXPECT_EQ(changed.value(), c.answer);
        // The stored value is matched through `checkPassword`, which accepts both the template's
        // clear text and the digest written by a change.
        const QString stored = scalar(QStringLiteral("select password from clientright where clientname='admin'"));
        EXPECT_TRUE(platform::checkPassword(stored, QString::fromLatin1(c.stored)).matches);
    }
    // After the changes the stored password is a digest, no longer clear text.
    EXPECT_TRUE(platform::isPasswordDigest(scalar(QStringLiteral("select password from clientright where clientname='admin'"))));
}

TEST_F(MasterDataCoreTest, APasswordChangeIsLoggedWithItsUserAndARefusedOneIsNot)
{
    // The log records this name as the username of the change.
    module->context.userName = QStringLiteral("admin");
    // A wrong old password is answered with `WrongPassword`, not a failure, and writes no log row.
    ASSERT_EQ(masterdata::changePassword(*module, QStringLiteral("admin"), QStringLiteral("wrong"), QStringLiteral("x1")).value(),
              masterdata::PasswordChange::WrongPassword);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from operationlog")), QStringLiteral("0"));
    ASSERT_EQ(masterdata::changePassword(*module, QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("x1")).value(),
              masterdata::PasswordChange::Changed);
    EXPECT_EQ(rows(QStringLiteral("select username,action,object,objectno from operationlog")),
              QStringLiteral("admin,修改密码,用户,admin"));
}

} // namespace

TEST(MadeBarcodeTest, JoinsGoodsColourAndTwoDigitSize)
{
    const struct {
        const char *goods;
        const char *colour;
        int size;
        const char *code;
    } cases[] = {{"G001", "01", 3, "G0010103"}, {"G001", "R1", 8, "G001R108"}, {"A", "", 1, "A01"}};
    for (const auto &c : cases)
        EXPECT_EQ(masterdata::madeBarcode(QString::fromUtf8(c.goods), QString::fromUtf8(c.colour), c.size), QString::fromUtf8(c.code));
}

// Codes are made for the colours and sizes that have none, in colour-line and size order; a code
// another goods item holds (letter for letter) is left out and named.
TEST_F(MasterDataCoreTest, BarcodesAreMadeForEveryColourAndSizeWithoutOne)
{
    // 衬衫 has sizes S, M and L at indexes 1 to 3. G001's colour lines are 02 then 01.
    sql(QStringLiteral("insert into GoodsType(GoodType,SizeGroup) values('衬衫','S-M-L')"));
    sql(QStringLiteral("insert into GoodTypesize(goodstype,size) values('衬衫','S'),('衬衫','M'),('衬衫','L')"));
    sql(QStringLiteral("insert into 货品(goodsid,goodstype) values('G001','衬衫'),('G002','衬衫')"));
    sql(QStringLiteral("insert into 货品颜色(goodsID,colorNo) values('G001','02'),('G001','01'),('G002','01')"));
    // G001 already has a code for colour 02, size 2. G0010103 is held by G002, and g0010101, which
    // G002 also holds, differs from G0010101 in letter case.
    sql(QStringLiteral("insert into barcode(barcode,goodsid,colorno,sizeindex) "
                       "values('6900001','G001','02',2),('G0010103','G002','01',1),('g0010101','G002','01',2)"));

    const store::Fetched<masterdata::MadeBarcodes> made = masterdata::makeBarcodes(*module, QStringLiteral("G001"));
    ASSERT_TRUE(made.ok()) << made.error().toStdString();
    // Six colour and size pairs, minus the one that has a code, minus the taken G0010103, leaves
    // 4. G0010101 is still made because the held g0010101 differs in case.
    EXPECT_EQ(made.value().made, 4);
    EXPECT_EQ(made.value().taken, QStringList{QStringLiteral("G0010103")});
    EXPECT_EQ(rows(QStringLiteral("select barcode,colorno,sizeindex from barcode where goodsid='G001' order by rowid")),
              QStringLiteral("6900001,02,2;G0010201,02,1;G0010203,02,3;G0010101,01,1;G0010102,01,2"));

    // Again: nothing is left to make but the taken code.
    const store::Fetched<masterdata::MadeBarcodes> again = masterdata::makeBarcodes(*module, QStringLiteral("G001"));
    ASSERT_TRUE(again.ok());
    // Every pair now has a code except the taken one, which is named again.
    EXPECT_EQ(again.value().made, 0);
    EXPECT_EQ(again.value().taken, QStringList{QStringLiteral("G0010103")});
    // The three codes inserted at the start plus the four made give 7.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from barcode")), QStringLiteral("7"));
}
