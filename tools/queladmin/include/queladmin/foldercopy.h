// Copying files and whole folders as the project operations need it: each
// source goes into the target folder under its own name, or, when the target
// does not exist and there is one source folder, becomes the target itself.
// Every path is checked before the first file is copied (a path too long for
// the system, a folder copied into itself); the user can stop between files;
// a file that another program holds open is passed over and reported; any
// other failure stops the copy with an error.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jstring.h>
#include <functional>

namespace queladmin {

// The longest path a copy takes: the system's MAX_PATH less its terminating NUL.
int const MAX_COPY_PATH = 259;

enum ExistingTarget { TARGET_OVERWRITE, TARGET_SKIP, TARGET_ABORT };

struct FolderCopyHooks {
  // Asked before each file; false stops the copy (the user's abort).
  std::function<bool()> keepGoing;
  // A file is about to be copied: its source, its number from 1 and the count.
  std::function<void(JString const &source, int number, int count)> copying;
  // Files left out, by their path relative to their source folder.
  std::function<bool(JString const &relativePath)> leaveOut;
  // A file that exists already at the target; without a hook it is overwritten.
  std::function<ExistingTarget(JString const &target)> existing;
};

enum FolderCopyOutcome { FOLDER_COPY_DONE, FOLDER_COPY_ABORTED };

struct FolderCopyResult {
  FolderCopyOutcome outcome = FOLDER_COPY_DONE;
  int copied = 0;
  JArray<JString> inUse;   // sources another program held open: not copied
  JArray<JString> skipped; // sources whose existing target was kept
};

// One file or folder of a copy, as planned before anything is copied.
struct CopyStep {
  JString source;
  JString target;
  JString relative; // below the source folder that it belongs to
  bool isFolder = false;
};

// The steps of copying the sources into (or as) the target: folders before
// their content, sorted by path. Throws a TavikException (kind 2) for a
// source that does not exist, a path longer than MAX_COPY_PATH or a folder
// copied into itself.
JArray<CopyStep> PlanCopy(JArray<JString> const &sources, JString const &target);

// Plans and runs the copy. Failures other than files in use throw a
// TavikException (kind 2) naming the file, the target and the system's reason.
FolderCopyResult CopyFolders(JArray<JString> const &sources, JString const &target, FolderCopyHooks const &hooks);

// Whether a system error says that another program holds the file.
bool IsInUseError(unsigned long error);

} // namespace queladmin
