// The suite settings in the registry: the recent-project list as a multi-string
// value, its updates, and the "Recent Projects" submenu it fills on a hidden
// window. Each test works under a key of its own, never the user's real list.
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <gtest/gtest.h>
#include <tavik/jmacro.h>
#include <tavik/jmenu.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

// Drives SystemOption's recent-project list through three places that must agree: the object in
// memory, a multi-string registry value and a submenu. The fixture writes and reads the registry
// value directly, so the stored format is checked apart from the class's own loading and saving.
// Tests usually seed a list with withList, update it, then build a second SystemOption on the same
// key to see what was stored. Passing a null window leaves the menu out; the menu tests create a
// hidden MenuWindow first. The key is deleted after each test, so no list carries over.
static TestApplication app("Suite Settings Test");

namespace {

// Entry i of the submenu carries the command FIRST_ID + i, and the "<None>" line carries FIRST_ID
// - 1, which is 4 here. The other commands in the menu, 99 and 100, lie outside that range.
enum { FIRST_ID = 5, ID_OPEN = 100 };

// A hidden top-level window with a File menu holding "Recent Projects".
class MenuWindow : public JWindow {
public:
  // Creation takes two steps: the constructor, then init with the argument list. WA_IS_MAPPED is
  // false so that the window has a menu to inspect but does not appear on the screen. The caller
  // owns the result; the fixture deletes it in TearDown.
  static MenuWindow *make() {
    JArgList list;
    list.add(WA_IS_MAPPED, false);
    list.add(WA_CLIENT_WIDTH, 200);
    list.add(WA_CLIENT_HEIGHT, 100);
    MenuWindow *w = new MenuWindow;
    w->init(nullptr, &list);
    return w;
  }
  // The submenu starts with a placeholder under command 99. The tests compare the whole submenu,
  // so an update that appended its entries instead of replacing the old ones would fail.
  void makeMenu(HMENU &menu, HACCEL &accel) override {
    menu = MakeMenu(accel,
                    MENU_POPUP, L"&File",
                      MENU_ITEM, L"&Open...", ID_OPEN,
                      MENU_POPUP, L"&Recent Projects",
                        MENU_ITEM, L"placeholder", 99,
                      MENU_END_POPUP,
                    MENU_END_POPUP,
                    MENU_END);
  }
};

struct Item {
  std::string text;
  int id;
  bool grayed;
  // Equality covers text, command and grey state together, so a vector of items can be compared in
  // one expectation; the stream operator below makes a mismatch readable.
  bool operator==(Item const &o) const { return text == o.text && id == o.id && grayed == o.grayed; }
};
std::ostream &operator<<(std::ostream &os, Item const &i) {
  return os << "{" << i.text << ", " << i.id << (i.grayed ? ", grayed}" : "}");
}

class SystemOptionTest : public testing::Test {
protected:
  BoxRecorder boxes;
  TempDir tmp;
  std::wstring key;
  MenuWindow *window = nullptr;

  // The toolkit's window classes are registered before a test can create a MenuWindow. The process
  // id in the key keeps two runs at the same time from sharing one list.
  void SetUp() override {
    RegisterToolkitClasses();
    key = L"Software\\Tolvaran\\Test\\SuiteSettings" + std::to_wstring(GetCurrentProcessId());
  }
  // A test without a menu leaves window null, which delete accepts. The result of RegDeleteTreeW
  // is ignored because some tests never create the key.
  void TearDown() override {
    delete window;
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  }
  JString jkey() const { return JString(key.c_str()); }

