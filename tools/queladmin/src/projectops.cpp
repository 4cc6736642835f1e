// New, Copy (and Save As) and Replicate: whole projects made, copied and
// replicated, each with its log.
#include <queladmin/queladmin.h>
#include <queladmin/foldercopy.h>
#include <queladmin/projectrules.h>
#include <basislib/project.h>
#include <basislib/projectchooser.h>
#include <tavik/jfolder.h>
#include <tavik/jsystem.h>

using namespace queladmin;

namespace {

ERRCODE const REPLICATE_FAILED(9, 1000);
ERRCODE const COPY_ABORTED(9, 1001);
ERRCODE const COPY_FAILED(9, 1002);
ERRCODE const CREATE_FAILED(9, 1003);

char const SHORT_STARS[] = "****************************************************************\n";
char const LONG_STARS[] = "************************************************************************\n";

JString Joined(JString const &folder, JString const &name) {
  JString path;
  path.set("%S\\%S", &folder, &name);
  return path;
}

} // namespace

// The format must hold exactly two %S conversions, for a and b in that order, because both
// pointers are passed straight on. The log has to be open by now. The directory shown is the one
// current at the call.
void QuelAdmin::logBanner(char const *format, JString const *a, JString const *b) {
  JDateTime now;
  JString here = GetCurrentDir();
  logPrintf(SHORT_STARS);
  logPrintf("*\n");
  logPrintf(format, a, b);
  logPrintf("* Time %t\n", &now);
  logPrintf("* Current Directory %S\n", &here);
  logPrintf("*\n");
  logPrintf(SHORT_STARS);
  logPrintf("\n");
}

// Moves the lock and the project path but loads nothing: Proj keeps its data in memory, and
// callers can then store it into the new folder. The old lock is closed while Proj still names the
// old folder, and the new one is made only once the path has changed.
void QuelAdmin::switchToFolder(JString const &folder) {
  Proj.closeLockFile();
  Proj.setProjDir(folder);
  Proj.noProject = false;
  Proj.notProject = false;
  Proj.createLockFile();
}

// ---------------------------------------------------------------- New

void QuelAdmin::newProject() {
  if (askSave() == IDCANCEL) return;
  JString folder = GetSaveAsProjDir(this, CHOOSE_COPY | CHOOSE_NEW);
  if (folder.notNull()) newProjectAt(folder);
}

// The names in PROJECT_FOLDERS are relative, so the current directory must be the new folder
// before the loop runs. setCurrentDir works from Proj, so Proj.projFile has to be set beforehand,
// as newProjectAt does.
void QuelAdmin::createProjectTree(JString const &folder) {
  createDir(folder);
  Proj.setCurrentDir();
  for (wchar_t const *sub : PROJECT_FOLDERS) createDir(JString(sub));
}

// Targets are relative as well, so createProjectTree must have made the folders and changed
// directory first. The first table names single files, the second wildcard patterns whose matches
// go into a folder.
void QuelAdmin::copyDefaultFiles() {
  for (DefaultFile const &f : DEFAULT_FILES) copyDefaultFile(JString(f.source), JString(f.target));
  for (DefaultFileGroup const &g : DEFAULT_GROUPS) copyMatchingFiles(JString(g.pattern), JString(g.target));
}

void QuelAdmin::newProjectAt(JString const &folder) {
  storeInfoPanel();
  Project previous = Proj;
  // Proj gives up its handle in closeLockFile below; the copy must not bring a closed handle back
  // when the catch block assigns it to Proj.
  previous.lockHandle = nullptr;
  // Read at the start because noProject is cleared further down, and a failure after that still
  // has to know whether a project was open.
  bool hadProject = !Proj.noProject;
  passedOver.clear();
  markProjectChanged();
  try {
    openLog(LOG_CREATE);
    JDateTime now;
    logPrintf(LONG_STARS);
    logPrintf("*\n");
    logPrintf("* Create  : %S\n", &folder);
    logPrintf("* Time    : %t\n", &now);
    logPrintf("*\n");
    logPrintf(LONG_STARS);
    logPrintf("\n");
    // The lock goes with the project: none is left behind in the old folder.
    Proj.closeLockFile();
    Proj.projFile = MakeProjFileName(folder);
    logPrintf("Project File ='%S'\n", &Proj.projFile);
    createProjectTree(folder);
    copyDefaultFiles();
    Proj.clear();
    logPrintf("Outage Date  = %{%m/%d/%Y}t\n", &Proj.created);
    logPrintf("Software Rev ='%S'\n", &Proj.createdRev);
    logPrintf("Modified Rev ='%S'\n", &Proj.modifiedRev);
    // A false return becomes an exception so that it takes the same recovery path as a failed
    // folder or file. The flags and the new lock follow only after a successful store.
    if (!Proj.storeProject()) throw TavikException(2, "Could not store \"%S\".", &Proj.projFile);
    Proj.noProject = false;
    Proj.notProject = false;
    Proj.createLockFile();
    finishLog(LOG_CREATE, nullptr);
    showProject();
    mprintf("Successfully created project.");
    warnInUse();
  } catch (TavikException &e) {
    closeLog();
    // The folders and files made so far stay; the project that was open comes back.
    if (hadProject) {
      // Proj may already be cleared and name the new folder, so the earlier project is loaded
      // again from its own directory.
      Proj.loadProject(previous.getProjDir());
    } else {
      Proj = previous;
      // An error here is dropped so that the panel is still refreshed and the popup reports the
      // first failure, not this one.
      try {
        Proj.setCurrentDir();
      } catch (TavikException &) {
      }
    }
    showProject();
    e.popupMessage(CREATE_FAILED, "Could not create project.");
  }
}

