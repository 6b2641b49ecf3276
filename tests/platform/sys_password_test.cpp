// Password hashes: salted, verified exactly, and nothing else ever matches.
#include "platform/sys/PasswordHash.h"

#include <gtest/gtest.h>

// Each test passes a stored string to VerifyPassword first and the typed password second.
TEST(PasswordHash, VerifiesOnlyTheSamePassword)
{
    const QString h = sys::HashPassword(QStringLiteral("Secret 1"));
    EXPECT_TRUE(sys::IsPasswordHash(h));
    EXPECT_FALSE(h.contains(QStringLiteral("Secret")));
    EXPECT_TRUE(sys::VerifyPassword(h, QStringLiteral("Secret 1")));
    // Near misses in case, a trailing space, a prefix and nothing: trimming or case folding before
    // the comparison would fail here.
    for (const char* wrong : {"secret 1", "Secret 1 ", "Secret", ""})
        EXPECT_FALSE(sys::VerifyPassword(h, QString::fromLatin1(wrong))) << wrong;
}

TEST(PasswordHash, SaltMakesEveryHashDifferent)
{
    const QString a = sys::HashPassword(QString());
    const QString b = sys::HashPassword(QString());
    EXPECT_NE(a, b);
    EXPECT_TRUE(sys::VerifyPassword(a, QString()));
    EXPECT_TRUE(sys::VerifyPassword(b, QString()));
}

TEST(PasswordHash, ClearTextOrDamagedRowNeverMatches)
{
    EXPECT_FALSE(sys::VerifyPassword(QStringLiteral("abc"), QStringLiteral("abc")));
    // An empty row does not stand for an empty password, which gets a salted hash like any other.
    EXPECT_FALSE(sys::VerifyPassword(QString(), QString()));
    QString h = sys::HashPassword(QStringLiteral("x"));
    // The password below is right, so only the three lost characters can cause the refusal.
    h.chop(3);
    EXPECT_FALSE(sys::VerifyPassword(h, QStringLiteral("x")));
}
