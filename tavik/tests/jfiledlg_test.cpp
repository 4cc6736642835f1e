// The file and folder choosers' settings without a dialog: the filter buffer,
// the default extension, initial folders and names, copies, and what a
// multi-selection returns.
#include <gtest/gtest.h>
#include <tavik/jfiledlg.h>
#include <testsupport/paths.h>
#include <cwctype>
#include <string>

namespace {
// Takes a counted length, because the filter text has null units inside it and would end at the
// first one as a plain string.
std::wstring Units(wchar_t const *p, int n) { return std::wstring(p, p + n); }

DWORD const LIST_STYLE = WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED |
                         LBS_HASSTRINGS | LBS_DISABLENOSCROLL;

// Walks the words of an extended dialog template.
class TemplateReader {
public:
  explicit TemplateReader(WORD const *at) : p(at), start(at) {}
  WORD word() { return *p++; }
  DWORD dword() {
    // The low half comes first and has to be read in its own statement, since the order of two
    // word() calls in one expression is not fixed. Words 1 and 2 give 0x00020001.
    DWORD low = word();
    return low | (DWORD(word()) << 16);
  }
  std::wstring text() {
    std::wstring t;
    while (*p) t += static_cast<wchar_t>(*p++);
    ++p;
    return t;
  }
  // An ordinal comes back as "#n".
  std::wstring nameOrOrdinal() {
    // The word 0xFFFF announces an ordinal in the next word. A lone zero, meaning no menu or the
    // default class, goes to text() and comes back as an empty string.
    if (*p == 0xFFFF) {
      ++p;
      return L"#" + std::to_wstring(word());
    }
    return text();
  }
  void skip(int bytes) { p += (bytes + 1) / 2; }
  // Counted from the resource's start, which is DWORD-aligned.
  void alignToDword() {
    // The reader is started at word 13, so p - start + 13 is the index from the resource's start,
    // and an odd index is not DWORD-aligned. With p 4 words on, 17 is odd and one word of padding
    // is skipped.
    if ((p - start + 13) % 2) ++p;
  }

private:
  WORD const *p;
  WORD const *start;
};

// A control class given by name or by the system's ordinal, as an upper-case name.
std::wstring ClassName(std::wstring const &given) {
  // In the order of the system's class ordinals 0x80 to 0x85. nameOrOrdinal() writes them in
  // decimal, so #130 is 0x82, index 2, STATIC.
  static wchar_t const *const byOrdinal[] = {L"BUTTON", L"EDIT", L"STATIC", L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};
  if (given.size() > 1 && given[0] == L'#') {
    int n = std::stoi(given.substr(1)) - 0x80;
    return n >= 0 && n < 6 ? byOrdinal[n] : given;
  }
  std::wstring upper = given;
  for (wchar_t &c : upper) c = static_cast<wchar_t>(towupper(c));
  return upper;
}
} // namespace

TEST(FileDlg, Defaults) {
  JFileDlg d;
  OPENFILENAMEW const &r = d.getRecord();
  EXPECT_EQ(sizeof(OPENFILENAMEW), r.lStructSize);
  if (sizeof(void *) == 4) {
    EXPECT_EQ(88u, r.lStructSize);
  }
  EXPECT_EQ(260u, r.nMaxFile);
  EXPECT_EQ(1u, r.nFilterIndex);
  EXPECT_EQ(DWORD(OFN_EXPLORER | OFN_NOCHANGEDIR), r.Flags);
  EXPECT_EQ(nullptr, r.lpstrFilter);
  EXPECT_EQ(nullptr, r.lpstrInitialDir);
  EXPECT_EQ(nullptr, r.lpstrDefExt);
  EXPECT_FALSE(d.getUpdateDir());
  EXPECT_EQ(0, d.getFilterLength());
  EXPECT_EQ(JString(), d.getFileName());
}

