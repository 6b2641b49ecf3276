#pragma once
// Passwords are kept only as salted hashes (Argon2id through libsodium), never in clear.

#include <QString>

namespace sys {

// How much work a new hash costs. Interactive is the program's; Minimal exists for the test
// suites, which hash hundreds of passwords (a hash records its own cost, so verifying works
// whichever cost made it).
enum class HashCost { Interactive, Minimal };
void SetPasswordHashCost(HashCost cost);

// A new salted hash of the password, as one printable text (about 100 characters).
QString HashPassword(const QString& password);

// True when the password matches the stored hash. A stored text that is not a hash of ours
// never matches, so a damaged or hand-edited row refuses every password.
bool VerifyPassword(const QString& storedHash, const QString& password);

// True when the text has the form of a hash made by HashPassword.
bool IsPasswordHash(const QString& stored);

} // namespace sys
