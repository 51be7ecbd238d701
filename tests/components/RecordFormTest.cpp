// The record inspector: editors follow the current row, write into it, and take no input while
// read-only; bound controls are found by column and by caption.

#include "ComponentFixture.h"

#include "components/BoundControl.h"
#include "components/DateBox.h"
#include "components/RecordForm.h"

#include "platform/ScriptedMessages.h"
#include "store/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using components::EditorKind;
using components::RecordForm;
using store::Dataset;

namespace {

// Lines G1 and G2, the inspector over them with one row of each kind, shown.
struct FormSetUp {
    // Rows are added after the form is bound to lines, so each editor shows the current row from
    // the start; goodsid takes the default kind, which the tests use as a QLineEdit.
    explicit FormSetUp(Dataset *lines) : inspector(lines)
    {
        inspector.addRow(QStringLiteral("goodsid"), QStringLiteral("货品编码"));
        inspector.addRow(QStringLiteral("paid"), QStringLiteral("已付"), EditorKind::CheckBox);
        // The first braced list gives the combo box its two entries; the memo case picks entry 1
        // by index.
        inspector.addRow(QStringLiteral("memo"), QStringLiteral("备注"), EditorKind::ComboBox,
                         {{QStringLiteral("自己销"), QStringLiteral("代销")}, {}});
        inspector.addRow(QStringLiteral("date"), QStringLiteral("日期"), EditorKind::Date);
        inspector.addRow(QStringLiteral("name"), QStringLiteral("货品名称"), EditorKind::Memo);
        // The caption holds a space on purpose: the lookup test finds the control by "密 码" but not
        // by "密码".
        inspector.addRow(QStringLiteral("color"), QStringLiteral("密 码"), EditorKind::Password);
        // Shown at a real size so that QTest mouse clicks land on the editors.
        inspector.resize(400, 400);
        inspector.show();
    }
    // Returns nullptr when the column's editor is not of type T, which the callers' ASSERTs catch.
    template <typename T> T *editor(const char *column) { return qobject_cast<T *>(inspector.editor(QString::fromUtf8(column))); }

    // Each test declares FormSetUp after setLines, so the form is destroyed before the fixture's
    // dataset it is bound to.
    RecordForm inspector;
};

} // namespace

using RecordFormTest = ComponentTest;

TEST_F(RecordFormTest, CheckBoxWritesABooleanAndReadsItBack)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}, {QStringLiteral("G2"), QStringLiteral("长裤"), 1, 1}});
    FormSetUp s(lines.get());
    auto *box = s.editor<QCheckBox>("paid");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    // An unchecked box is read as the text "False" both through the form and through the dataset.
    EXPECT_EQ(s.inspector.text(QStringLiteral("paid")), QStringLiteral("False"));

    // Forms start read-only; without this the click would change nothing.
    s.inspector.setEditable(true);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(lines->state(), Dataset::State::Edit);
    EXPECT_EQ(lines->value(QStringLiteral("paid")), QVariant(true));
    EXPECT_EQ(lines->text(QStringLiteral("paid")), QStringLiteral("True"));
    // Posting ends the edit before the row changes, so moving away and back shows the stored true,
    // not a pending one.
    ASSERT_TRUE(lines->post());

    // Changing the current row reloads the check box from G2 (false) and then from G1 (true).
    lines->setCurrentRow(1);
    EXPECT_FALSE(box->isChecked());
    lines->setCurrentRow(0);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(s.inspector.text(QStringLiteral("paid")), QStringLiteral("True"));
}