TEST(FileDlg, FiltersArePairsEachEndedThenOneMoreEnd) {
  JFileDlg d;
  d.addFilter(L"Data Files", L"*.DAT");
  d.addFilter(L"All Files", L"*.*");
  // The count is given because the text has nulls in it: 11 + 6 for the first pair, 10 + 4 for the
  // second and 1 for the last end make 32. getFilterLength() leaves the last end out, hence 31.
  std::wstring expected(L"Data Files\0*.DAT\0All Files\0*.*\0\0", 32);
  ASSERT_EQ(31, d.getFilterLength());
  EXPECT_EQ(expected, Units(d.getFilters(), d.getFilterLength() + 1));
  // The record holds a bare pointer into the dialog object's buffer, so it has to be renewed
  // whenever that buffer is replaced.
  EXPECT_EQ(d.getFilters(), d.getRecord().lpstrFilter);

  d.setFilter(L"Logs", L"*.log");
  EXPECT_EQ(std::wstring(L"Logs\0*.log\0\0", 12), Units(d.getFilters(), d.getFilterLength() + 1));
  d.clearFilters();
  EXPECT_EQ(nullptr, d.getRecord().lpstrFilter);
  EXPECT_EQ(0, d.getFilterLength());
}

TEST(FileDlg, DefaultExtensionIsCutToSixAndEmptyGivesNone) {
  JFileDlg d;
  d.setDefaultExt(L"dat");
  EXPECT_EQ(std::wstring(L"dat"), d.getRecord().lpstrDefExt);
  d.setDefaultExt(L"abcdefghij");
  EXPECT_EQ(std::wstring(L"abcdef"), d.getRecord().lpstrDefExt);
  // A null pointer tells the system dialog to append no extension.
  d.setDefaultExt(L"");
  EXPECT_EQ(nullptr, d.getRecord().lpstrDefExt);
}

// Whether the folder follows is decided on the path after [NAME] is replaced:
// [CHOOSER_TEST_ROOT]\cal has no drive until it becomes C:\inspections\cal.
TEST(FileDlg, InitialFolderFollowsTheUserOnlyWithADriveOrDotBackslash) {
  SetEnvironmentVariableW(L"CHOOSER_TEST_ROOT", L"C:\\inspections");
  struct Case {
    wchar_t const *path;
    wchar_t const *folder;
    bool follows;
  } cases[] = {
      {L"C:\\data", L"C:\\data", true},
      {L"[CHOOSER_TEST_ROOT]\\cal", L"C:\\inspections\\cal", true},
      {L".\\tables", L".\\tables", true},
      {L"\\\\server\\share\\data", L"\\\\server\\share\\data", false},
      {L"\\data", L"\\data", false},
      {L"tables", L"tables", false},
  };
  for (auto &c : cases) {
    JFileDlg d;
    d.setInitialDir(c.path, false);
    EXPECT_EQ(JString(c.folder), d.getInitialDir()) << c.path;
    EXPECT_EQ(c.follows, d.getUpdateDir()) << c.path;
    EXPECT_EQ(std::wstring(c.folder), d.getRecord().lpstrInitialDir);
  }
  JFileDlg d;
  d.setInitialDir(L"C:\\kept", false);
  d.setInitialDir(L"", false);
  EXPECT_EQ(JString(L"C:\\kept"), d.getInitialDir()) << "an empty path changes nothing";
}

