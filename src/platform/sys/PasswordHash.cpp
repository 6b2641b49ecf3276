/*
 * Hashes passwords with libsodium into self-describing texts and checks passwords against them.
 * Both paths initialise libsodium first; the shared cost setting affects only new hashes, since
 * verifying reads the cost from the stored text.
 */
#include "platform/sys/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace sys {

namespace {

void initSodium()
{
    // The static runs sodium_init once; a result of 1 means it was already initialised, so only a
    // negative one is a failure.
    static const int rc = sodium_init();
    if (rc < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

HashCost g_cost = HashCost::Interactive;

} // namespace

void SetPasswordHashCost(HashCost cost)
{
    g_cost = cost;
}

QString HashPassword(const QString& password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login stays quick, a stolen file stays expensive to attack.
    const bool minimal = g_cost == HashCost::Minimal;
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    // crypto_pwhash_STRBYTES counts the closing NUL, so a hash text is at least one character
    // shorter.
    return stored.startsWith(QLatin1String("$argon2")) && stored.size() < crypto_pwhash_STRBYTES;
}

bool VerifyPassword(const QString& storedHash, const QString& password)
{
    initSodium();
    if (!IsPasswordHash(storedHash))
        return false;
    const QByteArray h = storedHash.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

} // namespace sys
