// The pick dialog and the lookup box that opens it.

#include "ComponentFixture.h"

#include "components/DataGrid.h"
#include "components/LookupBox.h"
#include "components/PickDialog.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using components::GridColumn;
using components::LookupBox;
using components::LookupSource;
using components::PickDialog;

namespace {

// The three columns every pick dialog in these tests shows, in this order; the first test checks
// that the grid lists exactly these names.
const QVector<GridColumn> kColourColumns = {
    {QStringLiteral("No"), QStringLiteral("编号"), 0},
    {QStringLiteral("color"), QStringLiteral("颜色名称"), 0},
    {QStringLiteral("colorNo"), QStringLiteral("色号"), 0},
};

// Answers the next pick dialog with ANSWER once it is open (or fails and closes it).
void answerNextPickDialog(std::function<void(PickDialog &)> answer)
{
    // Posted with a zero delay so that it runs inside the event loop of the modal dialog that is
    // about to open; the click or pick() that opens the dialog returns only after the dialog has
    // closed.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto *dialog = qobject_cast<PickDialog *>(QApplication::activeModalWidget());
        // Without an open modal PickDialog the test records a failure and ANSWER is never called.
        if (!dialog) {
            ADD_FAILURE() << "no pick dialog is open";
            return;
        }
        answer(*dialog);
    });
}