  // Takes the value type as a parameter so that a test can store a list under the wrong type. The
  // size is in bytes and includes the terminating nulls, which the registry expects to be counted
  // for string types.
  void writeRaw(DWORD type, std::vector<wchar_t> const &units) {
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                                             nullptr));
    RegSetValueExW(k, L"Recent Projects", 0, type, reinterpret_cast<BYTE const *>(units.data()),
                   static_cast<DWORD>(units.size() * sizeof(wchar_t)));
    RegCloseKey(k);
  }
  // Asks for the size first and then for the data. A missing key gives an empty vector and leaves
  // *type as the caller set it.
  std::vector<wchar_t> readRaw(DWORD *type) {
    std::vector<wchar_t> units;
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return units;
    DWORD size = 0;
    RegQueryValueExW(k, L"Recent Projects", nullptr, type, nullptr, &size);
    units.resize(size / sizeof(wchar_t));
    RegQueryValueExW(k, L"Recent Projects", nullptr, type, reinterpret_cast<BYTE *>(units.data()), &size);
    RegCloseKey(k);
    return units;
  }
  // Each text ends with a null and one more null ends the list, so {"C:\\P1"} becomes 5 + 1 + 1 =
  // 7 units. No texts at all give a single null.
  static std::vector<wchar_t> MultiString(std::vector<std::wstring> const &texts) {
    std::vector<wchar_t> units;
    for (auto const &t : texts) {
      units.insert(units.end(), t.begin(), t.end());
      units.push_back(0);
    }
    units.push_back(0);
    return units;
  }
  static std::vector<std::string> List(SystemOption const &o) {
    std::vector<std::string> list;
    for (int i = 0; i < o.numRecentProject(); ++i) list.push_back(Narrow(o.getRecentProject(i)));
    return list;
  }
  // An option object holding these folders, stored under the test's key.
  SystemOption withList(std::vector<std::wstring> const &folders) {
    // The value must be in the registry before the object is built, since passing true to the
    // constructor makes it load at once.
    writeRaw(REG_MULTI_SZ, MultiString(folders));
    SystemOption o(true, jkey());
    return o;
  }
  // Reads the submenu back from the live window. FindSubMenu returns the menu that holds "Recent
  // Projects" and its position there; GetSubMenu then gives the popup itself. If either is not
  // found the result is empty.
  std::vector<Item> menuItems() {
    std::vector<Item> items;
    HMENU bar = GetMenu(window->getWindow());
    int pos = 0;
    HMENU holder = FindSubMenu(bar, L"Recent Projects", &pos);
    HMENU popup = holder ? GetSubMenu(holder, pos) : nullptr;
    for (int i = 0; popup && i < GetMenuItemCount(popup); ++i) {
      wchar_t text[600] = {};
      GetMenuStringW(popup, static_cast<UINT>(i), text, 600, MF_BYPOSITION);
      UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      items.push_back({Narrow(text), static_cast<int>(GetMenuItemID(popup, i)), (state & MF_GRAYED) != 0});
    }
    return items;
  }
  bool recentItemGrayed() {
    HMENU bar = GetMenu(window->getWindow());
    int pos = 0;
    HMENU holder = FindSubMenu(bar, L"Recent Projects", &pos);
    // Tests the "Recent Projects" entry in the File menu, not the items under it. For an entry
    // that opens a submenu GetMenuState puts the item count in the high byte, so the flag has to
    // be masked out.
    return holder && (GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0;
  }
};

TEST_F(SystemOptionTest, TheListIsAMultiStringValue) {
  SystemOption o(false, jkey());
  o.updateRecentProjectList(nullptr, JString(L"C:\\P1"), FIRST_ID);
  o.updateRecentProjectList(nullptr, JString(L"D:\\jobs\\P2"), FIRST_ID);
  DWORD type = 0;
  EXPECT_EQ(MultiString({L"D:\\jobs\\P2", L"C:\\P1"}), readRaw(&type));
  EXPECT_EQ(static_cast<DWORD>(REG_MULTI_SZ), type);
  SystemOption back(true, jkey());
  EXPECT_EQ((std::vector<std::string>{"D:\\jobs\\P2", "C:\\P1"}), List(back));
  EXPECT_EQ("", Narrow(back.getRecentProject(2)));
  EXPECT_EQ("", Narrow(back.getRecentProject(-1)));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(SystemOptionTest, AMissingListLoadsNothingSilently) {
  SystemOption o(false, jkey());
  EXPECT_FALSE(o.loadSystemOption());
  EXPECT_EQ(0, o.numRecentProject());
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(SystemOptionTest, AValueOfAnotherTypeIsReported) {
  // The units are those of a valid list, so only the value's type can cause the refusal.
  writeRaw(REG_SZ, MultiString({L"C:\\P1"}));
  SystemOption o(false, jkey());
  EXPECT_FALSE(o.loadSystemOption());
  EXPECT_EQ(0, o.numRecentProject());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Could not load system options.\n\nIncorrect type for Recent Projects", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1121)"));
}

TEST_F(SystemOptionTest, ALongerListFoundInTheRegistryIsCut) {
  std::vector<std::wstring> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back(L"C:\\P" + std::to_wstring(i));
  SystemOption o = withList(twelve);
  ASSERT_EQ(10, o.numRecentProject());
  EXPECT_EQ("C:\\P10", Narrow(o.getRecentProject(9)));
}

