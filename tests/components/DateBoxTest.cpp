// The date box from the keyboard: a typed date in any of the usual spellings is taken and shown
// as yyyy-mm-dd, Tab leaves, a text that is no date is told and kept, Alt+Down and F4 open the
// calendar, and a box can be emptied.

#include "components/DateBox.h"

#include "platform/ScriptedMessages.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using components::DateBox;

namespace {

// A box between two line edits, in an active window.
struct Row {
    Row()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        box->setMessages(&messages);
        messages.setLenient(true);
        window.show();
        window.activateWindow();
        activated = QTest::qWaitForWindowActive(&window);
    }
    // Reaches the box by Tab from the line edit before it.
    void tabIn()
    {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    }

    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    DateBox *box = new DateBox(&window);
    QLineEdit *after = new QLineEdit(&window);
    platform::ScriptedMessages messages;
    bool activated = false;
};

} // namespace

TEST(DateBoxTest, ReadsTheUsualSpellingsOfADate)
{
    struct Case {
        const char *typed;
        QDate date; // invalid: refused
    };
    const Case cases[] = {
        {"2026-12-13", QDate(2026, 12, 13)}, {"2026/12/13", QDate(2026, 12, 13)},
        {"20261213", QDate(2026, 12, 13)},   {"2026.1.5", QDate(2026, 1, 5)},
        {" 2024-02-29 ", QDate(2024, 2, 29)}, {"2026-02-30", {}},
        {"20261313", {}},                    {"2026-12", {}},
        {"2026-12/13", {}},                  {"0261213", {}},
        {"abc", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateBox::readDate(QString::fromUtf8(c.typed)), c.date) << c.typed;
}

TEST(DateBoxTest, TypedDateReplacesTheTextAndTabLeaves)
{
    Row row;
    ASSERT_TRUE(row.activated);
    row.box->setDateText(QStringLiteral("2026-11-01"));
    QSignalSpy changed(row.box, &DateBox::dateTextChanged);

    for (const char *typed : {"2026-12-13", "2026/12/14", "20261215"}) {
        row.tabIn();
        ASSERT_EQ(QApplication::focusWidget(), row.box);
        EXPECT_EQ(row.box->selectedText(), row.box->text()) << "reached by Tab, the whole text is selected";
        QTest::keyClicks(row.box, QString::fromUtf8(typed));
        QTest::keyClick(row.box, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), row.after) << typed;
    }
    EXPECT_EQ(row.box->text(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(row.box->dateText(), QStringLiteral("2026-12-15"));
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("2026-12-13"));

    // Emptied by the keyboard, the box holds no date.
    row.tabIn();
    QTest::keyClick(row.box, Qt::Key_Backspace);
    QTest::keyClick(row.box, Qt::Key_Tab);
    EXPECT_TRUE(row.box->isEmpty());
    EXPECT_EQ(row.box->dateText(), QString());
    EXPECT_TRUE(row.messages.shown().isEmpty());
}

TEST(DateBoxTest, ImpossibleDateIsToldAndKept)
{
    Row row;
    ASSERT_TRUE(row.activated);
    row.box->setDateText(QStringLiteral("2026-11-01"));
    row.tabIn();
    QTest::keyClicks(row.box, QStringLiteral("2026-02-30"));
    QTest::keyClick(row.box, Qt::Key_Tab);

    ASSERT_EQ(row.messages.shown().size(), 1);
    EXPECT_EQ(row.messages.shown()[0].text, QStringLiteral("“2026-02-30”不是有效的日期，请按“年-月-日”输入！"));
    EXPECT_EQ(row.box->text(), QStringLiteral("2026-02-30"));
    EXPECT_EQ(QApplication::focusWidget(), row.box);
    EXPECT_EQ(row.box->dateText(), QStringLiteral("2026-11-01")) << "the date held stays";
    EXPECT_FALSE(row.box->finishTyping());
}

TEST(DateBoxTest, AltDownAndF4OpenTheCalendar)
{
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        Row row;
        ASSERT_TRUE(row.activated);
        row.box->setDateText(QStringLiteral("2026-12-13"));
        row.tabIn();
        QTest::keyClick(row.box, key, modifiers);
        QCalendarWidget *calendar = row.box->calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 13));

        // A day chosen in it is taken.
        calendar->setSelectedDate(QDate(2026, 12, 20));
        emit calendar->activated(calendar->selectedDate());
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(row.box->dateText(), QStringLiteral("2026-12-20"));
    }
}

// A read-only box takes nothing and opens no calendar.
TEST(DateBoxTest, ReadOnlyBoxOpensNoCalendar)
{
    Row row;
    ASSERT_TRUE(row.activated);
    row.box->setDateText(QStringLiteral("2026-12-13"));
    row.box->setReadOnly(true);
    row.box->setFocus();
    QTest::keyClick(row.box, Qt::Key_F4);
    EXPECT_EQ(row.box->calendar(), nullptr);
    EXPECT_EQ(row.box->dateText(), QStringLiteral("2026-12-13"));
}