// Types TEXT as an input method commits it, Chinese included.
void type(QWidget *widget, const QString &text)
{
    // A commit-string input method event delivers the whole text at once, as a finished
    // composition, so Chinese characters reach the widget without a key event for each one.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Matches on the visible caption, not on a button role, and returns nullptr when no caption
// matches; callers that click the result straight away need the button to exist.
QPushButton *buttonCaptioned(QWidget &dialog, const QString &caption)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace

using PickDialogTest = ComponentTest;

TEST_F(PickDialogTest, OpensOnTheCurrentValueAndSearchMovesToTheFirstMatch)
{
    PickDialog dialog(colours.get(), QStringLiteral("colorNo"), kColourColumns);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("查询"));
    EXPECT_TRUE(dialog.property("pickDialog").toBool());
    EXPECT_NE(buttonCaptioned(dialog, QStringLiteral("确定")), nullptr);
    EXPECT_NE(buttonCaptioned(dialog, QStringLiteral("取消")), nullptr);
    EXPECT_TRUE(dialog.grid()->isReadOnly());
    EXPECT_EQ(dialog.grid()->shownColumns(), (QStringList{QStringLiteral("No"), QStringLiteral("color"), QStringLiteral("colorNo")}));

    // The source spells this key "B03" (the lookup test reads it back that way), so a lowercase
    // value finding row 2 shows that keys are compared without case.
    dialog.setCurrentValue(QStringLiteral("b03")); // keys compare without case
    EXPECT_EQ(dialog.grid()->currentIndex().row(), 2);

    struct Case {
        const char *typed;
        int row;
    };
    // Each case clears the box and types again, so no search builds on the one before; "无此色"
    // matches nothing and expects row 0, which is also where the "01" case left the grid.
    const Case cases[] = {{"蓝", 1}, {"深", 2}, {"w0", 3}, {"01", 0}, {"无此色", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.searchBox()->clear();
        type(dialog.searchBox(), QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.grid()->currentIndex().row(), c.row);
    }

    // After the last case row 0 is current; Down moves the colours dataset itself to row 1, so the
    // grid and its source share one current row.
    QTest::keyClick(dialog.searchBox(), Qt::Key_Down); // arrows in the search box move the rows
    EXPECT_EQ(colours->currentRow(), 1);
    QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The column name given to selectedValue differs in case from "color" and still finds the
    // value.
    EXPECT_EQ(dialog.selectedValue(QStringLiteral("COLOR")), QVariant(QStringLiteral("蓝")));
}

TEST_F(PickDialogTest, CancelPutsTheSourceBackAndPicksNothing)
{
    // Starts on row 3 so the test can see Cancel restore it after selectShowing has moved it to
    // row 0.
    colours->setCurrentRow(3);
    PickDialog dialog(colours.get(), QStringLiteral("colorNo"), kColourColumns);
    dialog.show();
    ASSERT_TRUE(dialog.selectShowing(QStringLiteral("红")));
    EXPECT_EQ(colours->currentRow(), 0);
    buttonCaptioned(dialog, QStringLiteral("取消"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(colours->currentRow(), 3);
    // A cancelled dialog gives a null QVariant for any column.
    EXPECT_EQ(dialog.selectedValue(QStringLiteral("color")), QVariant());
}

TEST_F(PickDialogTest, LookupWritesThePickedValueAndLetsTheWindowCopyTheRow)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    // The callback gets the source dataset positioned on the picked row and copies its color into
    // the line; this is how the window takes more than the key column from a pick.
    LookupSource source{colours.get(), QStringLiteral("colorNo"), kColourColumns, false,
                        [this](store::Dataset &picked) { lines->setValue(QStringLiteral("color"), picked.value(QStringLiteral("color"))); }};
    LookupBox box;
    box.setSource(source);
    box.bind(lines.get(), QStringLiteral("colorNo"));
    box.show();
    // bind() records the bound column as the box's "column" property.
    EXPECT_EQ(box.property("column").toString(), QStringLiteral("colorNo"));
    ASSERT_TRUE(box.pickButton()->property("pickButton").toBool());

    // Set to the grid row each dialog opens on, so the second pick can be checked against the
    // value the box holds.
    int openedOn = -1;
    answerNextPickDialog([&](PickDialog &dialog) {
        openedOn = dialog.grid()->currentIndex().row();
        dialog.selectShowing(QStringLiteral("深蓝"));
        buttonCaptioned(dialog, QStringLiteral("确定"))->click();
    });
    box.pickButton()->click();
    // Accepting writes the source's key B03 into the bound column and leaves lines in Edit, not
    // posted.
    EXPECT_EQ(lines->text(QStringLiteral("colorNo")), QStringLiteral("B03"));
    EXPECT_EQ(lines->text(QStringLiteral("color")), QStringLiteral("深蓝"));
    EXPECT_EQ(box.text(), QStringLiteral("B03"));
    EXPECT_EQ(lines->state(), store::Dataset::State::Edit);

    answerNextPickDialog([&](PickDialog &dialog) {
        openedOn = dialog.grid()->currentIndex().row();
        dialog.reject();
    });
    // A rejected dialog makes pick() return false and leaves the bound value as it was.
    EXPECT_FALSE(box.pick());
    EXPECT_EQ(openedOn, 2); // on the value the box holds
    EXPECT_EQ(lines->text(QStringLiteral("colorNo")), QStringLiteral("B03"));
}

// A window may name the search box's label; otherwise it is "查找".
TEST_F(PickDialogTest, LookupNamesTheSearchLabelWhereTheWindowSaysSo)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    // One pass with an empty label and one with a named label, each with a fresh box; the check
    // expects exactly one QLabel in the dialog.
    for (const QString &label : {QString(), QStringLiteral("输入关键字")}) {
        LookupSource source{colours.get(), QStringLiteral("colorNo"), kColourColumns, false, {}, label};
        LookupBox box;
        box.setSource(source);
        box.bind(lines.get(), QStringLiteral("colorNo"));
        QStringList shown;
        answerNextPickDialog([&](PickDialog &dialog) {
            for (QLabel *l : dialog.findChildren<QLabel *>())
                shown << l->text();
            dialog.reject();
        });
        box.pick();
        EXPECT_EQ(shown, QStringList{label.isEmpty() ? QStringLiteral("查找") : label});
    }
}

TEST_F(PickDialogTest, TypedLookupValuesMustExistUnlessFreeTextIsAllowed)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    LookupBox box;
    platform::ScriptedMessages messages;
    messages.setLenient(true);
    box.setMessages(&messages);
    box.bind(lines.get(), QStringLiteral("colorNo"));
    box.show();

    struct Case {
        bool freeText;
        const char *typed;
        const char *stored;
        const char *shown;  // what the box keeps
        const char *refusal; // the message told, if any
    };
    // Traced in order: "w04" is stored as the source spells it, "B" completes to B02, "X99" is
    // refused so lines keep B02 from the case before while the box keeps X99, an empty text clears
    // both, and with free text allowed X99 is stored as typed.
    const Case cases[] = {
        {false, "w04", "W04", "W04", nullptr}, // found: the source's spelling
        {false, "B", "B02", "B02", nullptr},   // the first row starting with it
        {false, "X99", "B02", "X99", "没有以“X99”开头的项目，请重新输入或按F2选择！"}, // told, kept
        {false, "", "", "", nullptr},
        {true, "X99", "X99", "X99", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // The source is set again on every case, so only the free-text flag changes between cases;
        // no shown columns are given.
        box.setSource({colours.get(), QStringLiteral("colorNo"), {}, c.freeText, {}});
        box.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(lines->text(QStringLiteral("colorNo")), QString::fromUtf8(c.stored));
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(messages.shownTexts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList{});
        // finishTyping() succeeds exactly when no refusal was told, so a refused text still blocks
        // leaving the box.
        EXPECT_EQ(box.finishTyping(), c.refusal == nullptr);
    }

    // A read-only box hides its pick button, makes its line edit read-only, and pick() returns
    // false without opening a dialog.
    box.setReadOnly(true);
    EXPECT_FALSE(box.pickButton()->isVisible());
    EXPECT_TRUE(box.lineEdit()->isReadOnly());
    EXPECT_FALSE(box.pick());
}

// Closing the dialog, picked or cancelled, makes the window that opened it active again with the
// focus on the box that had it, as a desktop does; the offscreen platform would leave none.
TEST_F(PickDialogTest, TheOpenerHasTheFocusAgainWhenTheDialogCloses)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    QWidget window;
    // A second focusable widget in the window, so the final check can tell that the focus did not
    // move on to it.
    auto *other = new QLineEdit(&window);
    auto *box = new LookupBox(&window);
    box->setSource({colours.get(), QStringLiteral("colorNo"), kColourColumns, false, {}});
    box->bind(lines.get(), QStringLiteral("colorNo"));
    box->move(0, 40);
    window.show();
    window.activateWindow();
    // The focus checks below mean something only once the window is active on the offscreen
    // platform.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool picked : {true, false}) {
        box->lineEdit()->setFocus();
        answerNextPickDialog([picked](PickDialog &dialog) {
            dialog.selectShowing(QStringLiteral("深蓝"));
            // The same answer runs both ways: accepting should make pick() return true, rejecting
            // false.
            picked ? dialog.accept() : dialog.reject();
        });
        EXPECT_EQ(box->pick(), picked);
        // Lets the activation and focus events that follow the dialog's close be delivered before
        // they are checked.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &window) << picked;
        EXPECT_EQ(QApplication::focusWidget(), box->lineEdit()) << picked;
    }
    EXPECT_NE(QApplication::focusWidget(), other);
}

