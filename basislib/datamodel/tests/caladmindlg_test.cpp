// Cal administration without a window: the option file byte for byte, folder
// names and drive replacement, pairing and filtering of the two cal lists, and
// the logged copy of a cal folder to another drive (E:, a folder of the build
// in the test prefixes): done, stopped part-way, refused onto itself or onto
// existing files.
#include "basistest.h"
#include <basislib/caladmindlg.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jsystem.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <fstream>
#include <sstream>

namespace {

// A cal of another site gets the site code OTHER, while one of the project keeps the null code of
// a new CalInfo. The valid-only filter tells the two apart by this.
CalInfo Info(wchar_t const *folder, int number, bool project) {
  CalInfo c;
  c.dir_name = folder;
  c.cal_num = number;
  c.leg = -1;
  if (!project) c.site.site_code = L"OTHER";
  return c;
}

// Carriage returns are dropped, so the log can be compared with text that uses a plain \n.
std::string TextOf(std::wstring const &path) {
  std::vector<uint8_t> b = ReadFileBytes(path);
  std::string s(b.begin(), b.end());
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

// A FILETIME counts steps of 100 nanoseconds in two 32-bit halves, so ten million of them make a
// second. The division cuts off the rest, which leaves out differences below a second between the
// two drives.
unsigned long long Seconds(FILETIME const &t) {
  return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000000;
}

// A copy keeps its path and changes only the drive, so Z:\t\ecdata\000005.CAL is looked for at
// E:\t\ecdata\000005.CAL. The argument must start with a drive letter.
std::wstring OnE(std::wstring const &path) { return L"E:" + path.substr(2); }

// A cal folder of `files` small files (one in a subfolder) under a temporary folder.
std::wstring MakeCal(TempDir &tmp, wchar_t const *name, int files) {
  std::wstring dir = tmp.file(std::wstring(L"ecdata\\") + name);
  // Parents before children, as CreateDirectoryW makes only one level per call.
  CreateDirectoryW(tmp.file(L"ecdata").c_str(), nullptr);
  CreateDirectoryW(dir.c_str(), nullptr);
  CreateDirectoryW((dir + L"\\sub").c_str(), nullptr);
  for (int i = 0; i < files; ++i) {
    wchar_t file[64];
    swprintf(file, 64, L"\\%04d_001_002_000.DAT", i);
    ByteWriter w;
    // Length and content both depend on the index (3000 bytes for file 0, 3001 for file 1), so
    // files mixed up by the copy would not compare equal.
    for (int k = 0; k < 3000 + i; ++k) w.u8(static_cast<unsigned>(k * 7 + i));
    EXPECT_TRUE(w.saveTo(dir + file));
  }
  // Four bytes in the subfolder. For the copy, a cal of 3 files therefore has 5 entries: the three
  // files, the folder sub and this note.
  ByteWriter().u32(5).saveTo(dir + L"\\sub\\note.txt");
  return dir;
}

} // namespace

TEST(CalAdminOptions, BytesAndDefaults) {
  TempDir tmp;
  CalAdminOptions o;
  EXPECT_TRUE(o.target_drive.isNull());
  EXPECT_TRUE(o.valid_only);
  EXPECT_EQ(0, o.show);
  // The three values written differ from the defaults checked above, so a field left out of the
  // file would be noticed.
  o.target_drive = L"E:";
  o.valid_only = false;
  o.show = CalAdminOptions::SHOW_BOTH_ONLY;
  ASSERT_TRUE(o.store(tmp.jfile(L"cal_admin.opt"), false));
  ByteWriter expected;
  // Fixes the layout: header, drive, one byte for valid_only, then show as 32 bits, where
  // SHOW_BOTH_ONLY is 3.
  expected.fileHeader(L"Cal Admin Options", 1, 0).jstring(L"E:").u8(0).i32(3);
  EXPECT_EQ(expected.get(), ReadFileBytes(tmp.file(L"cal_admin.opt")));
  // Loading is tested on bytes built by hand, not on the output of store, so the same mistake in
  // both directions cannot cancel out.
  ByteWriter other;
  other.fileHeader(L"Cal Admin Options", 1, 0).jstring(L"F:").u8(1).i32(2);
  ASSERT_TRUE(other.saveTo(tmp.file(L"other.opt")));
  CalAdminOptions read;
  ASSERT_TRUE(read.load(tmp.jfile(L"other.opt"), false));
  EXPECT_EQ("F:", Narrow(read.target_drive));
  EXPECT_TRUE(read.valid_only);
  EXPECT_EQ(2, read.show);
}

// The folder name is the last part of the path, with or without a closing backslash. ReplaceDrive
// puts the new drive in place of the old one, or in front when the path has none; a null drive
// just takes the old one off.
TEST(CalAdminRows, FolderNamesAndDrives) {
  EXPECT_EQ("000123.CAL", Narrow(CalFolderName(JString(L"ecdata\\000123.CAL\\"))));
  EXPECT_EQ("000123.CAL", Narrow(CalFolderName(JString(L"Z:\\p\\ecdata\\000123.CAL"))));
  EXPECT_EQ("E:\\p\\ecdata\\", Narrow(ReplaceDrive(JString(L"Z:\\p\\ecdata\\"), JString(L"E:"))));
  EXPECT_EQ("E:\\p\\x", Narrow(ReplaceDrive(JString(L"\\p\\x"), JString(L"E:"))));
  EXPECT_EQ("\\p\\x", Narrow(ReplaceDrive(JString(L"C:\\p\\x"), JString()))) << "no drive: the current one";
}

// Three rules meet here. Cals pair by folder name, the valid-only filter judges a pair by its
// project cal, and the rows are sorted by folder across both lists. So 12 stays although its
// target side is of another site, while 20 goes because its project side is.
TEST(CalAdminRows, PairingFiltersAndOrder) {
  CalList project, target;
  project.root = L"ecdata\\";
  target.root = L"E:\\p\\ecdata\\";
  // Added out of order, 12 before 3, so the sorted result cannot come from the order of adding.
  project.addCal(Info(L"ecdata\\000012.CAL", 12, true));
  project.addCal(Info(L"ecdata\\000003.CAL", 3, true));
  project.addCal(Info(L"ecdata\\000020.CAL", 20, false)); // another site
  target.addCal(Info(L"E:\\p\\ecdata\\000012.CAL", 12, false)); // pairs by name, whatever its site
  target.addCal(Info(L"E:\\p\\ecdata\\000007.CAL", 7, true));
  target.addCal(Info(L"E:\\p\\ecdata\\000020.CAL", 20, false));
  struct Case {
    bool validOnly;
    int show;
    std::vector<std::string> rows; // kind and folder, in table order
  } cases[] = {
      {true, CalAdminOptions::SHOW_ALL, {"P 000003.CAL", "T 000007.CAL", "B 000012.CAL"}},
      {false, CalAdminOptions::SHOW_ALL, {"P 000003.CAL", "T 000007.CAL", "B 000012.CAL", "B 000020.CAL"}},
      {true, CalAdminOptions::SHOW_PROJECT_ONLY, {"P 000003.CAL"}},
      {true, CalAdminOptions::SHOW_TARGET_ONLY, {"T 000007.CAL"}},
      {true, CalAdminOptions::SHOW_BOTH_ONLY, {"B 000012.CAL"}},
      {false, CalAdminOptions::SHOW_BOTH_ONLY, {"B 000012.CAL", "B 000020.CAL"}},
  };
  for (auto const &c : cases) {
    std::vector<std::string> got;
    for (CalAdminRow const &r : BuildCalAdminRows(project, target, c.validOnly, c.show))
      got.push_back(std::string(r.kind() == CAL_ROW_PROJECT ? "P " : r.kind() == CAL_ROW_TARGET ? "T " : "B ") +
                    Narrow(r.folder));
    EXPECT_EQ(c.rows, got) << c.validOnly << " " << c.show;
  }
  // In folder order, all[0] is the project's 3, all[1] the target's 7 and all[2] the pair 12. The
  // target's 12 has the site OTHER, so a null site code proves that the project cal is shown.
  std::vector<CalAdminRow> all = BuildCalAdminRows(project, target, true, CalAdminOptions::SHOW_ALL);
  EXPECT_EQ(12, all[2].shown().cal_num);
  EXPECT_TRUE(all[2].shown().site.site_code.isNull()) << "a pair shows the project cal";
  EXPECT_TRUE(all[1].archive) << "a target-only row counts as archived";
}

TEST(CalCopy, CopiesEveryFileWithItsTimesAndLogs) {
  TempDir tmp;
  std::wstring source = MakeCal(tmp, L"000005.CAL", 3);
  // Existing files on E: make the copy refuse, so leftovers of an earlier run have to go first.
  RemoveTree(OnE(source));
  std::wstring log = tmp.file(L"cal_admin.log");
  std::vector<std::string> copied;
  CalCopyHooks hooks;
  // Only this hook is set. CopyCalFolder must cope with keepGoing and error left empty: it then
  // goes on to the end and reports to the log alone.
  hooks.copying = [&](int n, int count, JString const &file) { copied.push_back(std::to_string(n) + "/" + std::to_string(count) + " " + Narrow(file)); };
  ASSERT_EQ(CAL_COPY_DONE, CopyCalFolder(JString(source.c_str()), JString(L"E:"), JString(log.c_str()),
                                         JString(L"Z:\\proj\\"), hooks));
  // The first file, the last file and the one in the subfolder stand for the rest.
  for (wchar_t const *f : {L"\\0000_001_002_000.DAT", L"\\0002_001_002_000.DAT", L"\\sub\\note.txt"}) {
    EXPECT_EQ(ReadFileBytes(source + f), ReadFileBytes(OnE(source) + f)) << Narrow(f);
    WIN32_FILE_ATTRIBUTE_DATA a, b;
    ASSERT_TRUE(GetFileAttributesExW((source + f).c_str(), GetFileExInfoStandard, &a));
    ASSERT_TRUE(GetFileAttributesExW((OnE(source) + f).c_str(), GetFileExInfoStandard, &b));
    EXPECT_EQ(Seconds(a.ftLastWriteTime), Seconds(b.ftLastWriteTime)) << "the time kept, to the second";
  }
  // The hook is called for 4 files while the count in the log is 5, because the subfolder takes a
  // number of its own there.
  ASSERT_EQ(4u, copied.size()) << "files only: the subfolder comes with its file";
  std::string text = TextOf(log);
  std::string stars(68, '*');
  std::string full = Narrow(GetFullPath(JString(source.c_str())));
  // Stops right after "Date: ", as the rest of that line changes from run to run.
  std::string head = stars + "\n* Copy Files\n* Project: Z:\\proj\\\n* From: " + full + "\n* To  : E:\n* Date: ";
  EXPECT_EQ(head, text.substr(0, head.size()));
  EXPECT_NE(std::string::npos, text.find(stars + "\n\n[  1 of   5] Copy " + full + "\\0000_001_002_000.DAT\n")) << text;
  EXPECT_NE(std::string::npos, text.find("[  5 of   5] Copy " + full + "\\sub\\note.txt\n")) << text;
  // The copy on E: lies outside the temporary folder, so it is removed by hand.
  RemoveTree(OnE(source));
}

TEST(CalCopy, StopsAndRefusals) {
  TempDir tmp;
  std::wstring source = MakeCal(tmp, L"000006.CAL", 4);
  std::wstring log = tmp.file(L"cal_admin.log");
  JString src(source.c_str()), logPath(log.c_str()), project(L"Z:\\proj\\");
  RemoveTree(OnE(source));
  // Collects over all three calls below, so the size to expect grows from 0 to 1 to 2.
  std::vector<std::pair<int, std::string>> errors;
  CalCopyHooks hooks;
  hooks.error = [&](ERRCODE code, JString const &text) { errors.push_back({code.number, Narrow(text)}); };
  int asked = 0;
  // The hook is asked before each entry: calls 1 and 2 answer yes and call 3 answers no. So file
  // 0000 arrives and 0002 does not. A stop is no error, and the error list stays empty.
  hooks.keepGoing = [&] { return ++asked <= 2; }; // the toggle goes off before the third entry
  EXPECT_EQ(CAL_COPY_STOPPED, CopyCalFolder(src, JString(L"E:"), logPath, project, hooks));
  EXPECT_EQ(ReadFileBytes(source + L"\\0000_001_002_000.DAT"), ReadFileBytes(OnE(source) + L"\\0000_001_002_000.DAT"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((OnE(source) + L"\\0002_001_002_000.DAT").c_str()));
  EXPECT_TRUE(errors.empty());

  // With no hook the copy would run to its end, so the refusal that follows comes only from the
  // files already on E:.
  hooks.keepGoing = nullptr;
  EXPECT_EQ(CAL_COPY_EXISTS, CopyCalFolder(src, JString(L"E:"), logPath, project, hooks)) << "what the stop left";
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(1017, errors[0].first);
  EXPECT_EQ("You cannot overwrite existing files!", errors[0].second);
  EXPECT_NE(std::string::npos, TextOf(log).find("ERROR: You cannot overwrite existing files!"));

  // The first two characters of the full path are its drive. On that drive the files exist as
  // well, yet the result must be CAL_COPY_TO_ITSELF, so this check has to win over the one for
  // existing files.
  JString ownDrive = GetFullPath(src)(0, 2);
  EXPECT_EQ(CAL_COPY_TO_ITSELF, CopyCalFolder(src, ownDrive, logPath, project, hooks));
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ(1016, errors[1].first);
  EXPECT_EQ("You cannot copy a cal to itself!", errors[1].second);
  EXPECT_NE(std::string::npos, TextOf(log).find("ERROR: You cannot copy a cal to itself!"));
  RemoveTree(OnE(source));
}