TEST(FileDlg, InitialFolderCanBeCreated) {
  TempDir dir;
  std::wstring folder = dir.file(L"new");
  JFileDlg d;
  // Without the create argument the folder is recorded and left missing; the same call with true
  // then makes it.
  d.setInitialDir(folder.c_str(), false);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
  d.setInitialDir(folder.c_str(), true);
  DWORD a = GetFileAttributesW(folder.c_str());
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, a);
  EXPECT_TRUE(a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FileDlg, InitialPathSplitsIntoFolderAndName) {
  struct Case {
    wchar_t const *path, *folder, *name;
  } cases[] = {
      {L"C:\\data\\cal\\0001.dat", L"C:\\data\\cal\\", L"0001.dat"},
      {L"C:\\data\\", L"C:\\data\\", L""},
      {L"report.txt", L"", L"report.txt"},
  };
  for (auto &c : cases) {
    JFileDlg d;
    d.setInitialPath(c.path);
    EXPECT_EQ(JString(c.folder), d.getInitialDir()) << c.path;
    EXPECT_EQ(JString(c.name), d.getFileName()) << c.path;
  }
  JFileDlg d;
  d.setInitialFileName(L"C:\\somewhere\\name.opt");
  EXPECT_EQ(JString(L"name.opt"), d.getFileName());
}

TEST(FileDlg, ACopyIsIndependent) {
  JFileDlg a;
  a.addFilter(L"Data Files", L"*.DAT");
  a.setDefaultExt(L"dat");
  a.setInitialDir(L"C:\\data", false);
  a.setFilterIndex(2);
  JFileDlg b;
  // b exists before this line, so it tests the assignment, while c tests the copy constructor. The
  // source is then changed: a record copied with its pointers would still point into a's buffers
  // and fail below.
  b = a;
  JFileDlg c(a);
  a.clearFilters();
  a.setInitialDir(L"D:\\other", false);
  for (JFileDlg *copy : {&b, &c}) {
    OPENFILENAMEW const &r = copy->getRecord();
    EXPECT_EQ(copy->getFilters(), r.lpstrFilter) << "its own filter buffer";
    EXPECT_EQ(std::wstring(L"Data Files\0*.DAT\0\0", 18), Units(r.lpstrFilter, 18));
    EXPECT_EQ(std::wstring(L"C:\\data"), r.lpstrInitialDir);
    EXPECT_EQ(std::wstring(L"dat"), r.lpstrDefExt);
    EXPECT_NE(a.getRecord().lpstrFile, r.lpstrFile);
    EXPECT_EQ(2, copy->getFilterIndex());
    EXPECT_TRUE(copy->getUpdateDir());
  }
}

TEST(FileDlg, FlagsAreSetAddedAndCleared) {
  JFileDlg d;
  // Replaces the defaults as well, so OFN_EXPLORER is gone from the exact value expected below.
  d.setFlags(OFN_HIDEREADONLY);
  d.addFlags(OFN_NOCHANGEDIR);
  EXPECT_EQ(long(OFN_HIDEREADONLY | OFN_NOCHANGEDIR), d.getFlags());
  d.clearFlags(OFN_HIDEREADONLY);
  EXPECT_EQ(long(OFN_NOCHANGEDIR), d.getFlags());
}

TEST(MultiSelection, FolderAndNamesBecomeSortedFullPaths) {
  // The folder takes 7 units with its end, the three names 6 each, then one more end and the
  // literal's own null: 7 + 18 + 1 + 1 = 27.
  std::wstring many(L"C:\\cal\0b.dat\0a.dat\0c.dat\0\0", 27);
  JArray<JString> paths = SplitMultiSelection(many.c_str(), static_cast<int>(many.size()));
  ASSERT_EQ(3, paths.getCount());
  EXPECT_EQ(JString(L"C:\\cal\\a.dat"), paths[0]);
  EXPECT_EQ(JString(L"C:\\cal\\b.dat"), paths[1]);
  EXPECT_EQ(JString(L"C:\\cal\\c.dat"), paths[2]);

  // A lone string is the full path of one file and must not be taken for a folder.
  std::wstring one(L"C:\\cal\\b.dat\0\0", 14);
  paths = SplitMultiSelection(one.c_str(), static_cast<int>(one.size()));
  ASSERT_EQ(1, paths.getCount());
  EXPECT_EQ(JString(L"C:\\cal\\b.dat"), paths[0]);

  std::wstring root(L"C:\\\0x.dat\0y.dat\0\0", 17);
  paths = SplitMultiSelection(root.c_str(), static_cast<int>(root.size()));
  ASSERT_EQ(2, paths.getCount());
  EXPECT_EQ(JString(L"C:\\x.dat"), paths[0]) << "a drive's root already ends in a backslash";

  std::wstring none(L"\0", 2);
  EXPECT_EQ(0, SplitMultiSelection(none.c_str(), 2).getCount());
}

