/*
 * Turns passwords into salted SHA-256 digests kept as text, and checks typed passwords against
 * them. A digest reads sha256$salt$hash with both parts in lower-case hex. A new one gets a random
 * salt; a check takes the salt back out of the stored text, digests the typed password with it and
 * compares the results. The master password's digest has a file of its own, read again at each
 * check, and a file that cannot be read counts as no master password.
 */
#include <autojudge/passworddigest.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jsafestore.h>
#include <windows.h>
#include <wincrypt.h>
#include <cstdio>

namespace {

wchar_t const PREFIX[] = L"sha256$";
// 16 bytes are 32 hex digits, so a new digest has 7 + 32 + 1 + 64 = 104 characters.
size_t const SALT_BYTES = 16;
wchar_t const MASTER_FILE[] = L"[TOLVARAN_DIR]\\user\\autojudge.key";

// A context of the system's AES provider, which computes SHA-256.
class CryptContext {
public:
  CryptContext() : prov(0) {
    // Hashing and random bytes need no stored keys, hence the context without a key container. If
    // this throws, the destructor does not run, and there is nothing to release.
    if (!CryptAcquireContextW(&prov, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
      throw TavikException(1, "No cryptographic provider (%d).", (int)GetLastError());
  }
  ~CryptContext() { CryptReleaseContext(prov, 0); }
  HCRYPTPROV get() const { return prov; }

private:
  HCRYPTPROV prov;
};

std::string Hex(std::vector<unsigned char> const &bytes) {
  std::string s;
  char two[3];
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    s += two;
  }
  return s;
}

bool FromHex(std::string const &hex, std::vector<unsigned char> &bytes) {
  if (hex.size() % 2) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = hex[k];
      // Upper-case digits are refused, as Hex() writes only lower case. "1f" becomes 1 * 16 + 15 =
      // 31.
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    bytes.push_back(static_cast<unsigned char>(v));
  }
  return true;
}

std::string Narrow(JString const &s) {
  std::string out;
  for (int i = 0; i < s.length(); ++i) out += static_cast<char>(s[i] < 128 ? s[i] : '?');
  return out;
}

// The salt's hex text of a digest, or empty when it is not one.
std::string SaltOf(JString const &digest) {
  std::string d = Narrow(digest);
  size_t p = std::string("sha256$").size();
  if (d.compare(0, p, "sha256$") != 0) return std::string();
  // In "sha256$ab$cd" the search starts at 7 and finds the second mark at 9, giving "ab". Whether
  // the salt is valid hex is left to FromHex().
  size_t q = d.find('$', p);
  if (q == std::string::npos || q == p) return std::string();
  return d.substr(p, q - p);
}

} // namespace

std::vector<unsigned char> Sha256(std::vector<unsigned char> const &bytes) {
  CryptContext ctx;
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(ctx.get(), CALG_SHA_256, 0, 0, &hash))
    throw TavikException(1, "Could not make a SHA-256 hash (%d).", (int)GetLastError());
  std::vector<unsigned char> out(32);
  DWORD n = 32;
  bool ok = CryptHashData(hash, bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(bytes.size()), 0) &&
            CryptGetHashParam(hash, HP_HASHVAL, out.data(), &n, 0) && n == 32;
  // Destroyed before the throw, so that a failure does not leak the handle.
  CryptDestroyHash(hash);
  if (!ok) throw TavikException(1, "Could not make a SHA-256 hash (%d).", (int)GetLastError());
  return out;
}

JString MakePasswordDigest(JString const &password, std::string const &saltHex) {
  std::vector<unsigned char> data;
  if (!FromHex(saltHex, data)) return JString();
  // The salt comes first, then each character with its low byte first: "A" adds 65 and 0. Another
  // order would make stored digests stop matching.
  for (int i = 0; i < password.length(); ++i) {
    data.push_back(static_cast<unsigned char>(password[i] & 0xFF));
    data.push_back(static_cast<unsigned char>((password[i] >> 8) & 0xFF));
  }
  std::string text = "sha256$" + saltHex + "$" + Hex(Sha256(data));
  return JString(text.c_str());
}

JString MakePasswordDigest(JString const &password) {
  CryptContext ctx;
  std::vector<unsigned char> salt(SALT_BYTES);
  if (!CryptGenRandom(ctx.get(), static_cast<DWORD>(salt.size()), salt.data()))
    throw TavikException(1, "No random salt (%d).", (int)GetLastError());
  return MakePasswordDigest(password, Hex(salt));
}

bool IsPasswordDigest(JString const &text) { return !SaltOf(text).empty(); }

bool PasswordMatches(JString const &digest, JString const &password) {
  std::string salt = SaltOf(digest);
  if (salt.empty()) return false;
  JString made = MakePasswordDigest(password, salt);
  if (made.length() != digest.length()) return false;
  int diff = 0; // every unit compared, whatever differs first
  for (int i = 0; i < made.length(); ++i) diff |= made[i] ^ digest[i];
  return diff == 0;
}

JString MasterPasswordFile() { return JString(MASTER_FILE); }

JString MasterPasswordDigest() {
  JString digest;
  try {
    JFile f;
    f.open(MASTER_FILE, L"rb");
    f.setIOMode(1);
    f.IO(&digest);
  } catch (TavikException &) {
    digest.clear();
  }
  return IsPasswordDigest(digest) ? digest : JString();
}

bool SetMasterPassword(JString const &password) {
  try {
    if (password.isNull()) {
      JFile f(MASTER_FILE);
      // A null password removes the file, and one that is already gone counts as success.
      return DeleteFileW(f.getPath()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    JString digest = MakePasswordDigest(password);
    JSafeStore out(MASTER_FILE);
    out.open();
    out.file().setIOMode(2);
    out.file().IO(&digest);
    out.commit();
    return true;
  } catch (TavikException &) {
    return false;
  }
}

bool MatchesMasterPassword(JString const &password) {
  JString digest = MasterPasswordDigest();
  // With no master digest nothing matches, not even an empty password.
  return digest.notNull() && PasswordMatches(digest, password);
}