// ---------------------------------------------------------------- Copy and Save As

void QuelAdmin::copyProject(bool switchToCopy) {
  JString target = GetSaveAsProjDir(this, CHOOSE_COPY);
  if (target.notNull()) copyProjectTo(target, switchToCopy);
}

// Returns false for a stopped copy, which is only reported, and lets an exception through to
// copyProjectTo. The lock is taken again on either path.
bool QuelAdmin::copyProjectFolder(JString const &target) {
  JArray<JString> sources;
  sources.add(Proj.getProjDir());
  // The lock is released for the copy (a copy leaves lock files out) and taken again after it.
  Proj.closeLockFile();
  bool done = false;
  try {
    done = shellCopy(sources, target);
  } catch (TavikException &) {
    Proj.createLockFile();
    throw;
  }
  Proj.createLockFile();
  if (done) {
    mprintf("Copy project done.");
    logPrintf("Copy project done!\n");
  } else {
    err_printf(COPY_ABORTED, "Copy project aborted!");
    logPrintf("Copy project aborted!\n");
  }
  return done;
}

void QuelAdmin::copyProjectTo(JString const &target, bool switchToCopy) {
  storeInfoPanel();
  mprintf("Copy to project \"%S\".", &target);
  passedOver.clear();
  markProjectChanged();
  JString projectDir = Proj.getProjDir();
  try {
    openLog(LOG_COPY);
    logBanner("* Copy %S to %S\n", &projectDir, &target);
    bool done = copyProjectFolder(target);
    finishLog(LOG_COPY, nullptr);
    // A stopped copy is not a project to work on.
    if (switchToCopy && done) {
      // The copy holds what was on disk, while unsaved edits exist only in Proj. Storing after the
      // switch writes them into the copy: notes changed before Save As end up there, and the
      // source folder keeps its old ones.
      bool unsaved = isAnyModified();
      switchToFolder(target);
      if (unsaved && Proj.storeProject()) clearAllModified();
      showProject();
    }
    warnInUse();
  } catch (TavikException &e) {
    closeLog();
    e.popupMessage(COPY_FAILED, "Could not copy project.");
  }
}

// ---------------------------------------------------------------- Replicate

void QuelAdmin::replicateProject() {
  JString target = GetSaveAsProjDir(this, 0);
  if (target.notNull()) replicateProjectTo(target);
}

void QuelAdmin::replicateProjectTo(JString const &target) {
  storeInfoPanel();
  mprintf("New project is \"%S\".", &target);
  passedOver.clear();
  markProjectChanged();
  JString projectDir = Proj.getProjDir();
  try {
    // The copy loop hands copyFile a source path relative to the project, so the project must be
    // the current directory.
    Proj.setCurrentDir();
    openLog(LOG_REPLICATE);
    logBanner("* Replicate %S to %S\n", &projectDir, &target);
    JArray<JFileInfo> found;
    FindFiles(projectDir, L"*", found, FIND_RECURSE | FIND_SORT | FIND_REPORT_ERRORS);
    // Length of the prefix to cut off, with its separator: for "C:\proj" it is 7 + 1 = 8, so
    // "C:\proj\maps\a.map" becomes "maps\a.map". A root such as "C:\" already ends in the
    // separator, and 3 is enough.
    int cut = projectDir.length() + (projectDir.lastChar() == L'\\' ? 0 : 1);
    // Every path is checked before anything is made.
    JArray<JString> relative;
    for (int i = 0; i < found.getCount(); ++i) {
      relative.add(found[i].path(cut, found[i].path.length()));
      JString to = Joined(target, relative[i]);
      // A length equal to the limit still passes. Entries that would be skipped later are measured
      // too, so one of those can also stop the replication.
      if (to.length() > MAX_COPY_PATH)
        throw TavikException(2, "Path is longer than %d characters:\n    \"%S\"", MAX_COPY_PATH, &to);
    }
    createDir(target);
    for (int i = 0; i < found.getCount(); ++i) {
      JString const &path = relative[i];
      switch (ReplicationOf(path, found[i].isDirectory())) {
      case REPLICATE_SKIP: logPrintf("SKIP   %-S\n", &path); break;
      case REPLICATE_MAKE_FOLDER: createDir(Joined(target, path)); break;
      case REPLICATE_COPY: copyFile(path, Joined(target, path)); break;
      }
    }
    finishLog(LOG_REPLICATE, nullptr);
    // The switch must precede the changes to Proj and the store: the new date, revision and flags
    // then go into the replica, and the source project stays as it was stored.
    switchToFolder(target);
    Proj.created.setCurrent();
    Proj.modifiedRev = QUELLAFORM_REV;
    Proj.flags = 15;
    Proj.storeProject();
    showProject();
    mprintf("Successfully replicated project.");
    warnInUse();
  } catch (TavikException &e) {
    closeLog();
    e.popupMessage(REPLICATE_FAILED, "Replicate project failed.");
  }
}