// The result is exactly -1, 0 or 1, and a shorter string comes before a longer one that begins
// with it. B (0x42) sorts before a (0x61); 0xFF80 would be negative as a signed 16-bit unit and
// would then sort before z.
TEST(CmpString, UnitByUnitAsUnsigned) {
  struct Case {
    wchar_t const *a, *b;
    int expected;
  } cases[] = {
      {L"a", L"b", -1}, {L"b", L"a", 1}, {L"abc", L"abc", 0}, {L"ab", L"abc", -1},
      {L"B", L"a", -1}, // no case folding
      {L"\xFF80", L"z", 1}, // above 0x7FFF is still large
  };
  for (auto &c : cases) {
    JString a(c.a), b(c.b);
    EXPECT_EQ(c.expected, cmp_string(&a, &b)) << c.a << " " << c.b;
  }
}

TEST(DirDlg, DefaultsTemplateHookAndCopies) {
  JDirDlg d;
  OPENFILENAMEW const &r = d.getRecord();
  EXPECT_EQ(sizeof(OPENFILENAMEW), r.lStructSize);
  // OFN_EXPLORER is absent: the template and the hook belong to the old-style dialog, whose
  // controls the template replaces.
  EXPECT_EQ(DWORD(OFN_LONGNAMES | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOCHANGEDIR), r.Flags);
  EXPECT_EQ(MAKEINTRESOURCEW(1536), r.lpTemplateName);
  EXPECT_NE(nullptr, r.lpfnHook);
  EXPECT_NE(nullptr, r.hInstance);
  EXPECT_EQ(1u, r.nFilterIndex);

  SetEnvironmentVariableW(L"CHOOSER_TEST_ROOT", L"C:\\inspections");
  d.setInitialDir(L"[CHOOSER_TEST_ROOT]\\cal");
  EXPECT_EQ(JString(L"C:\\inspections\\cal"), d.getInitDir());
  d.setTitle(L"Pick a Cal Folder");
  JDirDlg copy;
  copy = d;
  d.setTitle(L"Other");
  EXPECT_EQ(std::wstring(L"Pick a Cal Folder"), copy.getRecord().lpstrTitle);
  EXPECT_EQ(std::wstring(L"C:\\inspections\\cal"), copy.getRecord().lpstrInitialDir);
  EXPECT_NE(d.getRecord().lpstrInitialDir, copy.getRecord().lpstrInitialDir);
}

