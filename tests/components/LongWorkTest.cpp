// Long work's progress dialog: shown once the work has run for half a second, and gone as soon
// as the work is finished, before its outcome is told.

#include "platform/LongWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QProgressDialog *openProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && w->objectName() == QLatin1String("progressDialog"))
            return dialog;
    return nullptr;
}

} // namespace

TEST(LongWorkTest, TheProgressDialogIsGoneOnceTheWorkIsFinished)
{
    QWidget window;
    window.show();
    platform::LongWork work(&window, QStringLiteral("正在恢复……"), platform::LongWork::Cancel::Allowed);
    for (int i = 0; i < 8 && !openProgress(); ++i) {
        QThread::msleep(100);
        work.step();
    }
    ASSERT_NE(openProgress(), nullptr);
    work.finish();
    QApplication::processEvents();
    EXPECT_EQ(openProgress(), nullptr);
    work.step(); // a late step brings no dialog back
    EXPECT_EQ(openProgress(), nullptr);
}
