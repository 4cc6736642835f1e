/*
 * Checks JRegistry against the real registry of the current user. The fixture makes a key of its
 * own and holds a separate handle to it: what JRegistry stores is read back with plain system
 * calls, and what those calls store is loaded through JRegistry, so a mistake cannot cancel itself
 * out between storing and loading. Failures have to arrive as a TavikException of kind 10 with an
 * exact text, and a failed load has to leave its destination as it was. Tests outside the fixture
 * cover the fixed key paths, the override given to a child process, and copying.
 */
#include <gtest/gtest.h>
#include <tavik/jregistry.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <string>
#include <vector>

namespace {

// Every test works under its own subkey of HKCU, removed afterwards.
class RegistryTest : public testing::Test {
protected:
  std::wstring path;
  HKEY raw = nullptr;

  void SetUp() override {
    // The process id keeps two runs at the same time out of each other's key.
    path = L"Software\\TolvaranTests\\jregistry_" + std::to_wstring(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw,
                              nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(raw);
    // RegDeleteKeyW refuses a key that still has subkeys, and a test makes Sub below this one, so
    // the tree goes first.
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\TolvaranTests"); // only when no other test still uses it
  }
  JString jpath() const { return JString(path.c_str()); }

  // Takes the type and the bytes as given, so that a test can store sizes and endings that do not
  // suit the type.
  void putRaw(wchar_t const *name, DWORD type, std::vector<uint8_t> const &bytes) {
    ASSERT_EQ(RegSetValueExW(raw, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  }
  void putText(wchar_t const *name, DWORD type, std::wstring const &units) {
    // A wchar_t has two bytes on Windows. No terminator is added: the caller's text holds the
    // zeros it wants stored.
    std::vector<uint8_t> bytes(units.size() * 2);
    memcpy(bytes.data(), units.data(), bytes.size());
    putRaw(name, type, bytes);
  }
  // The stored value exactly as the system keeps it.
  std::vector<uint8_t> getRaw(wchar_t const *name, DWORD *type) {
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(raw, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
    std::vector<uint8_t> bytes(size);
    RegQueryValueExW(raw, name, nullptr, type, bytes.data(), &size);
    return bytes;
  }
  void openForReading(JRegistry &reg) { reg.openKey(HKEY_CURRENT_USER, jpath()); }
};

std::wstring W(JString const &s) { return static_cast<wchar_t const *>(s); }

std::vector<uint8_t> Units(std::initializer_list<unsigned> units) {
  ByteWriter w;
  for (unsigned u : units) w.u16(u);
  return w.get();
}

TEST(JRegistryKeys, PathsUnderTheCurrentUser) {
  EXPECT_STREQ(TOLVARAN_SUBKEY, L"Software\\Tolvaran\\6.0");
  EXPECT_STREQ(PREFERENCES_SUBKEY, L"Software\\Tolvaran\\Preferences");
  EXPECT_STREQ(CONFIG_SUBKEY, L"Software\\Tolvaran\\Config");
}

// A test gives a program a key of its own for the drivers' settings before the toolkit loads.
TEST(JRegistryKeys, ATestMayGiveTheDriversSettingsAKeyOfItsOwn) {
  TempDir tmp;
  std::wstring report = tmp.file(L"key.txt");
  std::wstring probe = Quoted(TestBinDir() + L"\\configkey_probe.exe") + L" " + Quoted(report);
  struct Case {
    wchar_t const *value;
    char const *key;
  } const cases[] = {{L"Software\\Tolvaran\\Test\\probe", "Software\\Tolvaran\\Test\\probe"},
                     {L"", "Software\\Tolvaran\\Config"}};
  for (Case const &c : cases) {
    // This process has loaded the toolkit already, so the variable is given to a fresh process,
    // which writes the key it sees into the report.
    ProgramResult run = RunProgram(probe, {{L"TOLVARAN_TEST_CONFIG_SUBKEY", c.value}});
    // Stops here if the probe failed, since the report could still be the one from the case
    // before.
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(0u, run.exitCode);
    std::vector<uint8_t> bytes = ReadFileBytes(report);
    EXPECT_EQ(c.key, std::string(bytes.begin(), bytes.end()));
  }
}

TEST(JRegistryObject, ProgramNameAndCopies) {
  JRegistry reg;
  EXPECT_STREQ(reg.getProgramName(), L"tavik_jregistry_test");
  reg.openKey(HKEY_CURRENT_USER, JString(L"Software"));
  ASSERT_NE(reg.getKey(), nullptr);
  // A copy takes the program name but not the open key, so the two objects do not share one
  // handle.
  JRegistry copy(reg);
  EXPECT_EQ(copy.getKey(), nullptr);
  EXPECT_STREQ(copy.getProgramName(), L"tavik_jregistry_test");
  JRegistry assigned;
  assigned.openKey(HKEY_CURRENT_USER, JString(L"Software"));
  // The target had a key open; assignment leaves it with none, while the source keeps its own.
  assigned = reg;
  EXPECT_EQ(assigned.getKey(), nullptr);
  EXPECT_NE(reg.getKey(), nullptr);
}

TEST_F(RegistryTest, StoredValuesHaveTheirTypesAndBytes) {
  JRegistry reg;
  reg.createKey(HKEY_CURRENT_USER, jpath());
  reg.storeValue(L"Number", -2);
  reg.storeValue(L"Text", JString(L"ab"));
  reg.storeValue(L"Empty Text", JString());
  unsigned char const rect[5] = {1, 2, 3, 4, 5};
  reg.storeValue(L"Bytes", rect, 5);
  JArray<JString> none, two;
  two.add(JString(L"a"));
  two.add(JString(L"bc"));
  reg.storeValue(L"No Texts", none);
  reg.storeValue(L"Two Texts", two);

  // A text is stored with its terminating zero, even an empty one. A list ends each text with a
  // zero and adds one more for the list, so a and bc take six units; the empty list is that last
  // zero alone.
  struct Case {
    wchar_t const *name;
    DWORD type;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {L"Number", REG_DWORD, ByteWriter().i32(-2).get()},
      {L"Text", REG_SZ, Units({'a', 'b', 0})},
      {L"Empty Text", REG_SZ, Units({0})},
      {L"Bytes", REG_BINARY, {1, 2, 3, 4, 5}},
      {L"No Texts", REG_MULTI_SZ, Units({0})},
      {L"Two Texts", REG_MULTI_SZ, Units({'a', 0, 'b', 'c', 0, 0})},
  };
  for (auto &c : cases) {
    DWORD type = 0;
    EXPECT_EQ(getRaw(c.name, &type), c.bytes) << Narrow(c.name);
    EXPECT_EQ(type, c.type) << Narrow(c.name);
  }
}

TEST_F(RegistryTest, ValuesReadBack) {
  putRaw(L"Number", REG_DWORD, ByteWriter().i32(123456).get());
  putRaw(L"Two", REG_DWORD, ByteWriter().i32(2).get());
  putRaw(L"Zero", REG_DWORD, ByteWriter().i32(0).get());
  // The length 8 is given because the literal holds zeros; without it the std::wstring would stop
  // at the first one.
  putText(L"Text", REG_SZ, std::wstring(L"one\0two\0", 8));
  putText(L"Unterminated", REG_SZ, L"abc");
  // Three bytes are one and a half units; the loose half is dropped and x remains.
  putRaw(L"Odd", REG_SZ, {'x', 0, 'y'});
  putRaw(L"Bytes", REG_BINARY, {9, 8, 7});
  putText(L"List", REG_MULTI_SZ, std::wstring(L"a\0bc\0\0", 6));
  putText(L"Stops At Empty", REG_MULTI_SZ, std::wstring(L"a\0\0b\0\0", 6));
  putText(L"List Unterminated", REG_MULTI_SZ, std::wstring(L"a\0bc", 4));
  putText(L"Empty List", REG_MULTI_SZ, std::wstring(L"\0", 1));
  JRegistry reg;
  openForReading(reg);

  int number = 0;
  reg.loadValue(L"Number", &number);
  EXPECT_EQ(number, 123456);
  bool flag = false;
  // 2 must read as true, so a flag is tested for not being zero rather than for being 1.
  reg.loadValue(L"Two", &flag);
  EXPECT_TRUE(flag);
  reg.loadValue(L"Zero", &flag);
  EXPECT_FALSE(flag);

  struct TextCase {
    wchar_t const *name;
    wchar_t const *text;
  } texts[] = {{L"Text", L"one"}, {L"Unterminated", L"abc"}, {L"Odd", L"x"}};
  for (auto &c : texts) {
    JString text(L"old");
    reg.loadValue(c.name, &text);
    EXPECT_EQ(W(text), c.text) << Narrow(c.name);
  }

  unsigned char buf[4] = {0, 0, 0, 0xEE};
  // The return value is the number of bytes loaded, 3; the fourth byte keeps 0xEE, as nothing past
  // the data is written.
  EXPECT_EQ(reg.loadValue(L"Bytes", buf, 4), 3);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), (std::vector<uint8_t>{9, 8, 7, 0xEE}));

  // A list ends at its first empty text, so b after the double zero is not read. A last text
  // without a terminator still counts, and the old entry is replaced, not added to.
  struct ListCase {
    wchar_t const *name;
    std::vector<std::wstring> texts;
  } lists[] = {{L"List", {L"a", L"bc"}},
               {L"Stops At Empty", {L"a"}},
               {L"List Unterminated", {L"a", L"bc"}},
               {L"Empty List", {}}};
  for (auto &c : lists) {
    JArray<JString> list;
    list.add(JString(L"old"));
    reg.loadValue(c.name, list);
    // Has to be an ASSERT: with a count too high the loop would index past the end of c.texts.
    ASSERT_EQ(list.getCount(), static_cast<int>(c.texts.size())) << Narrow(c.name);
    for (int i = 0; i < list.getCount(); ++i) EXPECT_EQ(W(list[i]), c.texts[i]) << Narrow(c.name);
  }
}

TEST_F(RegistryTest, FailedReadsThrowAndKeepTheDestination) {
  putRaw(L"Number", REG_DWORD, ByteWriter().i32(7).get());
  // The system stores a REG_DWORD of 8 bytes without complaint, so the size has to be checked
  // apart from the type.
  putRaw(L"Long Number", REG_DWORD, ByteWriter().i64(7).get());
  putText(L"Text", REG_SZ, std::wstring(L"t\0", 2));
  putRaw(L"Bytes", REG_BINARY, {1, 2, 3, 4, 5});
  JRegistry reg;
  openForReading(reg);

  // number is the system's code when the query itself failed, and 0 when the value was found but
  // its type or size does not fit. The lambdas capture nothing, which lets them convert to plain
  // function pointers.
  struct Case {
    char const *what;
    int number;
    char const *text;
    void (*read)(JRegistry &);
  } cases[] = {
      {"missing int", ERROR_FILE_NOT_FOUND, "RegQueryValueEx(Missing) Failed",
       [](JRegistry &r) { int v = 0; r.loadValue(L"Missing", &v); }},
      {"missing text", ERROR_FILE_NOT_FOUND, "RegQueryValueEx(Missing) Failed",
       [](JRegistry &r) { JString v; r.loadValue(L"Missing", &v); }},
      {"number as text", 0, "Incorrect type for Number",
       [](JRegistry &r) { JString v; r.loadValue(L"Number", &v); }},
      {"text as number", 0, "Incorrect type for Text", [](JRegistry &r) { int v = 0; r.loadValue(L"Text", &v); }},
      {"text as flag", 0, "Incorrect type for Text", [](JRegistry &r) { bool v; r.loadValue(L"Text", &v); }},
      {"text as list", 0, "Incorrect type for Text",
       [](JRegistry &r) { JArray<JString> v; r.loadValue(L"Text", v); }},
      {"bytes as text", 0, "Incorrect type for Bytes",
       [](JRegistry &r) { JString v; r.loadValue(L"Bytes", &v); }},
      {"number as bytes", 0, "Incorrect type for Number",
       [](JRegistry &r) { char v[8]; r.loadValue(L"Number", v, 8); }},
      {"8-byte number", 0, "Incorrect size of 8 for Long Number",
       [](JRegistry &r) { int v = 0; r.loadValue(L"Long Number", &v); }},
      {"8-byte flag", 0, "Incorrect size of 8 for Long Number",
       [](JRegistry &r) { bool v; r.loadValue(L"Long Number", &v); }},
      {"bytes too long", 0, "Buffer too small for Bytes",
       [](JRegistry &r) { char v[4]; r.loadValue(L"Bytes", v, 4); }},
  };
  for (auto &c : cases) {
    try {
      c.read(reg);
      ADD_FAILURE() << c.what << " did not throw";
    } catch (TavikException &e) {
      EXPECT_EQ(e.kind, 10) << c.what;
      EXPECT_EQ(e.number, c.number) << c.what;
      EXPECT_EQ(W(e.text), W(JString(c.text))) << c.what;
    }
  }

  int number = 99;
  EXPECT_THROW(reg.loadValue(L"Long Number", &number), TavikException);
  EXPECT_EQ(number, 99);
  // Five stored bytes do not fit into four, and no part of them may be left behind: the sentinels
  // have to survive whole.
  unsigned char buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_THROW(reg.loadValue(L"Bytes", buf, 4), TavikException);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), std::vector<uint8_t>(4, 0xEE));
  JArray<JString> list;
  list.add(JString(L"kept"));
  EXPECT_THROW(reg.loadValue(L"Number", list), TavikException);
  ASSERT_EQ(list.getCount(), 1);
  EXPECT_EQ(W(list[0]), L"kept");
}

TEST_F(RegistryTest, MissingKeyFailsToOpenAndLeavesNoKey) {
  JRegistry reg;
  // A good key is opened first, so the null key at the end shows that a failed open also gives up
  // the key held before.
  reg.openKey(HKEY_CURRENT_USER, jpath());
  JString missing = jpath() + JString(L"\\Missing");
  try {
    reg.openKey(HKEY_CURRENT_USER, missing);
    FAIL() << "opened a missing key";
  } catch (TavikException &e) {
    EXPECT_EQ(e.kind, 10);
    EXPECT_EQ(e.number, ERROR_FILE_NOT_FOUND);
    JString expected;
    JString reason = GetWin32Error(ERROR_FILE_NOT_FOUND);
    // %S takes a pointer to a JString, hence the addresses. The second line of the message is the
    // system's own wording, so it is fetched and not written out here.
    expected.set("Open Registry Key(%S) Failed\n%S", &missing, &reason);
    EXPECT_EQ(W(e.text), W(expected));
    EXPECT_FALSE(reason.isNull());
  }
  EXPECT_EQ(reg.getKey(), nullptr);
}

TEST_F(RegistryTest, FailedCreateAndStoreReportTheSystemCode) {
  JRegistry reg;
  // Not a handle that the system gave out, so the call fails; which code comes back is left open,
  // and the test asks only for one other than 0.
  HKEY bogus = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(0x7FFF0000));
  try {
    reg.createKey(bogus, JString(L"Sub"));
    FAIL() << "created under a bogus root";
  } catch (TavikException &e) {
    EXPECT_EQ(e.kind, 10);
    EXPECT_NE(e.number, 0);
    EXPECT_EQ(W(e.text), L"Create Registry Key (Sub) Failed");
  }
  EXPECT_EQ(reg.getKey(), nullptr);

