// Stored passwords: salted digests checked exactly, clear ones recognised for replacement.

#include "platform/PasswordDigest.h"

#include <gtest/gtest.h>

using platform::checkPassword;
using platform::digestPassword;
using platform::isPasswordDigest;

TEST(PasswordDigest, DigestMatchesOnlyTheExactPassword)
{
    // The password mixes ASCII and Chinese characters so the digest is checked over non-ASCII
    // text, and the stored form must not contain the clear word.
    const QString stored = digestPassword(QStringLiteral("Secret 密码"));
    EXPECT_TRUE(isPasswordDigest(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret")));
    // Only the exact text matches: a changed letter case, a trailing space, an empty string or a
    // prefix all fail.
    const struct {
        const char *typed;
        bool matches;
    } cases[] = {{"Secret 密码", true}, {"secret 密码", false}, {"Secret 密码 ", false}, {"", false}, {"Secret", false}};
    for (const auto &c : cases) {
        // fromUtf8 decodes the Chinese literals; storedInClear stays false because the stored
        // value is a digest.
        const platform::PasswordCheck check = checkPassword(stored, QString::fromUtf8(c.typed));
        EXPECT_EQ(check.matches, c.matches) << c.typed;
        EXPECT_FALSE(check.storedInClear) << c.typed;
    }
}

TEST(PasswordDigest, SaltMakesEveryDigestDifferent)
{
    const QString first = digestPassword(QStringLiteral("admin"));
    const QString second = digestPassword(QStringLiteral("admin"));
    // Each digest gets its own salt, so two digests of one password differ yet both verify.
    EXPECT_NE(first, second);
    EXPECT_TRUE(checkPassword(first, QStringLiteral("admin")).matches);
    EXPECT_TRUE(checkPassword(second, QStringLiteral("admin")).matches);
}

TEST(PasswordDigest, ClearPasswordsMatchExactlyAndAskForReplacement)
{
    const struct {
        const char *stored;
        const char *typed;
        bool matches;
    } cases[] = {
        {"admin", "admin", true},
        {"admin", "Admin", false},
        {"", "", true},
        // Shaped like a digest but not one: a password in clear like any other.
        {"pbkdf2-sha256$x$y$z", "pbkdf2-sha256$x$y$z", true},
        {"pbkdf2-sha256$1000$!!$??", "anything", false},
    };
    for (const auto &c : cases) {
        // Every stored value here counts as clear text, even the digest-shaped ones, so it matches
        // only exactly and always asks for replacement.
        EXPECT_FALSE(isPasswordDigest(QString::fromUtf8(c.stored))) << c.stored;
        const platform::PasswordCheck check = checkPassword(QString::fromUtf8(c.stored), QString::fromUtf8(c.typed));
        EXPECT_EQ(check.matches, c.matches) << c.stored << " / " << c.typed;
        EXPECT_TRUE(check.storedInClear) << c.stored;
    }
}
