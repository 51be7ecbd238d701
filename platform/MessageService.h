#pragma once
// The one way the system shows a message box or a file dialog. Windows and the data module
// call it with the message's text, caption, icon and buttons; the desktop implementation
// shows real dialogs, the scripted one (tests, scenario runner) answers from a script.

#include <QString>

namespace platform {

enum class MessageIcon { Information, Warning, Error, Question };

enum class MessageButtons { Ok, OkCancel, YesNoCancel, YesNo };

enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    QString caption = QStringLiteral("提示信息");
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageService {
public:
    virtual ~MessageService() = default;

    virtual MessageAnswer show(const Message &message) = 0;
    // Empty result: the dialog was cancelled. FOLDER is where the dialog starts, PROPOSEDNAME
    // the file name it offers.
    virtual QString openFileName(const QString &caption, const QString &filter, const QString &folder = {},
                                 const QString &proposedName = {}) = 0;
    virtual QString saveFileName(const QString &caption, const QString &filter, const QString &folder = {},
                                 const QString &proposedName = {}) = 0;

    // Shortcuts for the common shapes.
    void inform(const QString &text) { show({text}); }
    bool confirm(const QString &text) // OK / Cancel question
    {
        return show({text, QStringLiteral("提示信息"), MessageIcon::Question, MessageButtons::OkCancel})
            == MessageAnswer::Ok;
    }
};

} // namespace platform
