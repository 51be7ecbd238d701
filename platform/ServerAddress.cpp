/*
 * Formats an address for display, and parses the text form into a ServerAddress, filling in a
 * default port and a prefix derived from the folder.
 */
#include "ServerAddress.h"

#include <QCryptographicHash>
#include <QDir>

namespace platform {

QString ServerAddress::shownName() const
{
    return engine == Engine::Embedded ? folder : QStringLiteral("%1:%2").arg(host).arg(port);
}

ServerAddress parseServerAddress(const QString &text, const QString &folder)
{
    ServerAddress address;
    address.folder = folder;
    const QString trimmed = text.trimmed();
    const QLatin1String scheme("postgresql");
    // Text that does not start with the scheme, "embedded" included, yields an embedded address on
    // FOLDER.
    if (!trimmed.startsWith(scheme, Qt::CaseInsensitive))
        return address;
    address.engine = Engine::Postgres;
    address.prefix.clear();
    // The pairs are taken from everything after the first colon. For "postgresql:host=db;port=x"
    // the port parses as 0, and the check below turns it into 5432.
    for (const QString &part : trimmed.mid(scheme.size()).section(QLatin1Char(':'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const QString value = part.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("host"))
            address.host = value;
        else if (key == QLatin1String("port"))
            address.port = value.toInt();
        else if (key == QLatin1String("role"))
            address.role = value;
        else if (key == QLatin1String("prefix"))
            address.prefix = value.toLower();
    }
    if (address.port <= 0)
        address.port = 5432;
    // The prefix is 't' plus the first 12 hex digits of the SHA-1 of the cleaned absolute folder
    // path, so the same folder gets the same prefix each time.
    if (address.prefix.isEmpty()) {
        const QByteArray path = QDir::cleanPath(QDir(folder).absolutePath()).toUtf8();
        address.prefix = QLatin1Char('t') + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(12));
    }
    return address;
}

} // namespace platform
