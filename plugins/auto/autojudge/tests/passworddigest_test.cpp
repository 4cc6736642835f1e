// Salted SHA-256 digests of passwords, and the installation's master password
// that an administrator sets with autojudgekey.exe.
#include "rulebytes.h"
#include <autojudge/passworddigest.h>
#include <gtest/gtest.h>
#include <tavik/jfile.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <algorithm>

using namespace rulebytes;

// Checks the password digests from the hash up to the program that sets the master password. The
// first test covers the hash, the salt and the text form; the other two set, match and clear the
// master password, first by direct calls and then through autojudgekey.exe. Both change the
// installation's own key file, so they read its bytes first and write them back at the end.
TEST(PasswordDigest, SaltedSha256) {
  // SHA-256 of "abc" (the standard's own example).
  std::vector<unsigned char> abc = {'a', 'b', 'c'};
  std::vector<unsigned char> d = Sha256(abc);
  unsigned char const expected[] = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                    0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                    0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
  EXPECT_EQ(std::vector<unsigned char>(expected, expected + 32), d);
  JString a = MakePasswordDigest(JString(L"pw")), b = MakePasswordDigest(JString(L"pw"));
  EXPECT_NE(Narrow(a), Narrow(b)) << "every digest has its own salt";
  EXPECT_TRUE(PasswordMatches(a, JString(L"pw")));
  EXPECT_TRUE(PasswordMatches(b, JString(L"pw")));
  EXPECT_FALSE(PasswordMatches(a, JString(L"pW")));
  EXPECT_FALSE(PasswordMatches(a, JString()));
  EXPECT_EQ("sha256$", Narrow(a).substr(0, 7));
  // Prefix 7, salt 32 hex digits for 16 bytes, one "$", hash 64 hex digits for 32 bytes: 104 in
  // all.
  EXPECT_EQ(7u + 32 + 1 + 64, Narrow(a).size());
  // The text form with a known salt: SHA-256 over the salt and the units.
  EXPECT_EQ("sha256$00$", Narrow(MakePasswordDigest(JString(L""), "00")).substr(0, 10));
  // Malformed digests must simply match nothing: empty, plain text, missing parts, a salt that is
  // not hex, another algorithm's name.
  for (char const *bad : {"", "pw", "sha256$", "sha256$zz$00", "md5$00$00"})
    EXPECT_FALSE(PasswordMatches(JString(bad), JString(L"pw"))) << bad;
}

TEST(PasswordDigest, TheMasterPasswordIsAnInstallationSettingKeptAsADigest) {
  JString file = MasterPasswordFile();
  std::vector<uint8_t> before = ReadFileBytes(Wide(JFile(file).getPath()));
  EXPECT_FALSE(MatchesMasterPassword(JString(L"anything"))) << "none until an administrator sets one";
  ASSERT_TRUE(SetMasterPassword(JString(L"Master-Of-Sorts")));
  EXPECT_TRUE(MatchesMasterPassword(JString(L"Master-Of-Sorts")));
  EXPECT_FALSE(MatchesMasterPassword(JString(L"master-of-sorts")));
  std::vector<uint8_t> stored = ReadFileBytes(Wide(JFile(file).getPath()));
  EXPECT_FALSE(Contains(stored, L"Master-Of-Sorts"));
  // A null password removes the master password.
  ASSERT_TRUE(SetMasterPassword(JString()));
  EXPECT_FALSE(MatchesMasterPassword(JString(L"Master-Of-Sorts")));
  if (!before.empty()) WriteFileBytes(Wide(JFile(file).getPath()), before);
}

TEST(PasswordDigest, AnAdministratorSetsTheMasterPasswordWithAutojudgekey) {
  TempDir tmp;
  std::wstring file = Wide(JFile(MasterPasswordFile()).getPath());
  std::vector<uint8_t> before = ReadFileBytes(file);
  std::wstring program = L"\"" + TreeDir() + L"\\bin\\autojudgekey.exe\"";
  // The input goes through a file redirected to the program. The outer pair of quotes is for cmd
  // /c, which strips it and leaves the quoted paths whole.
  auto run = [&](std::string const &input, std::wstring const &args) {
    WriteFileBytes(tmp.file(L"in.txt"), std::vector<uint8_t>(input.begin(), input.end()));
    return RunProgram(L"cmd /c \"" + program + args + L" < \"" + tmp.file(L"in.txt") + L"\"\"");
  };
  // Refused are a repeat that differs, an empty password and one of 16 characters.
  struct Case {
    char const *input;
    DWORD exitCode;
  } const refused[] = {{"abc\r\nabd\r\n", 1}, {"\r\n\r\n", 1}, {"sixteen-letters!\r\nsixteen-letters!\r\n", 1}};
  for (Case const &c : refused) {
    ProgramResult r = run(c.input, L"");
    ASSERT_TRUE(r.ended) << c.input;
    EXPECT_EQ(c.exitCode, r.exitCode) << c.input;
  }
  // A refused run must not have set the password it was given.
  EXPECT_FALSE(MatchesMasterPassword(JString(L"abc")));
  ProgramResult set = run("Adm1n-Key\r\nAdm1n-Key\r\n", L"");
  ASSERT_TRUE(set.ended);
  EXPECT_EQ(0u, set.exitCode);
  EXPECT_TRUE(MatchesMasterPassword(JString(L"Adm1n-Key")));
  EXPECT_FALSE(Contains(ReadFileBytes(file), L"Adm1n-Key"));
  ProgramResult cleared = run("", L" /clear");
  EXPECT_EQ(0u, cleared.exitCode);
  EXPECT_FALSE(MatchesMasterPassword(JString(L"Adm1n-Key")));
  if (!before.empty()) WriteFileBytes(file, before);
}
