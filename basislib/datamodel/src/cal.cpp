/*
 * Keeps the state of one cal, meaning its site, outage, number, folder and files, and answers
 * whether a cal belongs to the current project. Opening a cal takes site and outage from the
 * global project and number and leg from a file header. After that, entries are stored in a list
 * indexed by file number, which the end-of-data marker and the begin and end times are worked out
 * from. The project tests at the end treat an empty field of a cal as a match.
 */
#include <basislib/cal.h>
#include <basislib/lookuplists.h>
#include <basislib/project.h>
#include <sampleio/datatree.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jfolder.h>

wchar_t const *GetLegText(int leg) {
  switch (leg) {
  case -1: return L"NONE";
  case 0: return L"OUTLET";
  case 1: return L"INLET";
  case 2: return L"UBEND";
  default: return L"???";
  }
}

// CalInfo

CalInfo::CalInfo() : cal_num(0), leg(1), in_project(false) {}

// Leaves leg at -1, which GetLegText shows as NONE, while a newly constructed CalInfo has leg 1.
void CalInfo::clear() {
  site.reset();
  outage.clear();
  dir_name.clear();
  cal_num = 0;
  leg = -1;
  in_project = false;
}

// The number 0 of a cleared record and the -1 of a closed cal both fail here.
bool CalInfo::isValid() const {
  return site.site_code.notNull() && site.comp_name.notNull() && outage.notNull() && cal_num > 0;
}

// CalEntry

CalEntry::CalEntry()
    : row(1), col(1), sec(0), type(CAL_ENTRY_NONE), file_num(0), size(0), dup_index(0), dup_count(0),
      report_count(0) {}

// Cal

Cal::Cal() : poll_time(0), open(false), last_cal_time(0) {
  cal_num = -1;
}

// Everything tied to the former folder is dropped, so the result is a closed cal without entries,
// whatever was open before.
Cal &Cal::operator=(CalInfo const &info) {
  CalInfo::operator=(info);
  open = false;
  last_cal_time = 0;
  entries.clear();
  poll_time = 0;
  return *this;
}

// The number has to be set before the folder name, which is built from it.
bool Cal::create(JString const &dataDir, TolvaranHeader const &header) {
  site = Proj.site;
  outage = Proj.getOutage();
  cal_num = static_cast<int>(header.cal_num);
  leg = header.leg;
  dir_name = MakeCalDirName(dataDir, cal_num);
  open = true;
  last_cal_time = 0;
  entries.clear();
  return true;
}

void Cal::close() {
  open = false;
  cal_num = -1;
  dir_name.clear();
  entries.clear();
}

// The file number is the index into the list, so it is checked before the list grows. An entry
// already stored under that number is replaced. The caller's entry is filled in as well.
bool Cal::addEntry(CalEntry &entry, JFileInfo const &info) {
  if (entry.file_num < 0 || entry.file_num > MAX_FILE_NUM) {
    MessageAreaError(ERRCODE(2, 1012), "Cannot add entry for file_num=%d.", entry.file_num);
    return false;
  }
  entry.file_name = info.path;
  entry.size = static_cast<unsigned long>(info.data.nFileSizeLow);
  entry.time = info.modTime;
  // Row, column and section have meaning for data files only; zeroing them also keeps other files
  // out of the row test below.
  if (entry.type != CAL_ENTRY_DATA) entry.row = entry.col = entry.sec = 0;
  while (entries.getCount() <= entry.file_num) entries.add(CalEntry());
  // Skipped numbers hold blank entries: adding file 5 to an empty list gives six entries, of which
  // 0 to 4 are of type CAL_ENTRY_NONE.
  entries[entry.file_num] = entry;
  // Keeps the latest time, so the order in which files are added does not matter.
  if (entry.row >= 990 && entry.time > last_cal_time) last_cal_time = entry.time;
  return true;
}

bool Cal::addEntry(CalEntry &entry) { return addEntry(entry, JFileInfo(entry.file_name)); }

