#pragma once
// The message service of the desktop programs: real message boxes and file dialogs.

#include "MessageService.h"

class QWidget;

namespace platform {

class DesktopMessages final : public MessageService {
public:
    MessageAnswer show(const Message &message) override;

    // A file name typed without a suffix takes the one of the file type chosen in a save dialog,
    // when that type names exactly one ("CSV (*.csv)"); other names stay as they are.
    static QString withChosenSuffix(const QString &name, const QString &chosenFilter);
    // Where DIALOG opens: in the folder it names, else in LASTFOLDER (the one last chosen in), else
    // in the user's documents folder; with its proposed name, when it has one.
    static QString startPath(const FileDialog &dialog, const QString &lastFolder);

protected:
    QString fileName(const FileDialog &dialog) override;

private:
    QString m_lastFolder; // where the last file was chosen
};

} // namespace platform