TEST_F(RecordFormTest, ReadOnlyRowsTakeNoInput)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    FormSetUp s(lines.get());
    auto *code = s.editor<QLineEdit>("goodsid");
    auto *box = s.editor<QCheckBox>("paid");
    ASSERT_TRUE(code && box);

    // While the form is read-only neither typing nor clicking changes an editor or starts an edit;
    // lines stay in Browse.
    EXPECT_FALSE(s.inspector.isEditable()); // inspectors start read-only
    QTest::keyClicks(code, QStringLiteral("X"));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(code->text(), QStringLiteral("G1"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(lines->state(), Dataset::State::Browse);

    s.inspector.setEditable(true);
    // A single row can stay read-only inside an editable form; its check box still ignores the
    // click.
    s.inspector.setRowReadOnly(QStringLiteral("paid"), true);
    QTest::keyClicks(code, QStringLiteral("X"));
    QTest::mouseClick(box, Qt::LeftButton);
    // The key typed goes after the existing text, giving G1X.
    EXPECT_EQ(lines->text(QStringLiteral("goodsid")), QStringLiteral("G1X"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(lines->value(QStringLiteral("paid")), QVariant(false));

    // Cancelling the edit brings the editor back to the stored G1.
    lines->cancel();
    EXPECT_EQ(code->text(), QStringLiteral("G1"));
}

TEST_F(RecordFormTest, EveryKindOfEditorWritesAndFollowsTheRow)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}, {QStringLiteral("G2"), QStringLiteral("长裤"), 1, 1}});
    // G2 gets a date with a time and a memo that is one of the combo entries; refresh() reloads
    // lines so the form sees them.
    sql(QStringLiteral("UPDATE line SET date = '2024-03-05 10:20:00', memo = '代销' WHERE goodsid = 'G2'"));
    ASSERT_TRUE(lines->refresh());
    FormSetUp s(lines.get());
    s.inspector.setEditable(true);

    struct Case {
        const char *column;
        std::function<void()> enter;
        const char *stored;
    };
    // Each case enters a value through the editor's own API: the combo box both by list index and
    // by free edit text, and the date on a leap day.
    const Case cases[] = {
        {"goodsid", [&] { s.editor<QLineEdit>("goodsid")->setText(QStringLiteral("G7")); }, "G7"},
        {"memo", [&] { s.editor<QComboBox>("memo")->setCurrentIndex(1); }, "代销"},
        {"memo", [&] { s.editor<QComboBox>("memo")->setEditText(QStringLiteral("寄售")); }, "寄售"},
        {"date", [&] { s.editor<components::DateBox>("date")->setDateText(QStringLiteral("2024-02-29")); }, "2024-02-29"},
        {"name", [&] { s.editor<QPlainTextEdit>("name")->setPlainText(QStringLiteral("两行\n文字")); }, "两行\n文字"},
        {"color", [&] { s.editor<QLineEdit>("color")->setText(QStringLiteral("secret")); }, "secret"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const QString column = QString::fromUtf8(c.column);
        c.enter();
        EXPECT_EQ(lines->text(column), QString::fromUtf8(c.stored));
        EXPECT_EQ(s.inspector.text(column), QString::fromUtf8(c.stored));
        // Each case is cancelled so the next starts from the unedited G1.
        lines->cancel();
    }

    // Moving to G2 shows its values; its date without the time, a null date as empty.
    lines->setCurrentRow(1);
    EXPECT_EQ(s.inspector.text(QStringLiteral("goodsid")), QStringLiteral("G2"));
    // The stored time is dropped; only the date is shown.
    EXPECT_EQ(s.inspector.text(QStringLiteral("date")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(s.inspector.text(QStringLiteral("memo")), QStringLiteral("代销"));
    EXPECT_EQ(s.inspector.text(QStringLiteral("name")), QStringLiteral("长裤"));
    lines->setCurrentRow(0);
    // G1's date is null and is shown as empty, not as a default date.
    EXPECT_EQ(s.inspector.text(QStringLiteral("date")), QString());
    EXPECT_TRUE(s.editor<components::DateBox>("date")->isEmpty());
    EXPECT_EQ(s.editor<QLineEdit>("color")->echoMode(), QLineEdit::Password);
}

TEST_F(RecordFormTest, ControlsAreFoundByColumnOrCaption)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    FormSetUp s(lines.get());
    // Lookup by column ignores case; lookup by caption needs the exact text, space included.
    EXPECT_EQ(components::findBoundControl(&s.inspector, QStringLiteral("GOODSID")), s.inspector.editor(QStringLiteral("goodsid")));
    EXPECT_EQ(components::findBoundControl(&s.inspector, QStringLiteral("密 码")), s.inspector.editor(QStringLiteral("color")));
    EXPECT_EQ(components::findBoundControl(&s.inspector, QStringLiteral("密码")), nullptr);

    // A changed caption is what the lookup by caption then matches.
    s.inspector.setCaption(QStringLiteral("goodsid"), QStringLiteral("编码"));
    EXPECT_EQ(s.inspector.caption(QStringLiteral("goodsid")), QStringLiteral("编码"));
    EXPECT_EQ(components::findBoundControl(&s.inspector, QStringLiteral("编码")), s.inspector.editor(QStringLiteral("goodsid")));

    s.inspector.setRowHidden(QStringLiteral("goodsid"), true);
    // A hidden row is not found, even by its column.
    EXPECT_EQ(components::findBoundControl(&s.inspector, QStringLiteral("goodsid")), nullptr);
}

// A box of a numeric column writes only numbers that fit; leaving it with anything else is told
// and keeps the box in edit, the dataset holding no wrapped or zeroed value.
TEST_F(RecordFormTest, NumberBoxesRefuseWhatDoesNotFit)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 7, 10}});
    RecordForm inspector(lines.get());
    inspector.addRow(QStringLiteral("quantity"), QStringLiteral("数量"));
    inspector.addRow(QStringLiteral("amount"), QStringLiteral("金额"));
    inspector.resize(400, 200);
    inspector.show();
    platform::ScriptedMessages messages;
    messages.setLenient(true);
    inspector.binding().setMessages(&messages);
    inspector.setEditable(true);
    auto *quantity = qobject_cast<QLineEdit *>(inspector.editor(QStringLiteral("quantity")));
    auto *amount = qobject_cast<QLineEdit *>(inspector.editor(QStringLiteral("amount")));
    ASSERT_TRUE(quantity && amount);

    // Full-width digits are taken as the number 12.
    quantity->setText(QStringLiteral("１２"));
    amount->setText(QStringLiteral("-0.5"));
    EXPECT_TRUE(inspector.binding().finishTyping());
    EXPECT_EQ(lines->value(QStringLiteral("quantity")).toLongLong(), 12);
    // fromUnits counts ten-thousandths, so -0.5 is -5000 units.
    EXPECT_EQ(store::Money::fromVariant(lines->value(QStringLiteral("amount"))), store::Money::fromUnits(-5000));

    // In turn: not a number, too large by exponent, nan, twelve integer digits where the largest
    // amount shown below has eleven, and a fifth decimal place.
    for (const char *typed : {"abc", "1e20", "nan", "100000000000", "0.00015"}) {
        messages.clear();
        amount->setText(QString::fromUtf8(typed));
        // Emitted by hand because nothing here moves the focus; the refusal is checked as the box
        // is left.
        emit amount->editingFinished();
        EXPECT_EQ(messages.shown().size(), 1) << typed;
        EXPECT_EQ(amount->text(), QString::fromUtf8(typed)) << "the box keeps what was typed";
        EXPECT_EQ(store::Money::fromVariant(lines->value(QStringLiteral("amount"))), store::Money::fromUnits(-5000)) << typed;
        // finishTyping() keeps failing while the box still holds the refused text.
        EXPECT_FALSE(inspector.binding().finishTyping()) << typed;
    }
    // 1.5 does not fit the whole-number quantity column, so the stored 12 stays.
    quantity->setText(QStringLiteral("1.5"));
    EXPECT_EQ(lines->value(QStringLiteral("quantity")).toLongLong(), 12);
}

