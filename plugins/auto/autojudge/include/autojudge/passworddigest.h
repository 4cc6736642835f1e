// Passwords of sorts are kept only as salted SHA-256 digests, in the text form
// "sha256$<salt in hex>$<digest in hex>", the digest taken over the salt and
// the password's UTF-16 units. The installation's master password is an
// administrator's setting kept the same way in "[TOLVARAN_DIR]\user\autojudge.key";
// there is none until an administrator sets one.
#pragma once
#include <tavik/jstring.h>
#include <string>
#include <vector>

// SHA-256 of the bytes (the system's cryptographic provider).
std::vector<unsigned char> Sha256(std::vector<unsigned char> const &bytes);

// A new digest of the password with a fresh random salt.
JString MakePasswordDigest(JString const &password);
// The digest of the password with the given salt (hex), in the text form.
JString MakePasswordDigest(JString const &password, std::string const &saltHex);
// True when the password gives the digest; an empty or malformed digest matches nothing.
bool PasswordMatches(JString const &digest, JString const &password);
bool IsPasswordDigest(JString const &text);

// The installation's master password.
JString MasterPasswordFile();
// The stored digest, empty when none was set (or the file is not readable).
JString MasterPasswordDigest();
// Stores the digest of a new master password (an empty text removes it); false when it cannot be written.
bool SetMasterPassword(JString const &password);
bool MatchesMasterPassword(JString const &password);
