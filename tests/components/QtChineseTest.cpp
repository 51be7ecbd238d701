// Qt's own texts and the calendars speak Chinese while the programs' QtChinese lives, and return
// to what they were after it.

#include "platform/QtLanguage.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(QtChineseTest, StandardButtonsAndCalendarsSpeakChinese)
{
    const QString before = QLocale().monthName(12);
    {
        const platform::QtChinese chinese;
        ASSERT_TRUE(chinese.loaded()) << "Qt's Chinese translations are not installed";
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("关闭"));
        QCalendarWidget calendar;
        EXPECT_EQ(calendar.locale().monthName(12), QStringLiteral("十二月"));
    }
    EXPECT_EQ(QLocale().monthName(12), before);
}