// From the keyboard: typing completes with the first row starting with the text, Tab takes it;
// F2 and Alt+Down open the pick dialog.
TEST_F(PickDialogTest, LookupCompletesTypingAndOpensItsDialogByKey)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    QWidget window;
    auto *box = new LookupBox(&window);
    auto *after = new QLineEdit(&window);
    after->move(0, 40);
    box->setSource({colours.get(), QStringLiteral("colorNo"), kColourColumns, false, {}});
    box->bind(lines.get(), QStringLiteral("colorNo"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->lineEdit()->setFocus();
    // Typing "b" shows the completion "b02": the typed case is kept and the rest comes from the
    // first row whose key starts with it.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("b"));
    EXPECT_EQ(box->text(), QStringLiteral("b02")) << "completed with the first row starting with it";
    // Tab takes the completion in the source's spelling, writes it to lines, and moves the focus
    // on to the next widget.
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(box->text(), QStringLiteral("B02")) << "taken in the source's spelling";
    EXPECT_EQ(lines->text(QStringLiteral("colorNo")), QStringLiteral("B02"));

    // Each pass opens the dialog with one of its two keys and picks 白, whose key is W04.
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_F2, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}}) {
        box->lineEdit()->setFocus();
        bool opened = false;
        answerNextPickDialog([&opened](PickDialog &dialog) {
            opened = true;
            dialog.selectShowing(QStringLiteral("白"));
            dialog.accept();
        });
        QTest::keyClick(box->lineEdit(), key, modifiers);
        EXPECT_TRUE(opened);
        EXPECT_EQ(lines->text(QStringLiteral("colorNo")), QStringLiteral("W04"));
        // The key goes back to B02 so that the second pass can show the change to W04 again.
        lines->setValue(QStringLiteral("colorNo"), QStringLiteral("B02"));
    }
}