namespace {
// A marker that is already gone counts as deleted.
bool DeleteMarker(JString const &path) {
  if (DeleteFileW(path)) return true;
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
} // namespace

// An ended cal reopens only when its marker is really gone: otherwise the
// next scan would find the marker among the new files.
bool Cal::removeEOD() {
  // Only the last entry is looked at; a cal without a marker there counts as success.
  int n = entries.getCount();
  if (!n || entries[n - 1].type != CAL_ENTRY_EOD) return true;
  JString path = entries[n - 1].file_name;
  if (!DeleteMarker(path)) {
    JString reason = GetWin32Error();
    MessageAreaError(ERRCODE(2, 1064), "Could not delete end of data file \"%S\". %S", &path, &reason);
    return false;
  }
  entries.remove(n - 1);
  return true;
}

// The old marker goes first, because the new one is numbered by the entry count: with files 0 to
// 11 the name is 0012_000_000_000.EOD. The file stays empty, and no entry is added for it here.
void Cal::writeEOD() {
  if (!removeEOD()) throw TavikException(1, "The cal's end of data file could not be deleted.");
  JString path;
  path.set("%S\\%04d_%03d_%03d_%03d.EOD", &dir_name, entries.getCount(), 0, 0, 0);
  JFile f;
  f.setLiteralFileName(path);
  f.open(L"wb");
  f.close();
}

// Adds up the files directly in the folder, joining both size halves so that files of 4 GB and
// more count in full.
long long Cal::getCalSize() const {
  JArray<JFileInfo> found;
  FindFiles(dir_name, L"*", found, 0);
  long long total = 0;
  for (int i = 0; i < found.getCount(); ++i) {
    WIN32_FILE_ATTRIBUTE_DATA const &d = found[i].data;
    if (found[i].isDirectory()) continue;
    total += (static_cast<long long>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  }
  return total;
}

namespace {
// On failure the caller's time is left untouched.
bool FolderWriteTime(JString const &dir, FILETIME *time) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (dir.isNull() || !GetFileAttributesExW(dir, GetFileExInfoStandard, &data)) return false;
  *time = data.ftLastWriteTime;
  return true;
}

unsigned long long AsCount(FILETIME const &t) {
  return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
} // namespace

// An unreadable folder keeps the previous poll time.
void Cal::setPollTime() {
  FILETIME t;
  if (FolderWriteTime(dir_name, &t)) poll_time = AsCount(t);
}

bool Cal::getFileTime(FILETIME *time) const {
  if (FolderWriteTime(dir_name, time)) return true;
  time->dwLowDateTime = time->dwHighDateTime = 0;
  return false;
}

// A cal begins and ends with runs of standard files; messages inside a run do not break it.

namespace {
// From the first standard entry met walking from `at` by `step`, the time of
// the last standard entry of that run; the null time without one.
JDateTime RunTime(JArray<CalEntry> const &entries, int at, int step) {
  // Walking forward over standard 10:00, message, standard 10:04, data gives 10:04.
  int n = entries.getCount();
  while (at >= 0 && at < n && !entries[at].isStd()) at += step;
  JDateTime result(0);
  for (; at >= 0 && at < n; at += step) {
    CalEntry const &e = entries[at];
    if (e.isStd())
      result = e.time;
    else if (e.type != CAL_ENTRY_MESSAGE)
      break;
  }
  return result;
}
} // namespace

JDateTime Cal::getBeginCalTime() const { return RunTime(entries, 0, 1); }

// The walk runs backwards, so this is the earliest time in the closing run, not the latest.
JDateTime Cal::getEndCalTime() const { return RunTime(entries, entries.getCount() - 1, -1); }

// CalList

CalList::CalList() : root(L"c:\\ecdata\\"), cals(100) { cals.clear(); }

// Project membership: an empty text of the cal belongs to any project.

bool Project::isSiteIncluded(CalInfo const &info) const {
  return info.site.site_code.isNull() || info.site.site_code == siteCode();
}

bool Project::isCompIncluded(CalInfo const &info) const {
  return info.site.comp_name.isNull() || info.site.comp_name == compName();
}

bool Project::isOutageIncluded(CalInfo const &info) const {
  return info.outage.isNull() || info.outage == getOutage();
}

bool Project::isCalIncluded(CalInfo const &info) const {
  return isSiteIncluded(info) && isCompIncluded(info) && isOutageIncluded(info);
}

// Fields the cal leaves empty keep the project's own values. The project is changed and stored
// only if the site list holds the combination; otherwise the result is false and nothing changes.
bool Project::makeCalIncluded(CalInfo const &info) {
  SiteInfo wanted = site;
  if (info.site.site_code.notNull()) wanted.site_code = info.site.site_code;
  if (info.site.comp_name.notNull()) wanted.comp_name = info.site.comp_name;
  SiteLst.load();
  for (int i = 0; i < SiteLst.numEntry(); ++i) {
    if (!(SiteLst[i] == wanted)) continue;
    site = SiteLst[i];
    if (info.outage.notNull()) outage = info.outage;
    storeProject();
    return true;
  }
  return false;
}
