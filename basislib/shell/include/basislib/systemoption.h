// SystemOption: the user's settings shared by every program of the suite, kept
// in the registry: the recently opened projects, most recent first, which each
// program shows as its "Recent Projects" submenu. The global SysOpt reads them
// while the library loads, before Proj, which opens the most recent project
// when the command line names none.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jstring.h>

class JWindow;

class BASISLIB_API SystemOption {
public:
  // The registry value under the key (HKEY_CURRENT_USER) that holds the list.
  static wchar_t const RECENT_PROJ_VALUE[];
  enum { MAX_RECENT_PROJ = 10 };

  // With loadNow the list is read from the registry at once. The key is
  // TOLVARAN_SUBKEY unless another is given.
  explicit SystemOption(bool loadNow, JString const &subkey = JString(TOLVARAN_SUBKEY));

  bool loadSystemOption();
  bool storeSystemOption();

  int numRecentProject() const { return recentProj.getCount(); }
  // Empty outside the list.
  JString getRecentProject(int index) const;
  // The folder was opened: it moves or goes to the front (never a folder of
  // the installation), then the menu is rebuilt and the list stored.
  void updateRecentProjectList(JWindow *mainWin, JString const &folder, int firstId);
  void clearRecentProjectList(JWindow *mainWin, int firstId);
  // Puts the list into the "Recent Projects" submenu of the window's menu bar:
  // entry i carries the command firstId + i, the empty list "<None>" (firstId - 1).
  void updateRecentProjectMenu(JWindow *mainWin, int firstId);

private:
  JArray<JString> recentProj;
  JString subkey;
};

extern BASISLIB_API SystemOption SysOpt;
