// The project record, its file, its folder and its lock.
#include <basislib/project.h>
#include <component/steamgen.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <tavik/jsafestore.h>
#include <tavik/jsystem.h>

wchar_t const Project::file_type[] = L"Quellaform Project";
wchar_t const DEFAULT_COMP_FILE[] = L"config\\system\\project.cmp";

namespace {
wchar_t const PROJECT_FILE_NAME[] = L"project.evn";
// The version in the file header. The record after it carries its own RECORD_VERSION, which IO
// writes and checks.
short const FILE_VERSION = 1;
} // namespace

Project::Project(bool initNow)
    : notProject(false), editMode(false), noProject(false), hasLock(true), lockHandle(nullptr), created(0),
      createdRev(QUELLAFORM_REV), modifiedRev(QUELLAFORM_REV), useHistory(true), historyRows(10),
      historyFields(14), showOperType(true), legacyYear(1997), requireLogon(false), flags(0) {
  for (int i = 0; i < NUM_DSET; ++i) {
    dataFormat[i] = L"Tolvaran";
    dataDir[i] = L"ecdata\\";
  }
  if (initNow) init();
}

// Temporary copies made in readFile and loadProject end here too, so a close in this place could
// release the lock of the open project.
Project::~Project() {
  // The handle stays open on purpose: the system closes it when the process
  // ends, which deletes the lock file, whatever order the libraries unload in.
  lockHandle = nullptr;
}

// Returns the record to the constructor's defaults, but with the current time as creation time.
// projFile and lockHandle are left alone, so the record still belongs to the same file.
void Project::clear() {
  for (int i = 0; i < NUM_DSET; ++i) {
    dataFormat[i] = L"Tolvaran";
    dataDir[i] = L"ecdata\\";
  }
  site.comp_name.clear();
  created.setCurrent();
  notes.clear();
  useHistory = true;
  historyRows = 10;
  historyFields = 14;
  showOperType = true;
  requireLogon = false;
  createdRev = QUELLAFORM_REV;
  modifiedRev = QUELLAFORM_REV;
  flags = 0;
  notProject = false;
  editMode = false;
  noProject = false;
  legacyYear = 1997;
  hasLock = true;
}

// Values for the fields that records from version 6 on no longer hold. They differ from the
// constructor's defaults: history is off and has 16 fields.
void Project::setLegacyOfNewestVersion() {
  for (int i = 0; i < NUM_DSET; ++i) {
    dataFormat[i].clear();
    dataDir[i].clear();
  }
  legacyText[0].clear();
  legacyText[1].clear();
  useHistory = false;
  historyRows = 10;
  historyFields = 16;
  showOperType = true;
  legacyYear = 1997;
}

// One routine reads and writes, so the order of the calls is the file format. When writing,
// version stays RECORD_VERSION; when reading, it becomes the file's own, and IOMode() is 1. A
// version 3 file, for example, has no modifiedRev and takes createdRev for it, then supplies the
// legacy fields, requireLogon and flags.
void Project::IO(JFile &f) {
  int version = RECORD_VERSION;
  f.IO(&version);
  if (f.IOMode() == 1 && (version < 1 || version > RECORD_VERSION))
    throw TavikException(1, "Unknown project version=%d.\nFile \"%S\".", version, &f.getPath());
  f.IO(&created);
  f.IO(&createdRev);
  if (version >= 4)
    f.IO(&modifiedRev);
  else if (f.IOMode() == 1)
    modifiedRev = createdRev;
  f.IO(&notes);
  ::IO(f, &site);
  f.IO(&outage);
  if (version <= 5) {
    for (int i = 0; i < NUM_DSET; ++i) {
      f.IO(&dataFormat[i]);
      f.IO(&dataDir[i]);
    }
    if (version == 5) {
      // Version 5 files hold one flag here that is no longer used; it must still be read, or all
      // later fields would be read from the wrong place.
      bool dropped = false;
      f.IO(&dropped);
    }
    f.IO(&legacyText[0]);
    f.IO(&legacyText[1]);
    f.IO(&useHistory);
    f.IO(&historyRows);
    f.IO(&historyFields);
    f.IO(&showOperType);
    f.IO(&legacyYear);
  } else {
    setLegacyOfNewestVersion();
  }
  if (version >= 2) f.IO(&requireLogon);
  if (version >= 3) f.IO(&flags);
}

// Header and record into a copy that replaces this record only when the whole
// file was read; throws on any failure.
void Project::readFile(JString const &path) {
  Project loaded(*this);
  JFile f(path);
  JFileHeader header;
  ReadHeader(f, header, JString(file_type));
  loaded.IO(f);
  f.close();
  // The path is not part of the stored record, so it is set by hand.
  loaded.projFile = path;
  *this = loaded;
}

