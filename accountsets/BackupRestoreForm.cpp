/*
 * Builds the panel that backup and restore windows share and carries out its task. perform checks
 * the selected account set and the file box, then hands off to backup or restore. Each of those
 * confirms with the user, shows the progress label and the wait cursor, runs the AccountSets call
 * under a cancellable LongWork, and reports the result. The returned Outcome tells the enclosing
 * window whether anything changed, and how. setAccountSet must come before perform, since an empty
 * code or name is refused. FileBox and makeBanner are small helpers that the dialogs place around
 * the panel.
 */
#include "BackupRestoreForm.h"

#include "platform/LongWork.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace accountsets {

namespace {
const QString kInfo = QStringLiteral("信息提示");
const QString kFileFilter = QStringLiteral("数据库文件 (*)");
} // namespace

FileBox::FileBox(const QString &caption, QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    // The caption is stored as a property so tools can find the box by it; the button is marked
    // with pickButton in the same way.
    setProperty("caption", caption);
    auto *button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    button->setProperty("pickButton", true);
    connect(button, &QToolButton::clicked, this, &FileBox::buttonClicked);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(button);
    // Focus given to the box goes to its line edit, so a label buddy or setFocus lands in the
    // text.
    setFocusProxy(m_edit);
}

QString FileBox::text() const { return m_edit->text(); }
void FileBox::setText(const QString &text) { m_edit->setText(text); }

QWidget *makeBanner(const QString &title, QWidget *parent)
{
    // Drawn once into a fixed 420 by 56 pixmap; setScaledContents stretches it to the label's
    // width while the height stays fixed at 56.
    QPixmap picture(420, 56);
    QPainter painter(&picture);
    QLinearGradient fill(0, 0, picture.width(), 0);
    fill.setColorAt(0, QColor(0x1f, 0x3b, 0x73));
    fill.setColorAt(1, QColor(0x6f, 0x9f, 0xd8));
    painter.fillRect(picture.rect(), fill);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(14);
    font.setBold(true);
    painter.setFont(font);
    // The title starts 16 pixels in from the left edge and is centred vertically.
    painter.drawText(picture.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter.end();
    auto *banner = new QLabel(parent);
    banner->setPixmap(picture);
    banner->setScaledContents(true);
    banner->setFixedHeight(picture.height());
    return banner;
}

BackupRestoreForm::BackupRestoreForm(Task task, const QString &nameLabel, const QString &fileLabel, AccountSets &sets,
                                     platform::MessageService &messages, QWidget *parent)
    : QWidget(parent),
      m_task(task),
      m_sets(sets),
      m_messages(messages),
      m_name(new QLineEdit(this)),
      m_file(new FileBox(fileLabel, this)),
      m_progress(new QLabel(task == Task::Backup ? QStringLiteral("数据库正在备份之中......")
                                                 : QStringLiteral("数据库正在恢复之中......"),
                            this))
{
    m_name->setReadOnly(true);
    // The read-only name box also carries its caption, so tools can find it.
    m_name->setProperty("caption", nameLabel);
    m_progress->hide();
    auto *form = new QFormLayout;
    auto *nameCaption = new QLabel(nameLabel, this);
    nameCaption->setBuddy(m_name);
    auto *fileCaption = new QLabel(fileLabel, this);
    fileCaption->setBuddy(m_file);
    form->addRow(nameCaption, m_name);
    form->addRow(fileCaption, m_file);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    connect(m_file, &FileBox::buttonClicked, this, &BackupRestoreForm::chooseFile);
}

QString BackupRestoreForm::file() const { return m_file->text(); }

void BackupRestoreForm::setAccountSet(const QString &code, const QString &name)
{
    m_code = code;
    m_name->setText(name);
}

void BackupRestoreForm::chooseFile()
{
    // Both dialogs open in the server's backup folder.
    const QString folder = m_sets.server().backupFolder();
    if (m_task == Task::Backup) {
        // The suggested save name is the code followed by bk_data, for example "001bk_data";
        // cancelling keeps whatever the box held.
        const QString chosen = m_messages.saveFileName(QStringLiteral("保存文件"), kFileFilter,
                                                       m_code + QStringLiteral("bk_data"), folder);
        if (!chosen.isEmpty())
            m_file->setText(chosen);
        return;
    }
    const QString chosen = m_messages.openFileName(QStringLiteral("读取文件"), kFileFilter, QString(), folder);
    if (!chosen.isEmpty())
        m_lastOpened = chosen;
    // A cancelled open dialog puts back the path chosen last, replacing anything typed in the
    // meantime.
    m_file->setText(m_lastOpened);
}

void BackupRestoreForm::refuse(const QString &text, bool focusFile)
{
    m_messages.show({text, kInfo});
    if (focusFile)
        m_file->edit()->setFocus();
}

void BackupRestoreForm::failure(const QString &serverText)
{
    m_messages.show({serverText, kInfo, platform::MessageIcon::Warning});
}

void BackupRestoreForm::setBusy(bool busy)
{
    // Each setBusy(true) pushes one override cursor and each setBusy(false) pops one, so calls
    // must pair. repaint draws the progress text at once, before the blocking call starts.
    m_progress->setVisible(busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_progress->repaint();
    } else {
        QApplication::restoreOverrideCursor();
    }
}

BackupRestoreForm::Outcome BackupRestoreForm::perform()
{
    // Both the code and the shown name come from setAccountSet; until it has run, no file check
    // happens.
    if (m_name->text().isEmpty() || m_code.isEmpty()) {
        refuse(QStringLiteral("请选择数据库名称！"), false);
        return Outcome::Unchanged;
    }
    // The trimmed text is passed on; a relative name is resolved later against the backup folder.
    const QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        refuse(QStringLiteral("请输入数据库备份文件名！"), true);
        return Outcome::Unchanged;
    }
    return m_task == Task::Backup ? backup(path) : restore(path);
}

