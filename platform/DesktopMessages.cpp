/*
 * Shows messages in modal message boxes over the active window, with buttons labelled in Chinese,
 * and asks for file names through the standard file dialogs. The folder a file was last chosen in
 * is remembered on the object and used as the start of the next dialog that names no folder.
 */
#include "DesktopMessages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform {

MessageAnswer DesktopMessages::show(const Message &message)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.caption);
    box.setText(message.text);
    switch (message.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    auto add = [&box](QMessageBox::StandardButton b, const char *text) {
        box.addButton(b)->setText(QString::fromUtf8(text));
    };
    switch (message.buttons) {
    case MessageButtons::Ok: add(QMessageBox::Ok, "确定"); break;
    case MessageButtons::OkCancel: add(QMessageBox::Ok, "确定"); add(QMessageBox::Cancel, "取消"); break;
    case MessageButtons::YesNo: add(QMessageBox::Yes, "是"); add(QMessageBox::No, "否"); break;
    case MessageButtons::YesNoCancel:
        add(QMessageBox::Yes, "是"); add(QMessageBox::No, "否"); add(QMessageBox::Cancel, "取消");
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    // Any other answer, such as closing the box without a button, counts as Ok when Ok is the only
    // button and as Cancel otherwise, even for Yes and No.
    default: return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}

QString DesktopMessages::fileName(const FileDialog &dialog)
{
    QWidget *parent = QApplication::activeWindow();
    const QString start = startPath(dialog, m_lastFolder);
    QString name;
    if (dialog.kind == FileDialog::Kind::Open) {
        name = QFileDialog::getOpenFileName(parent, dialog.caption, start, dialog.filter);
    } else {
        QString chosenFilter;
        name = withChosenSuffix(QFileDialog::getSaveFileName(parent, dialog.caption, start, dialog.filter, &chosenFilter),
                                chosenFilter);
    }
    // A cancelled dialog returns an empty name and leaves the remembered folder unchanged.
    if (!name.isEmpty())
        m_lastFolder = QFileInfo(name).absolutePath();
    return name;
}

// Without a folder a dialog would open in the working folder of the program, which is no place
// of the user's.
QString DesktopMessages::startPath(const FileDialog &dialog, const QString &lastFolder)
{
    QString folder = dialog.folder.isEmpty() ? lastFolder : dialog.folder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // With no folder in DIALOG, LASTFOLDER "/home/u/x" and the proposed name "a.csv", the dialog
    // starts at "/home/u/x/a.csv".
    return dialog.proposedName.isEmpty() ? folder : QDir(folder).filePath(dialog.proposedName);
}

QString DesktopMessages::withChosenSuffix(const QString &name, const QString &chosenFilter)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    // Matches only a filter ending in one pattern: "CSV (*.csv)" turns "report" into "report.csv",
    // while "Data (*.csv *.txt)", or a name that already has a suffix, leaves the name as it is.
    static const QRegularExpression single(QStringLiteral("\\(\\*\\.(\\w+)\\)\\s*$"));
    const QRegularExpressionMatch match = single.match(chosenFilter);
    return match.hasMatch() ? name + QLatin1Char('.') + match.captured(1) : name;
}

} // namespace platform
