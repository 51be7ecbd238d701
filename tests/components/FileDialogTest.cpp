// The message service keeps the last file dialog it was asked for: its kind, title and the file
// name it offered, whatever answered it.

#include "platform/ScriptedMessages.h"

#include <gtest/gtest.h>

TEST(FileDialogTest, TheLastDialogIsKeptWithItsTitleAndProposedName)
{
    platform::ScriptedMessages messages;
    EXPECT_TRUE(messages.lastFileDialog().caption.isEmpty());

    messages.expectFile(QStringLiteral("/tmp/a.bak"));
    EXPECT_EQ(messages.saveFileName(QStringLiteral("备份到"), QStringLiteral("*.bak"), QStringLiteral("001_2024.bak")),
              QStringLiteral("/tmp/a.bak"));
    EXPECT_EQ(messages.lastFileDialog().kind, platform::FileDialog::Kind::Save);
    EXPECT_EQ(messages.lastFileDialog().caption, QStringLiteral("备份到"));
    EXPECT_EQ(messages.lastFileDialog().proposedName, QStringLiteral("001_2024.bak"));

    messages.expectFile(QString()); // cancelled
    EXPECT_TRUE(messages.openFileName(QStringLiteral("恢复自"), QStringLiteral("*.bak")).isEmpty());
    EXPECT_EQ(messages.lastFileDialog().kind, platform::FileDialog::Kind::Open);
    EXPECT_EQ(messages.lastFileDialog().caption, QStringLiteral("恢复自"));
    EXPECT_TRUE(messages.lastFileDialog().proposedName.isEmpty());
    EXPECT_TRUE(messages.failures().isEmpty());
}
