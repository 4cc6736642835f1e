// Menus from descriptions, shortcuts into accelerators, and finding, enabling,
// checking and replacing items, on native menus without windows.
#include <gtest/gtest.h>
#include <tavik/jmenu.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/fatalrecord.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <string>
#include <vector>

namespace {

// Builds native menus from flat descriptions, then reads them back through plain Win32 calls, so
// that what the toolkit built is judged by the system's own answers. The Menus fixture makes a
// fresh bar and accelerator table from SampleMenu for each of its tests, which may therefore grey,
// check or replace items freely. The remaining tests build the small menus they need themselves.
// Malformed descriptions are tried in a separate helper process, because they end the program that
// uses them.
enum { ID_OPEN = 101, ID_SAVE, ID_EXIT, ID_CUT, ID_PASTE, ID_REFRESH, ID_ZOOM, ID_RECENT1, ID_PRINT, ID_TWIN };

// Carries the three fields of an ACCEL with the equality and stream output that gtest needs to
// compare entries, also inside vectors, and to print them when they differ.
struct AccelView {
  int flags, key, cmd;
  bool operator==(AccelView const &o) const { return flags == o.flags && key == o.key && cmd == o.cmd; }
};
std::ostream &operator<<(std::ostream &os, AccelView const &a) {
  return os << "{flags " << a.flags << ", key " << a.key << ", cmd " << a.cmd << "}";
}

std::vector<AccelView> TableEntries(HACCEL table) {
  // With no buffer the call only returns the number of entries; the second call then fills a
  // vector of exactly that size.
  int n = CopyAcceleratorTableW(table, nullptr, 0);
  std::vector<ACCEL> raw(static_cast<size_t>(n));
  CopyAcceleratorTableW(table, raw.data(), n);
  std::vector<AccelView> out;
  // Clearing the bit lets the flags compare with plain FCONTROL or FVIRTKEY values, wherever the
  // entry stands in the table.
  for (ACCEL const &a : raw) out.push_back({a.fVirt & ~0x80, a.key, a.cmd}); // 0x80 marks the last entry
  return out;
}

// Calls the system function with its global qualifier, which keeps the ampersand and the tabbed
// shortcut; the toolkit's three-argument GetMenuStringW strips both. The buffer starts zeroed, so
// a position without an item gives an empty string.
std::wstring RawText(HMENU menu, int pos) {
  wchar_t text[600] = {};
  ::GetMenuStringW(menu, static_cast<UINT>(pos), text, 600, MF_BYPOSITION);
  return text;
}

bool IsSeparator(HMENU menu, int pos) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  // Only the type is asked for, and the TRUE below makes the number a position. If the call fails,
  // info stays zeroed and the answer is false.
  info.fMask = MIIM_FTYPE;
  GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info);
  return (info.fType & MFT_SEPARATOR) != 0;
}

// The position must exist: for a missing item GetMenuState returns all ones, which would read as
// greyed.
bool IsGrayed(HMENU menu, int pos) { return (GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0; }

// File (Open, separator, Recent > (Recent one), Save, Exit), Edit (Cut, Paste), View (Refresh, Zoom).
HMENU SampleMenu(HACCEL &accel) {
  // A popup takes a text and lasts until its MENU_END_POPUP; an item takes a text and an id;
  // MENU_END closes the whole list. Refresh and Zoom in are items of the bar itself, so the bar
  // has File at 0, Edit at 1, Refresh at 2 and Zoom in at 3.
  return MakeMenu(accel,
                  MENU_POPUP, L"&File",
                    MENU_ITEM, L"&Open...\tCtrl+O", ID_OPEN,
                    MENU_SEPARATOR,
                    MENU_POPUP, L"&Recent",
                      MENU_ITEM, L"Recent &one\tShift+F2", ID_RECENT1,
                    MENU_END_POPUP,
                    MENU_ITEM, L"&Save\tCtrl+S", ID_SAVE,
                    MENU_ITEM, L"E&xit", ID_EXIT,
                  MENU_END_POPUP,
                  MENU_POPUP, L"&Edit",
                    MENU_ITEM, L"Cu&t\tx", ID_CUT,
                    MENU_ITEM, L"&Paste", ID_PASTE,
                  MENU_END_POPUP,
                  MENU_ITEM, L"&Refresh\tF5", ID_REFRESH,
                  MENU_ITEM, L"&Zoom in\t+", ID_ZOOM,
                  MENU_END);
}

class Menus : public ::testing::Test {
protected:
  void SetUp() override { bar = SampleMenu(accel); }
  void TearDown() override {
    // Destroying the bar also destroys the drop-downs attached to it, including one a test
    // attached later. The accelerator table is a separate object and needs its own call.
    DestroyMenu(bar);
    if (accel) DestroyAcceleratorTable(accel);
  }
  HACCEL accel = nullptr;
  HMENU bar = nullptr;
};

} // namespace

