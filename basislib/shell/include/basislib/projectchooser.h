// The suite's project chooser: a modal window of plain system controls with
// a folder list from the drive root down to the current folder and its
// subfolders (folders that hold a project show the project file's icon), a
// drive selector and a project-name field. It opens projects and names the
// targets of new, copied and replicated projects.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jstring.h>

class JWindow;

// Mode flags: SAVE names a target folder; with it NEW_PROJECT or COPY_PROJECT,
// neither meaning a replication.
enum ProjectChooserFlags { CHOOSE_SAVE = 1, CHOOSE_COPY = 2, CHOOSE_NEW = 4 };

class BASISLIB_API ProjDlg {
public:
  wchar_t projName[MAX_PATH];
  wchar_t initialDir[MAX_PATH];

  ProjDlg();
  // Split into folder and name.
  void setInitialPath(wchar_t const *path);
  // Macros replaced, a trailing backslash removed.
  void setInitialDir(wchar_t const *dir);
  void setInitialProjectName(wchar_t const *name);
  // The chosen path, or empty when cancelled.
  JString getOpenProjectName(JWindow *parent, int flags);
  JString getSaveProjectName(JWindow *parent, int flags);

private:
  JString _getName(JWindow *parent, int flags);
};

BASISLIB_API JString GetProjectName(JWindow *parent, ProjDlg &request, int flags);
BASISLIB_API JString GetOpenProjDir(JWindow *parent);
BASISLIB_API JString GetSaveAsProjDir(JWindow *parent, int flags);
// The window title for the mode flags.
BASISLIB_API JString ProjectChooserTitle(int flags);
// The path the chooser composes: the folder, then "\" and the name (blanks
// stripped) when there is one.
BASISLIB_API JString ComposeProjectPath(JString const &folder, JString const &name);
// The rows of the folder list for a folder: its levels from the drive root
// down, then its subfolders; levels receives the number of level rows.
BASISLIB_API JArray<JString> FolderListRows(JString const &folder, JArray<JString> const &subfolders, int &levels);
// The full path of row i of the list.
BASISLIB_API JString FolderRowPath(JArray<JString> const &rows, int levels, int row);
