#pragma once
// A backup file changed in place, as an older or damaged one would be: a test runs its statements
// on the file (its header kept as it is). A statement that fails fails the calling test.

#include <QString>
#include <QStringList>

namespace testsupport {

void changeBackupFile(const QString &path, const QStringList &statements);

} // namespace testsupport