  // reg has no key after the failed create, so each store has to fail. The message for a number
  // carries the value as well, N,-5.
  struct Case {
    char const *text;
    void (*store)(JRegistry &);
  } cases[] = {
      {"RegSetValueEx(N,-5) Failed", [](JRegistry &r) { r.storeValue(L"N", -5); }},
      {"RegSetValueEx(T) Failed", [](JRegistry &r) { r.storeValue(L"T", JString(L"x")); }},
      {"RegSetValueEx(B) Failed", [](JRegistry &r) { r.storeValue(L"B", "xy", 2); }},
      {"RegSetValueEx(L) Failed", [](JRegistry &r) { r.storeValue(L"L", JArray<JString>()); }},
  };
  for (auto &c : cases) {
    try {
      c.store(reg); // no key open
      ADD_FAILURE() << c.text << " did not throw";
    } catch (TavikException &e) {
      EXPECT_EQ(e.kind, 10) << c.text;
      EXPECT_NE(e.number, 0) << c.text;
      EXPECT_EQ(W(e.text), W(JString(c.text))) << c.text;
    }
  }
}

TEST_F(RegistryTest, CreatingAnotherKeySwitchesToIt) {
  JRegistry reg;
  reg.openKey(HKEY_CURRENT_USER, jpath());
  JString sub = jpath() + JString(L"\\Sub");
  reg.createKey(HKEY_CURRENT_USER, sub);
  reg.storeValue(L"Where", 1);
  DWORD type = 0;
  DWORD size = 0;
  // Checked through the fixture's handle: the value must not have landed in the key that was open
  // before createKey.
  EXPECT_EQ(RegQueryValueExW(raw, L"Where", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  reg.openKey(HKEY_CURRENT_USER, sub);
  int where = 0;
  reg.loadValue(L"Where", &where);
  EXPECT_EQ(where, 1);
}

} // namespace
