/*
 * Decides from path and name text alone what a new project contains, what a replication takes
 * along and how older report names translate to the present form. The tables drive the creation of
 * folders and default files, while the functions only judge or build strings and leave disk work
 * to their callers. Paths given to the replication and lock rules must be relative to the project
 * folder, since they are matched from their first character. An old report name is taken apart
 * from left to right by NameReader, and the number and name kept from it are what NewReportPath
 * needs.
 */
#include <queladmin/projectrules.h>
#include <cwchar>
#include <cwctype>

namespace queladmin {

// Created in this order, so a parent has to stand before its subfolders, as "config" does before
// "config\analysis". If the count were larger than the list, the remaining entries would be null
// pointers.
wchar_t const *const PROJECT_FOLDERS[NUM_PROJECT_FOLDERS] = {
    L"auto_locate",        L"auto_rules",         L"auto_scripts",          L"config",
    L"config\\analysis",   L"config\\orvane",     L"config\\dbms",          L"config\\tubeforge",
    L"config\\report",     L"config\\rpc",        L"config\\autojudge",     L"config\\system",
    L"config\\test",       L"dbms",               L"defect_lists",          L"docs",
    L"ecdata",             L"history",            L"history\\Tolvaran",     L"history\\ZEZA",
    L"history\\RezivIdudo", L"map_headers",       L"maps",                  L"plans",
    L"print_options",      L"profiles",           L"queries",               L"queries\\standard",
    L"reports",            L"report_formats",     L"tables",                L"temp",
    L"tester_configs",     L"tester_configs\\kalt18", L"tester_configs\\VELD-100", L"tester_configs\\VELD-200",
    L"tube_lists",
};

// The folder part of a target must also be in PROJECT_FOLDERS, because the folders are made from
// that table before these files are copied.
DefaultFile const DEFAULT_FILES[NUM_DEFAULT_FILES] = {
    {L"screen_layouts\\layouts.scr", L"config\\system\\layouts.scr"},
    {L"display_formats\\display_format.opt", L"config\\dbms\\display_format.opt"},
    {L"defect_lists\\defect_list.def", L"defect_lists\\defect_list.def"},
    {L"comp\\project.cmp", L"config\\system\\project.cmp"},
    {L"report_macros\\macros.rep", L"config\\report\\macros.rep"},
};

// Here the target is a folder, not a file name. Two patterns feed "report_formats", and the one
// under "user" is handled first.
DefaultFileGroup const DEFAULT_GROUPS[NUM_DEFAULT_GROUPS] = {
    {L"[TOLVARAN_DIR]\\user\\tables\\*.tbl", L"tables"},
    {L"[TOLVARAN_DIR]\\user\\map_templates\\*.map", L"maps"},
    {L"[TOLVARAN_DIR]\\user\\report_formats\\*.fmt", L"report_formats"},
    {L"[TOLVARAN_DIR]\\system\\report_formats\\*.fmt", L"report_formats"},
};

// The second name cannot be derived from the first, as "default_robot.tbl" with "fixture.tbl"
// shows, so the pairs are spelled out.
OldTable const OLD_TABLES[NUM_OLD_TABLES] = {
    {L"users\\default_opertype.tbl", L"oper_type.tbl"},
    {L"probe\\default_probes.tbl", L"probe.tbl"},
    {L"pusher\\default_pushers.tbl", L"pusher.tbl"},
    {L"robot\\default_robot.tbl", L"fixture.tbl"},
    {L"site\\default_sites.tbl", L"site.tbl"},
    {L"standard\\default_standards.tbl", L"standard.tbl"},
    {L"tester\\default_testers.tbl", L"tester.tbl"},
    {L"users\\default_users.tbl", L"user.tbl"},
};

namespace {

// Data folders: their content stays behind in a replication.
wchar_t const *const DATA_FOLDERS[] = {L"dbms", L"ecdata", L"reports", L"temp", L"tube_lists",
                                       L"history", L"exports", L"plans", L"maps"};
// The data folders that a replication makes, empty.
wchar_t const *const KEPT_DATA_FOLDERS[] = {L"dbms",    L"ecdata",  L"reports",           L"temp",
                                            L"tube_lists", L"history", L"history\\Tolvaran", L"history\\ZEZA",
                                            L"history\\RezivIdudo", L"exports", L"plans", L"maps"};
wchar_t const STATE_FILE[] = L"system_state.cfg";
wchar_t const LOCK_ENDING[] = L"_lock.tmp";
wchar_t const REPORT_EXT[] = L".rep";

// Compares leading characters without regard to case: "Maps\a.map" matches "maps", but
// "config\dbms\x.opt" does not match "dbms".
bool InDataFolder(JString const &path) {
  for (wchar_t const *folder : DATA_FOLDERS)
    if (_wcsnicmp(path, folder, wcslen(folder)) == 0) return true;
  return false;
}

// The whole path has to match, so "history\ZEZA" is kept and a folder below it is not.
bool IsKeptDataFolder(JString const &path) {
  for (wchar_t const *folder : KEPT_DATA_FOLDERS)
    if (path == folder) return true;
  return false;
}

// A reader of the old names, after the C library's scanf conversions: a text
// is a run of characters up to a stop character, a number a run of digits.
class NameReader {
public:
  // Only a pointer into the text is held, so the string must outlive the reader.
  explicit NameReader(JString const &text) : p(text) {}
  bool text(wchar_t stop, JString &out) {
    int n = 0;
    while (p[n] && p[n] != stop) ++n;
    // Empty and overlong parts fail without moving p. The stop character itself is left unread,
    // which is why callers follow with literal.
    if (n == 0 || n > MAX_OLD_NAME_PART) return false;
    out = JString::fromUnits(p, n);
    p += n;
    return true;
  }
  bool number(int &out) {
    long long v = 0;
    int n = 0;
    for (; p[n] >= L'0' && p[n] <= L'9'; ++n) {
      v = v * 10 + (p[n] - L'0');
      // Tested after each digit, so v cannot overflow: 2147483647 passes and 2147483648 is
      // refused.
      if (v > 0x7FFFFFFF) return false;
    }
    if (n == 0) return false;
    out = static_cast<int>(v);
    p += n;
    return true;
  }
  bool literal(wchar_t c) {
    if (*p != c) return false;
    ++p;
    return true;
  }
  // The report name up to its dot, then ".rep" and nothing more.
  bool reportName(JString &out) {
    // The name ends at the first dot, so "a.b.rep" fails because ".b.rep" remains.
    if (!text(L'.', out)) return false;
    bool ends = _wcsicmp(p, REPORT_EXT) == 0;
    p += wcslen(p);
    return ends;
  }

private:
  wchar_t const *p;
};

} // namespace

// The data folder test comes first, so files in there are skipped whatever their name.
// "history\ZEZA" as a folder is made and its files are skipped; elsewhere folders are made and
// files copied, except the state file at any depth.
ReplicateAction ReplicationOf(JString const &path, bool isFolder) {
  if (InDataFolder(path)) return isFolder && IsKeptDataFolder(path) ? REPLICATE_MAKE_FOLDER : REPLICATE_SKIP;
  if (isFolder) return REPLICATE_MAKE_FOLDER;
  JString name = path;
  int slash = name.findLast(L'\\');
  if (slash >= 0) name = name(slash + 1, name.length());
  return name == STATE_FILE ? REPLICATE_SKIP : REPLICATE_COPY;
}

bool IsLockFile(JString const &path) {
  int n = static_cast<int>(wcslen(LOCK_ENDING));
  // The ending has 9 characters, so the path needs more than 14: "temp\a_lock.tmp" with 15
  // qualifies, while "temp\_lock.tmp" has nothing before the ending.
  if (_wcsnicmp(path, L"temp\\", 5) != 0 || path.length() <= 5 + n) return false;
  JString rest = path(5, path.length());
  return rest.findChar(L'\\') < 0 && rest.endsWith(JString(LOCK_ENDING), false);
}

// "AB_12_C_3_45_TUBES.rep" gives cal 45 and name "TUBES"; the other parts only have to be present.
// The name may contain underscores, the parts before it may not. On failure out is left untouched.
bool ReadOldReportName4x(JString const &fileName, OldReportName &out) {
  NameReader r(fileName);
  JString site, outage, comp, name;
  int first = 0, cal = 0;
  if (!(r.text(L'_', site) && r.literal(L'_') && r.text(L'_', outage) && r.literal(L'_') && r.text(L'_', comp) &&
        r.literal(L'_') && r.number(first) && r.literal(L'_') && r.number(cal) && r.literal(L'_') &&
        r.reportName(name)))
    return false;
  out.cal = cal;
  out.name = name;
  return true;
}

// The two forms overlap: "AB_12_7_3_45_X.rep" fits the 4x reader and is also accepted here, with
// cal 7 and name "3_45_X".
bool ReadOldReportNamePre4x(JString const &fileName, OldReportName &out) {
  NameReader r(fileName);
  JString site, comp, name;
  int cal = 0;
  if (!(r.text(L'_', site) && r.literal(L'_') && r.text(L'_', comp) && r.literal(L'_') && r.number(cal) &&
        r.literal(L'_') && r.reportName(name)))
    return false;
  out.cal = cal;
  out.name = name;
  return true;
}

// Wider than the form ReadOldReportName4x accepts: "AB_12_C*.rep" also matches "AB_12_C.rep",
// which has no numbers.
JString OldReportPattern4x(JString const &site, JString const &outage, JString const &comp) {
  JString pattern;
  pattern.set("%S_%S_%S*.rep", &site, &outage, &comp);
  return pattern;
}

JString OldReportPatternPre4x(JString const &site, JString const &comp) {
  JString pattern;
  pattern.set("%S_%S*.rep", &site, &comp);
  return pattern;
}

// The number is padded to at least five digits: 45 and "TUBES" give "00045_TUBES.rep".
JString NewReportPath(JString const &projectDir, OldReportName const &old) {
  JString path;
  path.set("%S\\reports\\%05d_%S.rep", &projectDir, old.cal, &old.name);
  return path;
}

// A folder that already has the ending comes back unchanged. Otherwise one backslash is added
// where needed, so "C:\old" and "C:\old\" give the same result; an empty folder yields just the
// appended text.
JString WithEnding(JString const &folder, wchar_t const *ending, wchar_t const *appended) {
  JString result = folder;
  if (result.endsWith(JString(ending), false)) return result;
  if (result.notNull() && result.lastChar() != L'\\') result += L'\\';
  result += appended;
  return result;
}

} // namespace queladmin
