#pragma once
// The operation log: who changed what in the account set, when and from which workstation. Every
// command that changes stored data writes its entry with writeLogEntry inside its own unit of work,
// so that a command that rolls back leaves no entry; nothing in the program changes or deletes an
// entry once written.

#include "Outcome.h"

#include <QString>
#include <QStringList>

namespace store {

class AccountSetData;

// The actions the log names, as the log window lists them.
namespace logaction {
inline const QString kSave = QStringLiteral("保存");
inline const QString kDelete = QStringLiteral("删除");
inline const QString kAudit = QStringLiteral("审核");
inline const QString kBatchAudit = QStringLiteral("批量审核");
inline const QString kCancelAudit = QStringLiteral("取消审核");
inline const QString kPost = QStringLiteral("记帐");
inline const QString kBatchPost = QStringLiteral("批量记帐");
inline const QString kUnpost = QStringLiteral("反记帐");
inline const QString kReverse = QStringLiteral("冲销");
inline const QString kSignIn = QStringLiteral("登录");
inline const QString kSignInFailed = QStringLiteral("登录失败");
inline const QString kChangeUser = QStringLiteral("更换用户");
inline const QString kChangePassword = QStringLiteral("修改密码");
inline const QString kBackup = QStringLiteral("备份");
inline const QString kRestore = QStringLiteral("恢复");
inline const QString kImport = QStringLiteral("导入");
// Every action above, in the order the log window offers them.
QStringList all();
} // namespace logaction

// The objects the log names beside the document and master-data kinds.
namespace logobject {
inline const QString kUser = QStringLiteral("用户");
inline const QString kRights = QStringLiteral("权限");
inline const QString kAccountSet = QStringLiteral("帐套");
} // namespace logobject

// One entry: ACTION on OBJECT (a document or master-data kind, "用户", "帐套") numbered or coded
// OBJECTNO, with DETAIL in plain words.
struct LogEntry {
    QString action;
    QString object;
    QString objectNo;
    QString detail;
};

// Writes ENTRY for the signed-in user (USER, when given, for a sign-in that names another) on this
// workstation, at the current second. Call it inside the unit of work of the command it records.
Outcome writeLogEntry(AccountSetData &data, const LogEntry &entry, const QString &user = {});

} // namespace store