bool Project::loadProject(JString const &path) {
  JString file;
  try {
    if (path.notNull()) file = MakeProjFileName(path);
    if (path.isNull() || !FileExists(file)) {
      ErrorBox(ERRCODE(2, 1100), "Project \"%S\" does not exist.", &file);
      return false;
    }
    // The folder changes below, and a relative path would then point somewhere else.
    file = GetFullPath(file);
    // Everything is done on a copy first: a project that fails to open leaves
    // the open one (record, folder, component, lock) as it was.
    Project loaded(*this);
    loaded.readFile(file);
    JString previousDir = GetCurrentDir();
    // Comes before loadSteamGen, which opens its component file by a path relative to the
    // project's folder.
    loaded.setCurrentDir();
    if (!loadSteamGen()) {
      SetCurrentDir(previousDir);
      return false;
    }
    *this = loaded;
    noProject = false;
    // Runs last because the lock file's name is relative to the new current folder. The result is
    // true even if the lock was not obtained; hasLock tells that.
    createLockFile();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1101), "Could not load project \"%S\".", &file);
    return false;
  }
}

// Reads the open project's file again, leaving folder, component and lock alone. After a failure
// the record in memory is unchanged.
bool Project::loadProject() {
  try {
    readFile(projFile);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1103), "Could not load project.");
    return false;
  }
}

bool Project::storeProject() {
  modifiedRev = QUELLAFORM_REV;
  try {
    JSafeStore out(projFile);
    WriteHeader(out.file(), JString(file_type), FILE_VERSION, 0);
    IO(out.file());
    // Reached only when header and record were written completely, since any exception skips it.
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1102), "Could not store project.");
    return false;
  }
}

JString Project::getProjDir() const {
  JString dir = GetDirPart(projFile);
  // "C:\" stays the root folder, "C:\P1\" loses its backslash.
  if (dir.length() > 3 && dir.lastChar() == L'\\') dir.trunc(dir.length() - 1);
  return dir;
}

// The last folder name stands for the project: C:\P1\project.evn gives P1.
JString Project::getProjName() const {
  JString dir = getProjDir();
  int cut = dir.findLast(L'\\');
  return cut >= 0 ? dir(cut + 1, dir.length()) : dir;
}

void Project::setProjDir(JString const &dir) {
  projFile = MakeProjFileName(dir);
  setCurrentDir();
}

// The current folder belongs to the whole process, and relative paths such as that of the lock
// file depend on it.
void Project::setCurrentDir() {
  JString dir = getProjDir();
  if (!SetCurrentDirectoryW(dir)) {
    JString reason = GetWin32Error();
    throw TavikException(1, "Could not set current directory to %S.\n%S", &dir, &reason);
  }
}

bool Project::loadSteamGen() { return SG.load(JString(DEFAULT_COMP_FILE), true); }

void Project::createLockFile() {
  // The old lock goes first: in the same folder its file would still exist, and CREATE_NEW fails
  // on an existing file.
  closeLockFile();
  JString program = GetFileNamePart(GetModulePath());
  JString name;
  // The running program's name is part of the file name, so different programs lock the same
  // project independently.
  name.set("temp\\%S_lock.tmp", &program);
  // Nobody else may open it, children do not inherit it, and it goes when
  // its handle closes: at the latest when this process ends.
  HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  hasLock = h != INVALID_HANDLE_VALUE;
  lockHandle = hasLock ? h : nullptr;
}

// Closing also deletes the file, and a second call does nothing. hasLock keeps its value.
void Project::closeLockFile() {
  if (!lockHandle) return;
  CloseHandle(lockHandle);
  lockHandle = nullptr;
}

JString MakeProjFileName(JString const &path) {
  JString file = ReplaceMacros(path);
  JString ending;
  ending.set("\\%U", PROJECT_FILE_NAME);
  if (file.endsWith(ending, false)) return file;
  if (file.lastChar() != L'\\') file += L'\\';
  file += PROJECT_FILE_NAME;
  return file;
}

namespace {
// The size counts the closing zero, so a size of 5 cuts project.evn to "proj". A null target is
// skipped, which lets callers ask for one part only.
void CopyCut(wchar_t *dst, int size, JString const &src) {
  if (!dst || size <= 0) return;
  int n = src.length() < size - 1 ? src.length() : size - 1;
  for (int i = 0; i < n; ++i) dst[i] = src[i];
  dst[n] = 0;
}
} // namespace

void SplitProjPath(JString const &path, wchar_t *dir, int dirSize, wchar_t *file, int fileSize) {
  CopyCut(dir, dirSize, GetDirPart(path));
  CopyCut(file, fileSize, GetFilePart(path));
}

// Both buffers must have room for MAX_PATH characters.
void SplitProjPath(JString const &path, wchar_t *dir, wchar_t *file) {
  SplitProjPath(path, dir, MAX_PATH, file, MAX_PATH);
}

bool IsSystemFile(JString const &path) {
  try {
    JString install = ReplaceMacros(L"[TOLVARAN_DIR]");
    // Without the backslash a neighbour such as C:\Tol2 would count as lying inside C:\Tol. The
    // comparison is on text alone, so a relative path does not match.
    install += L'\\';
    return path.beginsWith(install, false);
  } catch (TavikException &) {
    return false; // without an installation folder nothing lies inside it
  }
}
