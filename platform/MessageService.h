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

// An open or save file dialog as the program asks for it.
struct FileDialog {
    enum class Kind { Open, Save } kind = Kind::Open;
    QString caption;
    QString filter;
    QString proposedName; // the file name offered at first; empty for none
    QString folder;       // where the dialog starts; empty for the last one used
};

class MessageService {
public:
    virtual ~MessageService() = default;

    virtual MessageAnswer show(const Message &message) = 0;
    // Asks for a file; empty result: the dialog was cancelled. The last dialog asked for is kept.
    QString openFileName(const QString &caption, const QString &filter, const QString &proposedName = {},
                         const QString &folder = {})
    {
        return askFile({FileDialog::Kind::Open, caption, filter, proposedName, folder});
    }
    QString saveFileName(const QString &caption, const QString &filter, const QString &proposedName = {},
                         const QString &folder = {})
    {
        return askFile({FileDialog::Kind::Save, caption, filter, proposedName, folder});
    }
    // The last file dialog opened (empty caption: none yet).
    const FileDialog &lastFileDialog() const { return m_lastFileDialog; }

    // Shortcuts for the common shapes.
    void inform(const QString &text) { show({text}); }
    bool confirm(const QString &text) // OK / Cancel question
    {
        return show({text, QStringLiteral("提示信息"), MessageIcon::Question, MessageButtons::OkCancel})
            == MessageAnswer::Ok;
    }

protected:
    // Shows the file dialog (or answers it) and returns the chosen path, empty when cancelled.
    virtual QString fileName(const FileDialog &dialog) = 0;

private:
    QString askFile(const FileDialog &dialog)
    {
        m_lastFileDialog = dialog;
        return fileName(dialog);
    }

    FileDialog m_lastFileDialog;
};

} // namespace platform
