// The operation log and the file routines that every project operation and
// import uses: each writes what it does into the log, and a failure that stops
// the operation is thrown for the operation to report.
#include <queladmin/queladmin.h>
#include <queladmin/copyprogress.h>
#include <queladmin/foldercopy.h>
#include <queladmin/projectrules.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <tavik/jsystem.h>
#include <cstdarg>

using namespace queladmin;

namespace {

ERRCODE const FILES_IN_USE(9, 1016);

JString SystemText(DWORD error) { return GetWin32Error(error); }

void CheckLength(JString const &path) {
  if (path.length() > MAX_COPY_PATH)
    throw TavikException(2, "Path is longer than %d characters:\n    \"%S\"", MAX_COPY_PATH, &path);
}

// The system reports ERROR_PATH_NOT_FOUND when a folder on the way to the file is absent, so both
// codes mean that there is nothing to copy.
bool IsMissingFile(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

} // namespace

// ---------------------------------------------------------------- the log

void QuelAdmin::logPrintf(char const *format, ...) {
  if (!log) return;
  va_list args;
  va_start(args, format);
  log->_print(format, args);
  va_end(args);
  // Flushed after each line, so that the log holds everything up to the step at which an operation
  // stopped.
  log->flush();
}

// The previous log is closed first, so at most one is open. The member is set only after the new
// file has opened; when that fails it stays null, and logPrintf goes on doing nothing.
void QuelAdmin::openLog(QuelAdminLog which) {
  closeLog();
  auto *file = new JFile;
  try {
    file->setLiteralFileName(QuelAdminLogPath(which));
    file->open(L"w");
  } catch (...) {
    delete file;
    throw;
  }
  log = file;
}

void QuelAdmin::closeLog() {
  if (!log) return;
  JFile *file = log;
  // Cleared before close, which may throw, so that the member cannot point to a deleted file.
  log = nullptr;
  try {
    file->close();
  } catch (TavikException &) {
    // A log that cannot be finished does not undo the operation it describes.
  }
  delete file;
}

// The order matters: the count of files in use must be written while the log is open, and the
// viewer gets the file only after it is closed. A null success means that the caller writes its
// own status line and calls warnInUse itself.
void QuelAdmin::finishLog(QuelAdminLog which, char const *success) {
  if (passedOver.getCount())
    logPrintf("*** WARNING: %d file(s) in use by another program were not copied ***\n", passedOver.getCount());
  closeLog();
  if (logViewer) logViewer(QuelAdminLogPath(which));
  if (!success) return;
  mprintf("%s", success);
  warnInUse();
}

// ---------------------------------------------------------------- file routines

void QuelAdmin::createDir(JString const &path) {
  // The empty text padded to 58 characters puts the arrow in the same column as in the COPY lines,
  // whose source field is as wide.
  logPrintf("CREATE %58s --> %S\n", "", &path);
  // Makes one level only, and a folder that exists already is an error here, unlike in
  // CopyFolders.
  if (CreateDirectoryW(path, nullptr)) return;
  JString reason = SystemText(GetLastError());
  logPrintf("*** ERROR Create dir failed %S ***\n", &reason);
  throw TavikException(2, "Could not create directory \"%S\".\n%S", &path, &reason);
}

// The paths are taken as they are: names found on disk may hold brackets.
void QuelAdmin::copyFile(JString const &source, JString const &target) {
  mprintf("Copying \"%S\" ...", &source);
  logPrintf("COPY   %-58S --> %S\n", &source, &target);
  // Checked after the log line is written, so the log names the file at which the operation
  // stopped.
  CheckLength(source);
  CheckLength(target);
  if (CopyFileW(source, target, FALSE)) return;
  DWORD error = GetLastError();
  JString reason = SystemText(error);
  logPrintf("*** ERROR: Copy failed %S ***\n", &reason);
  if (IsInUseError(error)) {
    // A file in use does not throw: the caller goes on with its next file, and the list feeds the
    // warnings of finishLog and warnInUse. A normal return therefore does not prove that the
    // target was written.
    passedOver.add(source);
    return;
  }
  throw TavikException(2, "Could not copy file:\n    \"%S\"\nto:\n    \"%S\"\n\n%S", &source, &target, &reason);
}

// Any failed copy throws here, also for a file in use, which copyFile would pass over.
void QuelAdmin::copyIntoDir(JString const &file, JString const &folder) {
  mprintf("Copying \"%S\" ...", &file);
  logPrintf("COPY   %-58S --> %S\n", &file, &folder);
  // This path serves only to find the reason of a failure; CopyFileToDir gets the folder itself.
  JString target = folder;
  if (target.notNull() && target.lastChar() != L'\\') target += L'\\';
  target += GetFilePart(file);
  bool existed = FileExists(target);
  // Cleared so that a failure without a system error is not explained by a code left from an
  // earlier call. With 0 the reason comes from the tests below, which is why existed is read
  // before the copy.
  SetLastError(0);
  if (CopyFileToDir(file, folder, nullptr, 1)) return;
  DWORD error = GetLastError();
  JString reason;
  if (error) reason = SystemText(error);
  else if (GetFullPath(target).length() > MAX_COPY_PATH) reason.set("The path is longer than %d characters.", MAX_COPY_PATH);
  else if (existed) reason = L"The existing file was kept.";
  logPrintf("*** ERROR: Copy failed %S ***\n", &reason);
  throw TavikException(2, "Could not copy file:\n    \"%S\"\nto directory:\n    \"%S\"\n\n%S", &file, &folder, &reason);
}

// oldFolder must end in a backslash, since the two names are joined without one. newName is
// relative in the table import and lands in the current directory, which importOld has set to the
// master folder.
void QuelAdmin::copyOldTable(JString const &oldFolder, JString const &oldName, JString const &newName) {
  JString source;
  source.set("%S%S", &oldFolder, &oldName);
  mprintf("Copying \"%S\" ...", &source);
  logPrintf("COPY   %-58S --> %S\n", &source, &newName);
  CheckLength(source);
  if (CopyFileW(source, newName, FALSE)) return;
  DWORD error = GetLastError();
  JString reason = SystemText(error);
  logPrintf("*** ERROR: Copy failed %S ***\n", &reason);
  if (IsMissingFile(error)) return; // an older installation need not have every table
  throw TavikException(2, "Could not copy:\n    \"%S\"\nto:\n    \"%S\"\n\n%S", &source, &newName, &reason);
}

void QuelAdmin::copyMatchingFiles(JString const &pattern, JString const &folder) {
  // Only the pattern may hold macros; the folder and the names found are used as they are.
  JString full = ReplaceMacros(pattern);
  JArray<JFileInfo> found;
  FindFiles(GetDirPart(full), GetFilePart(full), found, FIND_SORT);
  for (int i = 0; i < found.getCount(); ++i) {
    if (found[i].isDirectory()) continue;
    JString target;
    target.set("%S\\%S", &folder, &found[i].name);
    // %S takes the address of a JString, %U a plain wide string, hence the cast.
    logPrintf("COPY   %-58S --> %U\n", &found[i].path, static_cast<wchar_t const *>(target));
    if (CopyFileW(found[i].path, target, FALSE)) continue;
    JString reason = SystemText(GetLastError());
    logPrintf("ERROR: %S\n", &reason);
    throw TavikException(2, "Could not copy:\n    \"%S\"\nto:\n    \"%U\"\n\n%S", &found[i].path,
                         static_cast<wchar_t const *>(target), &reason);
  }
}

void QuelAdmin::copyDefaultFile(JString const &relativeName, JString const &target) {
  JString user, source;
  user.set("[TOLVARAN_DIR]\\user\\%S", &relativeName);
  if (FileExists(user))
    source = user;
  else
    source.set("[TOLVARAN_DIR]\\system\\%S", &relativeName);
  // Expanded here because copyFile takes its paths literally.
  copyFile(ReplaceMacros(source), target);
}

// ---------------------------------------------------------------- folder copies

bool QuelAdmin::shellCopy(JArray<JString> const &sources, JString const &target) {
  JArray<JString> full;
  for (int i = 0; i < sources.getCount(); ++i) {
    JString path = GetFullPath(sources[i]);
    if (path.length() > 3 && path.lastChar() == L'\\') path.trunc(path.length() - 1);
    logPrintf("Copy %S\n", &path);
    full.add(path);
  }
  FolderCopyHooks hooks;
  // The hooks read the progress member when they are called, so they can be set up before the
  // window exists.
  hooks.keepGoing = [this] { return !progress || progress->keepGoing(); };
  hooks.copying = [this](JString const &source, int number, int count) {
    if (progress) progress->showFile(source, number, count);
  };
  hooks.leaveOut = [this](JString const &relative) {
    if (!IsLockFile(relative)) return false;
    logPrintf("SKIP   %S\n", &relative);
    return true;
  };
  hooks.existing = [this](JString const &file) {
    switch (QuestionBox(progress, MB_YESNOCANCEL, "File \"%S\" already exists.\nDo you wish to overwrite it?", &file)) {
    case IDYES: return TARGET_OVERWRITE;
    case IDNO: return TARGET_SKIP;
    // Cancel ends the whole copy, not just this file, and shellCopy then returns false.
    default: return TARGET_ABORT;
    }
  };
  delete progress;
  progress = new CopyProgressDlg(this);
  // keepGoing runs waiting messages during the copy; with the main window disabled, they cannot
  // start a second command from it.
  enableWindow(false);
  FolderCopyResult result;
  try {
    result = CopyFolders(full, target, hooks);
  } catch (TavikException &e) {
    JString reason = e.getErrorText();
    logPrintf("*** ERROR: %S ***\n", &reason);
    // Enabled before the progress window goes; otherwise Windows would find the owner disabled and
    // could activate another program's window.
    enableWindow(true);
    delete progress;
    progress = nullptr;
    throw;
  }
  enableWindow(true);
  delete progress;
  progress = nullptr;
  // Done after a stop too, so files passed over before it are still logged and counted.
  for (int i = 0; i < result.skipped.getCount(); ++i) logPrintf("SKIP   %S\n", &result.skipped[i]);
  for (int i = 0; i < result.inUse.getCount(); ++i) {
    logPrintf("*** IN USE, not copied: %S ***\n", &result.inUse[i]);
    passedOver.add(result.inUse[i]);
  }
  return result.outcome == FOLDER_COPY_DONE;
}

// Shown after the operation's last status line, so that it stays in sight.
void QuelAdmin::warnInUse() {
  int n = passedOver.getCount();
  if (n) warn_printf(FILES_IN_USE, "%d file(s) in use by another program were not copied; see the log.", n);
}