TEST(MenuShortcut, TextAfterTheTabBecomesTheAccelerator) {
  // Each row gives an item text and the flags and key expected from it. A lone character without a
  // modifier stays a character with flags 0, while a modifier or a key name brings FVIRTKEY.
  // Function keys count up from VK_F1 = 0x70, so F5 is 0x74 and F12 is 0x7B.
  struct Case {
    wchar_t const *text;
    int flags, key;
  } const cases[] = {
      {L"&Save\tCtrl+S", FCONTROL | FVIRTKEY, 'S'},
      {L"Refresh\tF5", FVIRTKEY, 0x74},
      {L"Last\tF12", FVIRTKEY, 0x7B},
      {L"Zoom in\t+", 0, '+'},
      {L"Cut\tx", 0, 'x'},
      {L"Big cut\tX", 0, 'x'},            // without a modifier a letter is taken in lower case
      {L"Quit\tAlt+x", FALT | FVIRTKEY, 'X'},
      {L"All\tCtrl+Shift+F12", FCONTROL | FSHIFT | FVIRTKEY, 0x7B},
      {L"Back\tAlt+Left", FALT | FVIRTKEY, VK_LEFT},
      {L"Next\tShift+Page Down", FSHIFT | FVIRTKEY, VK_NEXT},
      {L"Next\tPgDn", FVIRTKEY, VK_NEXT},
      {L"Prev\tPage Up", FVIRTKEY, VK_PRIOR},
      {L"Top\tCtrl+Home", FCONTROL | FVIRTKEY, VK_HOME},
      {L"Stop\tEsc", FVIRTKEY, VK_ESCAPE},
      {L"Play\tSpace", FVIRTKEY, VK_SPACE},
      {L"Odd\tctrl+o", FVIRTKEY, 'O'},      // modifier words are exact: "ctrl" is an unknown key name
      {L"Remove\tCtrl+Del", FCONTROL | FVIRTKEY, 0}, // an unknown key name leaves the key
  };
  for (auto const &c : cases) {
    // Zeroed for each row, so the key 0 expected for "Ctrl+Del" shows that the key was not
    // written.
    ACCEL a = {};
    ASSERT_TRUE(ShortcutAccel(c.text, 77, a)) << Narrow(c.text);
    EXPECT_EQ((AccelView{a.fVirt, a.key, a.cmd}), (AccelView{c.flags, c.key, 77})) << Narrow(c.text);
  }
  // Filled beforehand, so that a text without a tab is seen to return false and to change none of
  // the three fields.
  ACCEL untouched = {FALT, 'Q', 5};
  EXPECT_FALSE(ShortcutAccel(L"&Open...", 1, untouched));
  EXPECT_EQ((AccelView{untouched.fVirt, untouched.key, untouched.cmd}), (AccelView{FALT, 'Q', 5}));
}

TEST_F(Menus, DescriptionBuildsTheTreeWithWholeItemTexts) {
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  EXPECT_EQ(RawText(bar, 0), L"&File");
  EXPECT_EQ(RawText(bar, 1), L"&Edit");
  EXPECT_EQ(RawText(bar, 2), L"&Refresh\tF5");
  EXPECT_EQ(GetMenuItemID(bar, 2), static_cast<UINT>(ID_REFRESH));

  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  // A separator takes a position of its own: Open 0, separator 1, Recent 2, Save 3, Exit 4.
  ASSERT_EQ(GetMenuItemCount(file), 5);
  EXPECT_EQ(RawText(file, 0), L"&Open...\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_OPEN));
  EXPECT_TRUE(IsSeparator(file, 1));
  HMENU recent = GetSubMenu(file, 2);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(RawText(file, 2), L"&Recent");
  EXPECT_EQ(GetMenuItemID(recent, 0), static_cast<UINT>(ID_RECENT1));
  EXPECT_EQ(GetMenuItemID(file, 3), static_cast<UINT>(ID_SAVE));
  EXPECT_EQ(GetMenuItemID(file, 4), static_cast<UINT>(ID_EXIT));
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 2);
}

