/*
 * Copies in two passes: PlanCopy turns the sources into a flat list of steps, and CopyFolders
 * walks that list, making folders and copying files. Planning only reads the disk, so an error
 * found there leaves the target untouched. A folder's step comes before those of its content,
 * because a step makes just one folder level. Each hook may be empty and is tested before its
 * call. A stop or an error in the second pass leaves what was copied so far in place.
 */
#include <queladmin/foldercopy.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jsystem.h>
#include <windows.h>

namespace queladmin {

namespace {

// Paths of up to 3 characters are left alone, so the root "C:\" keeps the backslash without which
// it would mean the drive's current folder.
JString WithoutTrailingSlash(JString path) {
  while (path.length() > 3 && path.lastChar() == L'\\') path.trunc(path.length() - 1);
  return path;
}

JString Joined(JString const &folder, JString const &name) {
  JString path = folder;
  if (path.lastChar() != L'\\') path += L'\\';
  path += name;
  return path;
}

DWORD Attributes(JString const &path) { return GetFileAttributesW(path); }

bool IsFolder(JString const &path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The path lies in the folder or is the folder (ignoring case).
bool Inside(JString const &path, JString const &folder) {
  int n = folder.length();
  if (path.length() < n || _wcsnicmp(path, folder, n) != 0) return false;
  // The prefix must end at a name's end: "C:\ab" starts with "C:\a" but has a b at index 4, so it
  // is outside, while "C:\a\b" is inside. A root such as "C:\" already ends in the separator.
  return path.length() == n || path[n] == L'\\' || folder.lastChar() == L'\\';
}

void CheckLength(JString const &path) {
  if (path.length() > MAX_COPY_PATH)
    throw TavikException(2, "Path is longer than %d characters:\n    \"%S\"", MAX_COPY_PATH, &path);
}

void AddSource(JString const &source, JString const &dest, JArray<CopyStep> &steps) {
  if (Attributes(source) == INVALID_FILE_ATTRIBUTES) {
    JString reason = GetWin32Error();
    throw TavikException(2, "Could not find \"%S\".\n%S", &source, &reason);
  }
  CheckLength(source);
  CheckLength(dest);
  CopyStep top;
  top.source = source;
  top.target = dest;
  top.isFolder = IsFolder(source);
  // A lone file has no source folder, so its bare name is what the leaveOut hook gets to test.
  if (!top.isFolder) top.relative = GetFilePart(source);
  steps.add(top);
  if (!top.isFolder) return;
  // Copying "C:\a" into the existing folder "C:\a" gives the target "C:\a\a" and is refused here.
  if (Inside(dest, source)) throw TavikException(2, "Cannot copy \"%S\" into itself.", &source);
  JArray<JFileInfo> found;
  FindFiles(source, L"*", found, FIND_RECURSE | FIND_SORT | FIND_REPORT_ERRORS);
  // For the source "C:\a" the cut is 5, so "C:\a\b\c.txt" gives "b\c.txt"; for "C:\", which has
  // its backslash already, it is 3.
  int cut = source.length() + (source.lastChar() == L'\\' ? 0 : 1);
  for (int i = 0; i < found.getCount(); ++i) {
    CopyStep step;
    step.source = found[i].path;
    step.relative = step.source(cut, step.source.length());
    step.target = Joined(dest, step.relative);
    step.isFolder = found[i].isDirectory();
    CheckLength(step.source);
    CheckLength(step.target);
    steps.add(step);
  }
}

void MakeFolder(JString const &path) {
  if (CreateDirectoryW(path, nullptr)) return;
  DWORD error = GetLastError();
  // A folder that is already there is accepted, so a copy merges into it; a file of that name ends
  // the copy.
  if (error == ERROR_ALREADY_EXISTS && IsFolder(path)) return;
  JString reason = GetWin32Error(error);
  throw TavikException(2, "Could not create directory \"%S\".\n%S", &path, &reason);
}

} // namespace

bool IsInUseError(unsigned long error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// The full form of a path, refused when it is too long to have one.
static JString FullPath(JString const &path) {
  CheckLength(path);
  JString full = WithoutTrailingSlash(GetFullPath(path));
  if (full.isNull()) throw TavikException(2, "Invalid path \"%S\".", &path);
  // Checked again because a short relative path can pass the limit once it is made full.
  CheckLength(full);
  return full;
}

JArray<CopyStep> PlanCopy(JArray<JString> const &sources, JString const &target) {
  JString dest = FullPath(target);
  // As the system's own folder copy does: into an existing folder, else a lone source becomes the target.
  bool into = IsFolder(dest) || sources.getCount() != 1;
  JArray<CopyStep> steps;
  // Several sources need a folder to go into, so a missing target gets a step of its own ahead of
  // theirs. If a file has that name, MakeFolder throws once the copy runs.
  if (into && !IsFolder(dest)) {
    CopyStep made;
    made.target = dest;
    made.isFolder = true;
    steps.add(made);
  }
  for (int i = 0; i < sources.getCount(); ++i) {
    JString source = FullPath(sources[i]);
    AddSource(source, into ? Joined(dest, GetFilePart(source)) : dest, steps);
  }
  return steps;
}

FolderCopyResult CopyFolders(JArray<JString> const &sources, JString const &target, FolderCopyHooks const &hooks) {
  JArray<CopyStep> steps = PlanCopy(sources, target);
  int count = 0;
  for (int i = 0; i < steps.getCount(); ++i)
    if (!steps[i].isFolder) ++count;
  FolderCopyResult result;
  int number = 0;
  for (int i = 0; i < steps.getCount(); ++i) {
    CopyStep const &step = steps[i];
    if (hooks.keepGoing && !hooks.keepGoing()) {
      result.outcome = FOLDER_COPY_ABORTED;
      return result;
    }
    if (step.isFolder) {
      MakeFolder(step.target);
      continue;
    }
    // Counted before the leaveOut test, because count includes the files left out; the numbers
    // therefore jump over them and the last file still reaches count.
    ++number;
    if (hooks.leaveOut && hooks.leaveOut(step.relative)) continue;
    if (hooks.copying) hooks.copying(step.source, number, count);
    if (hooks.existing && Attributes(step.target) != INVALID_FILE_ATTRIBUTES) {
      ExistingTarget answer = hooks.existing(step.target);
      if (answer == TARGET_ABORT) {
        result.outcome = FOLDER_COPY_ABORTED;
        return result;
      }
      if (answer == TARGET_SKIP) {
        result.skipped.add(step.source);
        continue;
      }
    }
    // FALSE lets CopyFileW overwrite, which is wanted both without an existing hook and after
    // TARGET_OVERWRITE.
    if (CopyFileW(step.source, step.target, FALSE)) {
      ++result.copied;
      continue;
    }
    DWORD error = GetLastError();
    if (IsInUseError(error)) {
      result.inUse.add(step.source);
      continue;
    }
    JString reason = GetWin32Error(error);
    throw TavikException(2, "Could not copy file:\n    \"%S\"\nto:\n    \"%S\"\n\n%S", &step.source, &step.target,
                         &reason);
  }
  return result;
}

} // namespace queladmin
