// tailorbook: the main program.

#include "Windows.h"

#include "platform/DesktopMessages.h"
#include "platform/QtLanguage.h"
#include "shell/Program.h"
#include "shell/Session.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tailorbook"));
    app.setDesktopFileName(QStringLiteral("tailorbook")); // the installed desktop entry, for its icon
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    const platform::QtChinese qtChinese; // Qt's own dialogs and the calendars in Chinese
    platform::DesktopMessages messages;
    shell::SessionOptions options;
    options.programFolder = QCoreApplication::applicationDirPath();
    shell::Session session(platform::Settings(), messages, options);
    shell::Program program(session, app::mainProgramWindows());
    if (!program.start())
        return 0;
    QObject::connect(&program, &shell::Program::finished, &app, &QApplication::quit);
    return app.exec();
}