TEST_F(SystemOptionTest, Updates) {
  // The installation folder differs between machines, so it is expanded at run time to build the
  // two paths that must be kept out of the list.
  std::wstring install(static_cast<wchar_t *>(ReplaceMacros(L"[TOLVARAN_DIR]")));
  std::vector<std::wstring> five = {L"C:\\A", L"C:\\B", L"C:\\C", L"C:\\D", L"C:\\E"};
  std::vector<std::wstring> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(L"C:\\P" + std::to_wstring(i));
  struct Case {
    char const *what;
    std::vector<std::wstring> before;
    std::wstring folder;
    std::vector<std::string> after;
  } cases[] = {
      {"the third of five moves to the front", five, L"C:\\C", {"C:\\C", "C:\\A", "C:\\B", "C:\\D", "C:\\E"}},
      {"the first stays first", five, L"C:\\A", {"C:\\A", "C:\\B", "C:\\C", "C:\\D", "C:\\E"}},
      {"a new one goes to the front", {L"C:\\A"}, L"C:\\N", {"C:\\N", "C:\\A"}},
      {"an eleventh pushes the oldest out", ten, L"C:\\N",
       {"C:\\N", "C:\\P0", "C:\\P1", "C:\\P2", "C:\\P3", "C:\\P4", "C:\\P5", "C:\\P6", "C:\\P7", "C:\\P8"}},
      {"the no-project folder never enters", five, install + L"\\temp",
       {"C:\\A", "C:\\B", "C:\\C", "C:\\D", "C:\\E"}},
      {"nor any folder of the installation", {}, install + L"\\user\\x", {}},
      {"an empty folder adds nothing", {L"C:\\A"}, L"", {"C:\\A"}},
      {"the first entry compares exactly", {L"C:\\A"}, L"c:\\a", {"c:\\a", "C:\\A"}},
  };
  // Each case checks both the object and a fresh load, so an update that changed memory but was
  // not stored would fail. In the case of ten, adding C:\N moves P0 to P8 down one place and drops
  // P9.
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    SystemOption o = withList(c.before);
    o.updateRecentProjectList(nullptr, JString(c.folder.c_str()), FIRST_ID);
    EXPECT_EQ(c.after, List(o));
    SystemOption stored(true, jkey());
    EXPECT_EQ(c.after, List(stored));
  }
}

TEST_F(SystemOptionTest, TheMenuListsTheProjectsWithTheirCommands) {
  window = MenuWindow::make();
  std::wstring there = tmp.file(L"there");
  CreateDirectoryW(there.c_str(), nullptr);
  // This folder is only named, never created, which is why its entry is expected grey while the
  // existing one is enabled.
  std::wstring gone = tmp.file(L"gone");
  SystemOption o = withList({there, gone});
  o.updateRecentProjectMenu(window, FIRST_ID);
  EXPECT_EQ((std::vector<Item>{{Narrow(there), FIRST_ID, false}, {Narrow(gone), FIRST_ID + 1, true}}), menuItems());
  EXPECT_FALSE(recentItemGrayed());

  // Commands follow the position and not the folder: the missing project moves from FIRST_ID + 1
  // to FIRST_ID when it becomes the newest, and it stays grey.
  o.updateRecentProjectList(window, JString(gone.c_str()), FIRST_ID);
  EXPECT_EQ((std::vector<Item>{{Narrow(gone), FIRST_ID, true}, {Narrow(there), FIRST_ID + 1, false}}), menuItems());

  // Clearing must reach the registry as well as the menu, as the fresh load below shows.
  o.clearRecentProjectList(window, FIRST_ID);
  EXPECT_EQ((std::vector<Item>{{"<None>", FIRST_ID - 1, true}}), menuItems());
  SystemOption stored(true, jkey());
  EXPECT_EQ(0, stored.numRecentProject());
  EXPECT_FALSE(IsWindowVisible(window->getWindow()));
}

TEST_F(SystemOptionTest, InEditModeTheSubmenuIsGrayed) {
  window = MenuWindow::make();
  SystemOption o = withList({L"C:\\A"});
  // Proj is shared by the whole program, so its flag is put back straight after the update and
  // before any expectation.
  bool editMode = Proj.editMode;
  Proj.editMode = true;
  o.updateRecentProjectMenu(window, 12);
  Proj.editMode = editMode;
  EXPECT_TRUE(recentItemGrayed());
  EXPECT_EQ((std::vector<Item>{{"C:\\A", 12, true}}), menuItems());
}

TEST_F(SystemOptionTest, WithoutAMenuNothingHappens) {
  SystemOption o = withList({L"C:\\A"});
  o.updateRecentProjectMenu(nullptr, FIRST_ID);
  EXPECT_EQ(1, o.numRecentProject());
}

} // namespace
