/*
 * Stores passwords as salted PBKDF2-HMAC-SHA256 digests and checks typed passwords against them.
 * digestPassword draws a fresh 16-byte salt from the system generator, derives a 32-byte key and
 * joins scheme, iteration count, salt and digest with '$'. parse splits such a string back apart,
 * and checkPassword derives again with the stored salt and count, so digests made with an older
 * count still match. A stored value that does not parse is compared as clear text.
 */
#include "PasswordDigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace platform {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Slow enough to make guessing expensive, quick enough for a sign-in on a modest machine.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations, int bytes)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              quint64(bytes));
}

// Compares without stopping at the first difference, so that the time taken tells nothing
// about how much of a guess was right.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

struct ParsedDigest {
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// Accepts only exactly four '$'-separated parts under this scheme. It rejects a count that is not
// numeric or not positive, base64 that does not decode, and an empty salt or digest.
bool parse(const QString &stored, ParsedDigest &out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool numeric = false;
    out.iterations = parts[1].toInt(&numeric);
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!numeric || out.iterations <= 0 || !salt || !digest || (*salt).isEmpty() || (*digest).isEmpty())
        return false;
    out.salt = *salt;
    out.digest = *digest;
    return true;
}

} // namespace

QString digestPassword(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray digest = derive(password, salt, kIterations, kDigestBytes);
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(digest.toBase64());
}

bool isPasswordDigest(const QString &stored)
{
    ParsedDigest parsed;
    return parse(stored, parsed);
}

PasswordCheck checkPassword(const QString &stored, const QString &typed)
{
    ParsedDigest parsed;
    if (!parse(stored, parsed))
        return {sameBytes(stored.toUtf8(), typed.toUtf8()), true};
    // The key length comes from the stored digest's size, so a digest of another length is checked
    // at its own length.
    return {sameBytes(derive(typed, parsed.salt, parsed.iterations, int(parsed.digest.size())), parsed.digest), false};
}

} // namespace platform