TEST(DirDlg, TheTemplateIsAResourceOfTheToolkit) {
  HMODULE toolkit = GetModuleHandleW(L"tavik.dll");
  ASSERT_NE(nullptr, toolkit);
  HRSRC found = FindResourceW(toolkit, MAKEINTRESOURCEW(1536), MAKEINTRESOURCEW(5)); // RT_DIALOG
  ASSERT_NE(nullptr, found);
  auto const *words = static_cast<WORD const *>(LockResource(LoadResource(toolkit, found)));
  ASSERT_NE(nullptr, words);
  EXPECT_EQ(1, words[0]) << "an extended template";
  EXPECT_EQ(0xFFFF, words[1]);
  // An extended template begins with version, signature, help id and extended style, which fill
  // words 0 to 5; the style is words 6 and 7, followed by the control count, position and size up
  // to word 12.
  DWORD style = *reinterpret_cast<DWORD const *>(words + 6);
  // DS_SETFONT is masked out here; its presence means that the font fields read further down
  // follow the title.
  EXPECT_EQ(DWORD(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU), style & ~DWORD(DS_SETFONT));
  EXPECT_EQ(14, words[8]) << "controls";
  EXPECT_EQ(109, static_cast<short>(words[9]));
  EXPECT_EQ(35, static_cast<short>(words[10]));
  EXPECT_EQ(374, static_cast<short>(words[11]));
  EXPECT_EQ(314, static_cast<short>(words[12]));

  TemplateReader in(words + 13);
  EXPECT_EQ(std::wstring(), in.nameOrOrdinal()) << "no menu";
  EXPECT_EQ(std::wstring(), in.nameOrOrdinal()) << "the system's dialog class";
  EXPECT_EQ(std::wstring(L"Open"), in.text());
  EXPECT_EQ(12, in.word()) << "points";
  in.word(); // weight
  in.word(); // italic and character set
  EXPECT_EQ(std::wstring(L"Courier New"), in.text());

  // Listed in the order of the template, because the loop reads it straight through and pairs the
  // controls by position.
  struct Item {
    int id;
    std::wstring cls, text;
    short x, y, cx, cy;
    DWORD style; // besides WS_CHILD and WS_VISIBLE
  } items[] = {
      {1090, L"STATIC", L"File &Name:", 276, 0, 76, 10, WS_GROUP},
      {1152, L"EDIT", L"", 276, 10, 90, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_OEMCONVERT},
      {1120, L"LISTBOX", L"", 276, 26, 90, 68, LIST_STYLE},
      {-1, L"STATIC", L"&Directories:", 7, 6, 200, 9, WS_GROUP},
      {1088, L"STATIC", L"", 7, 18, 200, 9, SS_NOPREFIX},
      {1121, L"LISTBOX", L"", 7, 32, 303, 245, LIST_STYLE},
      {1089, L"STATIC", L"List Files of &Type:", 276, 98, 90, 9, WS_GROUP},
      {1136, L"COMBOBOX", L"", 168, 108, 90, 36, WS_VSCROLL | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL},
      {1091, L"STATIC", L"Dri&ves:", 7, 282, 200, 9, WS_GROUP},
      {1137, L"COMBOBOX", L"", 7, 295, 200, 68,
       WS_VSCROLL | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_AUTOHSCROLL | CBS_SORT |
           CBS_HASSTRINGS},
      {1, L"BUTTON", L"OK", 319, 6, 50, 14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
      {2, L"BUTTON", L"Cancel", 319, 24, 50, 14, WS_GROUP | WS_TABSTOP},
      {1038, L"BUTTON", L"&Help", 319, 46, 50, 14, WS_GROUP | WS_TABSTOP},
      {1040, L"BUTTON", L"&Read Only", 319, 68, 50, 12, WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX},
  };
  for (auto &item : items) {
    // Each control starts on a DWORD boundary, but the strings before it can end on any word.
    in.alignToDword();
    in.dword(); // help id
    in.dword(); // extended style
    DWORD itemStyle = in.dword();
    // The declarators are evaluated left to right, so the four reads follow the stored order; the
    // class and text below rely on the same rule.
    short x = in.word(), y = in.word(), cx = in.word(), cy = in.word();
    int id = static_cast<int>(in.dword());
    std::wstring cls = ClassName(in.nameOrOrdinal()), text = in.nameOrOrdinal();
    // The length of the control's creation data in bytes; the data must be passed over even though
    // it is not checked.
    in.skip(in.word());
    EXPECT_EQ(item.id, id);
    EXPECT_EQ(item.cls, cls) << id;
    EXPECT_EQ(item.text, text) << id;
    EXPECT_EQ(item.x, x) << id;
    EXPECT_EQ(item.y, y) << id;
    EXPECT_EQ(item.cx, cx) << id;
    EXPECT_EQ(item.cy, cy) << id;
    EXPECT_EQ(item.style | WS_CHILD | WS_VISIBLE, itemStyle) << id;
  }
}
