#pragma once
// Users' passwords as they are stored: a salted PBKDF2-HMAC-SHA256 digest, written as
// "pbkdf2-sha256$ITERATIONS$SALT$DIGEST" (salt and digest in base64), so that the iteration
// count can grow later without invalidating stored digests. A stored value of any other shape
// is a password kept in clear by an earlier version; it still signs in, once, and is then
// replaced by its digest.

#include <QString>

namespace platform {

// A new digest of PASSWORD with a fresh random salt.
QString digestPassword(const QString &password);

// Whether STORED is a digest made by digestPassword (rather than a password in clear).
bool isPasswordDigest(const QString &stored);

struct PasswordCheck {
    bool matches = false;
    bool storedInClear = false; // matched a clear password: store digestPassword(typed) now
};

// Compares the TYPED password with the STORED value, exactly and with case.
PasswordCheck checkPassword(const QString &stored, const QString &typed);

} // namespace platform