BackupRestoreForm::Outcome BackupRestoreForm::backup(const QString &path)
{
    if (!m_messages.confirm(QStringLiteral("确定要备份数据库吗?)")))
        return Outcome::Unchanged;
    setBusy(true);
    platform::LongWork work(this, QStringLiteral("正在备份……"), platform::LongWork::Cancel::Allowed);
    // The server calls the callback at each progress step; LongWork's answer decides whether the
    // backup goes on.
    const ServerResult done = m_sets.backup(m_code, path, [&work] { return work.step(); });
    work.finish();
    setBusy(false);
    // The busy state has already ended, so the wait cursor is gone while the user reads any
    // message.
    if (!done.ok) {
        if (!work.cancelled()) // a cancelled backup left everything as it was: nothing to tell
            failure(done.error);
        return Outcome::Unchanged;
    }
    m_messages.inform(QStringLiteral("数据库备份完毕！"));
    return Outcome::BackedUp;
}

BackupRestoreForm::Outcome BackupRestoreForm::restore(const QString &path)
{
    // Checked on the resolved path, the same one restore will use, so a relative name is looked up
    // in the backup folder.
    if (!QFileInfo(m_sets.resolveBackupPath(path)).isFile()) {
        refuse(QStringLiteral("没有找到该数据库文件，请核实！"), true);
        return Outcome::Unchanged;
    }
    if (!m_messages.confirm(QStringLiteral("确定要恢复数据库吗?)")))
        return Outcome::Unchanged;
    // Whether the database exists decides both the extra warning and whether the result is Created
    // or Replaced.
    const bool existing = m_sets.server().exists(m_code);
    if (existing
        && m_messages.show({QStringLiteral("该操作将删除现有数据库，确认恢复吗？"), QStringLiteral("恢复警告"),
                            platform::MessageIcon::Warning, platform::MessageButtons::YesNo})
               != platform::MessageAnswer::Yes)
        return Outcome::Unchanged;
    // The file is checked and the new database built beside the old one, which it replaces
    // only when complete: a refusal leaves the account set exactly as it was.
    setBusy(true);
    platform::LongWork work(this, QStringLiteral("正在恢复……"), platform::LongWork::Cancel::Allowed);
    const ServerResult done = m_sets.restore(m_code, path, [&work] { return work.step(); });
    work.finish();
    setBusy(false);
    if (!done.ok) {
        if (!work.cancelled())
            failure(done.error);
        return Outcome::Unchanged;
    }
    if (!existing) {
        m_messages.show({QStringLiteral("数据库恢复完成！"), kInfo});
        // The file box is cleared only after a restore that created the database; after a replace
        // it keeps the path.
        m_file->setText(QString());
        return Outcome::Created;
    }
    m_messages.show({QStringLiteral("数据库已被恢复，请核实！"), kInfo});
    return Outcome::Replaced;
}

} // namespace accountsets