TEST_F(Menus, ShortcutsBecomeOneAcceleratorTableInItemOrder) {
  ASSERT_NE(accel, nullptr);
  // The order is that of the description read from top to bottom, so the nested "Recent one" comes
  // between Open and Save. Exit and Paste have no shortcut and therefore no entry.
  std::vector<AccelView> expected = {
      {FCONTROL | FVIRTKEY, 'O', ID_OPEN},     {FSHIFT | FVIRTKEY, VK_F2, ID_RECENT1},
      {FCONTROL | FVIRTKEY, 'S', ID_SAVE},     {0, 'x', ID_CUT},
      {FVIRTKEY, VK_F5, ID_REFRESH},           {0, '+', ID_ZOOM},
  };
  EXPECT_EQ(TableEntries(accel), expected);
}

TEST(MenuMake, WithoutShortcutsTheTableReferenceIsLeftAlone) {
  // An invented value that is only compared, never used as a table. Because MakeMenu writes the
  // reference only when there are shortcuts, a caller that tests it afterwards has to set it to
  // null first, as the fixture does.
  HACCEL accel = reinterpret_cast<HACCEL>(static_cast<UINT_PTR>(0x5A5A));
  HMENU bar = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open...", 1, MENU_END_POPUP, MENU_END);
  EXPECT_EQ(accel, reinterpret_cast<HACCEL>(static_cast<UINT_PTR>(0x5A5A)));
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  DestroyMenu(bar);
}

TEST_F(Menus, FindSubMenuComparesTheShownTextExactly) {
  int pos = -1;
  // The extra element is for the terminating zero of a text of full length.
  wchar_t raw[MENU_TEXT_MAX + 1] = {};
  HMENU file = GetSubMenu(bar, 0);
  // The result is the menu that holds the item, and pos is the place within it. The search text
  // has neither ampersand nor shortcut, while raw receives the item's text with both.
  EXPECT_EQ(FindSubMenu(bar, L"Open...", &pos, raw), file);
  EXPECT_EQ(pos, 0);
  EXPECT_STREQ(raw, L"&Open...\tCtrl+O");
  EXPECT_EQ(FindSubMenu(bar, L"open...", &pos, raw), nullptr);
  EXPECT_EQ(FindSubMenu(bar, L"Open...\tCtrl+O", &pos), nullptr);
  EXPECT_EQ(FindSubMenu(bar, L"Edit", &pos), bar); // a drop-down's own title
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(FindSubMenu(bar, L"Recent one", &pos), GetSubMenu(file, 2));
  EXPECT_EQ(pos, 0);
}

TEST(MenuFind, TextSearchPrefersAMenusOwnItemsButIdSearchGoesDepthFirst) {
  HACCEL accel = nullptr;
  // Both searches meet a nested "Twin" first by position, and a direct one later.
  HMENU bar = MakeMenu(accel,
                       MENU_POPUP, L"&Outer",
                         MENU_POPUP, L"&Inner",
                           MENU_ITEM, L"&Twin", ID_TWIN,
                         MENU_END_POPUP,
                         MENU_ITEM, L"T&win", ID_TWIN,
                       MENU_END_POPUP,
                       MENU_END);
  HMENU outer = GetSubMenu(bar, 0), inner = GetSubMenu(outer, 0);
  int pos = -1;
  // Outer holds Inner at 0 and its own Twin at 1. The text search takes the direct one at 1; the
  // id search goes into Inner as soon as it meets it and finds the nested one at 0.
  EXPECT_EQ(FindSubMenu(bar, L"Twin", &pos), outer);
  EXPECT_EQ(pos, 1);
  HMENU holder = nullptr;
  ASSERT_TRUE(FindPos(bar, ID_TWIN, &holder, &pos));
  EXPECT_EQ(holder, inner);
  EXPECT_EQ(pos, 0);
  EXPECT_FALSE(FindPos(bar, 999, &holder, &pos));
  EXPECT_EQ(holder, inner); // unchanged
  DestroyMenu(bar);
}

TEST_F(Menus, GetMenuStringDropsAmpersandsAndTheShortcut) {
  HACCEL none = nullptr;
  // The Ctrl+P shortcut creates a table in none, so both it and the menu are destroyed at the end.
  HMENU m = MakeMenu(none, MENU_POPUP, L"&File", MENU_ITEM, L"&Print\tCtrl+P", ID_PRINT, MENU_END_POPUP, MENU_END);
  EXPECT_EQ(std::wstring(GetMenuStringW(m, ID_PRINT, MF_BYCOMMAND)), L"Print");
  EXPECT_EQ(std::wstring(GetMenuStringW(m, 0, MF_BYPOSITION)), L"File");
  EXPECT_EQ(std::wstring(GetMenuStringW(m, 4242, MF_BYCOMMAND)), L"");
  DestroyAcceleratorTable(none);
  DestroyMenu(m);
}