// A money box shows every amount in plain digits with all its decimals, which it takes back as
// they are: never "1e-04" or "1e+10", which it would refuse.
TEST_F(RecordFormTest, MoneyBoxesShowAmountsAsTheyTakeThem)
{
    const struct {
        double amount;
        const char *shown;
    } cases[] = {{0.0001, "0.0001"}, {-0.0005, "-0.0005"}, {10000000000, "10000000000"}, {99999999999.9999, "99999999999.9999"}, {87.5, "87.5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, c.amount}});
        RecordForm inspector(lines.get());
        inspector.addRow(QStringLiteral("amount"), QStringLiteral("金额"));
        platform::ScriptedMessages messages;
        inspector.binding().setMessages(&messages);
        inspector.setEditable(true);
        auto *amount = qobject_cast<QLineEdit *>(inspector.editor(QStringLiteral("amount")));
        ASSERT_TRUE(amount);
        // The shown text is checked first; finishTyping() then takes it back without a message, so
        // what is shown is also accepted.
        EXPECT_EQ(amount->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(inspector.binding().finishTyping());
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

// A date still being typed when the window saves is taken by finishTyping(); one that is no date
// stops it with a message, the row keeping its date.
TEST_F(RecordFormTest, DateBeingTypedIsTakenOrRefusedBeforeSave)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 7, 10}});
    FormSetUp s(lines.get());
    platform::ScriptedMessages messages;
    messages.setLenient(true);
    s.inspector.binding().setMessages(&messages);
    s.inspector.setEditable(true);
    auto *date = s.editor<components::DateBox>("date");
    ASSERT_NE(date, nullptr);

    // Eight digits with no separators are accepted and shown again as 2026-12-13.
    date->setText(QStringLiteral("20261213"));
    EXPECT_TRUE(s.inspector.binding().finishTyping());
    EXPECT_EQ(lines->text(QStringLiteral("date")), QStringLiteral("2026-12-13"));
    EXPECT_EQ(date->text(), QStringLiteral("2026-12-13"));

    // Month 13 is refused with one message; the box keeps the typed text and the row keeps the
    // date taken before.
    date->setText(QStringLiteral("2026-13-01"));
    EXPECT_FALSE(s.inspector.binding().finishTyping());
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(date->text(), QStringLiteral("2026-13-01"));
    EXPECT_EQ(lines->text(QStringLiteral("date")), QStringLiteral("2026-12-13"));
}
