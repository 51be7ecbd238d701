// The message service keeps the last file dialog it was asked for: its kind, title and the file
// name it offered, whatever answered it. A name typed without a suffix in a save dialog takes the
// suffix of the file type chosen there.

#include "platform/DesktopMessages.h"
#include "platform/ScriptedMessages.h"

#include <QDir>
#include <QStandardPaths>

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

TEST(FileDialogTest, ANameWithoutSuffixTakesTheChosenTypes)
{
    const struct {
        const char *typed, *filter, *result;
    } cases[] = {
        {"/tmp/list", "CSV 文本, UTF-8 (*.csv)", "/tmp/list.csv"},
        {"/tmp/list", "Excel 工作簿 (*.xlsx)", "/tmp/list.xlsx"},
        {"/tmp/list.csv", "Excel 工作簿 (*.xlsx)", "/tmp/list.csv"}, // a suffix of its own stays
        {"/tmp/001备份", "数据库文件 (*)", "/tmp/001备份"},         // the type names no suffix
        {"/tmp/picture", "图片 (*.png *.jpg)", "/tmp/picture"},     // nor one alone
        {"", "CSV (*.csv)", ""},                                    // cancelled
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::DesktopMessages::withChosenSuffix(QString::fromUtf8(c.typed), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.result))
            << c.typed << " / " << c.filter;
}

// A dialog opens where it is told, else where the last file was chosen, else in the user's
// documents folder, never in the program's working folder.
TEST(FileDialogTest, ADialogOpensInTheLastFolderOrTheDocuments)
{
    using platform::DesktopMessages;
    using platform::FileDialog;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    const FileDialog named{FileDialog::Kind::Save, QStringLiteral("导出"), {}, QStringLiteral("list.xlsx"), {}};
    EXPECT_EQ(DesktopMessages::startPath(named, {}), QDir(documents).filePath(QStringLiteral("list.xlsx")));
    EXPECT_EQ(DesktopMessages::startPath(named, QStringLiteral("/srv/out")), QStringLiteral("/srv/out/list.xlsx"));
    FileDialog told = named;
    told.folder = QStringLiteral("/var/backups");
    EXPECT_EQ(DesktopMessages::startPath(told, QStringLiteral("/srv/out")), QStringLiteral("/var/backups/list.xlsx"));
    const FileDialog open{FileDialog::Kind::Open, QStringLiteral("读取"), {}, {}, {}};
    EXPECT_EQ(DesktopMessages::startPath(open, {}), documents);
}