TEST(MenuText, LongItemTextsAreCutAtTheLimitNeverOverflow) {
  HMENU m = CreatePopupMenu();
  std::wstring longText(700, L'a');
  AppendMenuItem(m, longText.c_str(), 1);
  EXPECT_EQ(GetMenuStringW(m, 1, MF_BYCOMMAND).length(), MENU_TEXT_MAX);
  // Left uninitialised on purpose of the check below: a length of exactly MENU_TEXT_MAX means the
  // terminator was written in the last element.
  wchar_t raw[MENU_TEXT_MAX + 1];
  int pos = -1;
  EXPECT_EQ(FindSubMenu(m, std::wstring(MENU_TEXT_MAX, L'a').c_str(), &pos, raw), m);
  EXPECT_EQ(std::wstring(raw).size(), static_cast<size_t>(MENU_TEXT_MAX));
  DestroyMenu(m);
}

TEST_F(Menus, EnableMenuGreysTheTopLevelOnlyAndBack) {
  EnableMenu(bar, false);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) EXPECT_TRUE(IsGrayed(bar, i)) << i;
  EXPECT_FALSE(IsGrayed(GetSubMenu(bar, 0), 0));
  EnableMenu(bar, true);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) EXPECT_FALSE(IsGrayed(bar, i)) << i;
  EnableMenu(static_cast<HMENU>(nullptr), false); // nothing happens
}

TEST_F(Menus, EnableMenuByTextReportsWhetherFound) {
  HMENU file = GetSubMenu(bar, 0);
  // The search reaches into drop-downs, as Save is at position 3 of File, not on the bar.
  EXPECT_TRUE(EnableMenu(bar, L"Save", MF_GRAYED));
  EXPECT_TRUE(IsGrayed(file, 3));
  EXPECT_TRUE(EnableMenu(bar, L"Save", MF_ENABLED));
  EXPECT_FALSE(IsGrayed(file, 3));
  EXPECT_FALSE(EnableMenu(bar, L"Nothing", MF_GRAYED));
}

TEST_F(Menus, CheckedStateOfItems) {
  EXPECT_FALSE(IsMenuItemChecked(bar, ID_CUT));
  CheckMenuItem(bar, ID_CUT, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_TRUE(IsMenuItemChecked(bar, ID_CUT));
  // A missing item is not "checked" because its state reads as all ones.
  EXPECT_FALSE(IsMenuItemChecked(bar, 4242));
}

TEST_F(Menus, ReplaceMenuTurnsTheItemIntoADropDownKeepingItsText) {
  HMENU more = CreatePopupMenu();
  AppendMenuItem(more, L"Recent &two", 300);
  // After this the bar owns more, so the fixture's DestroyMenu frees it and the test must not.
  EXPECT_TRUE(ReplaceMenu(nullptr, bar, L"Save", more));
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(GetSubMenu(file, 3), more);
  EXPECT_EQ(RawText(file, 3), L"&Save\tCtrl+S");
  HMENU holder = nullptr;
  int pos = -1;
  ASSERT_TRUE(FindPos(bar, 300, &holder, &pos));
  EXPECT_EQ(holder, more);
  EXPECT_FALSE(ReplaceMenu(nullptr, bar, L"Nothing", CreatePopupMenu()));
}

// ---- a malformed description ends the program ----------------------------------

namespace {
FatalRun RunMenuFatal(std::wstring const &how) {
  // The program path is quoted because it may contain spaces; how is appended bare and has to be a
  // single word.
  return RunFatalHelper(Quoted(TestBinDir() + L"\\menu_fatal.exe") + L" " + how);
}
} // namespace

TEST(MenuFatal, MalformedDescriptionsEndTheProgramWithTheirPlace) {
  struct Case {
    wchar_t const *how;
    wchar_t const *text;
  } const cases[] = {
      {L"separator-at-top", L"FILE: .\\menu LINE: 352 Bad menu_command=3"},
      {L"end-inside-popup", L"FILE: .\\menu LINE: 328 Unknown case cmd=0"},
      {L"unknown-inside-popup", L"FILE: .\\menu LINE: 328 Unknown case cmd=9"},
  };
  for (auto const &c : cases) {
    // Each description gets its own process, whose exit code and fatal record are compared in
    // full, place and value included.
    FatalRun run = RunMenuFatal(c.how);
    EXPECT_EQ(run.exitCode, 3u) << Narrow(c.how);
    EXPECT_EQ(run.record, c.text) << Narrow(c.how);
  }
  // The counterpart with a sound description: exit code 0 and an empty record show that the
  // failures above come from the descriptions and not from the helper.
  FatalRun good = RunMenuFatal(L"good");
  EXPECT_EQ(good.exitCode, 0u);
  EXPECT_EQ(good.record, L"");
}
