#pragma once
// User passwords as they are kept in tbluser.PASSWORD: a salted PBKDF2-SHA256 hash written as
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// A row written before passwords were hashed still holds the password itself; such a value is
// accepted when it equals the typed password exactly, and the caller then stores a hash in its
// place (PasswordNeedsRehash).
#include <QString>

// The iteration count of new hashes.
inline constexpr int DefaultPasswordIterations = 100000;

// A new hash of the password with a fresh random salt.
QString HashPassword(const QString &APassword, int AIterations = DefaultPasswordIterations);

// Whether the stored value is a hash in the format above (as opposed to a clear password).
bool IsPasswordHash(const QString &AStored);

// Whether the typed password matches the stored value: a hash is checked by deriving the key
// again (compared in constant time); any other value is a clear password and must be equal,
// letter case included.
bool VerifyPassword(const QString &ATyped, const QString &AStored);

// Whether a stored value that matched should be replaced by a hash (it is a clear password).
inline bool PasswordNeedsRehash(const QString &AStored) { return !IsPasswordHash(AStored); }
