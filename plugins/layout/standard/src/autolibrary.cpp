#include <standard/autolibrary.h>
#include <standard/standardlayout.h>
#include <basislib/autoanalysispanel.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jevent.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <string>
#include <vector>

namespace autolib {

namespace {

ERRCODE const NO_ENTRY_POINT(2, 1197);
ERRCODE const REFUSED_LIBRARY(2, 1000);

// A reference to a library held for one panel. It is given back only at a
// later build, when the panel's destruction has long ended: the panel's own
// code lives in that library.
struct PanelHold {
  HMODULE module;
  AutoAnalysisPanel *panel;
  bool gone;
};
std::vector<PanelHold> holds;

class HoldWatcher {
public:
  void panelGone(JWindow *w, DestroyEvent *) {
    for (PanelHold &h : holds)
      if (h.panel == w) h.gone = true;
  }
} watcher;

void ReleaseGoneHolds() {
  for (size_t i = holds.size(); i-- > 0;)
    if (holds[i].gone) {
      FreeLibrary(holds[i].module);
      holds.erase(holds.begin() + static_cast<long>(i));
    }
}

void HoldFor(AutoAnalysisPanel *panel, FARPROC entry) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(entry), &module))
    return; // the layout's own handle keeps it loaded then
  holds.push_back({module, panel, false});
  panel->addEventHandler(new DestroyEventHandler<HoldWatcher>(&watcher, &HoldWatcher::panelGone));
}

} // namespace

bool IsPlainFileName(JString const &name) {
  if (name.isNull()) return false;
  std::wstring text(static_cast<wchar_t const *>(name), name.length());
  if (text == L"." || text == L"..") return false;
  for (wchar_t ch : text)
    if (ch == L'\\' || ch == L'/' || ch == L':' || ch < 32 || ch == L'*' || ch == L'?' || ch == L'"' ||
        ch == L'<' || ch == L'>' || ch == L'|')
      return false;
  return true;
}

bool IsLibraryOfFolder(JString const &name) {
  if (!IsPlainFileName(name)) return false;
  JString path = ReplaceMacros(AUTO_DIR);
  path.append("\\%S", &name);
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

AutoAnalysisPanel *MakePanel(JLibrary &handle, JString const &name, JWindow *parent, ReportEditor *editor) {
  ReleaseGoneHolds();
  if (name.isNull()) return nullptr;
  if (!IsLibraryOfFolder(name)) {
    MessageAreaError(REFUSED_LIBRARY, "Automatic-analysis library \"%S\" refused: not a library of lib\\auto.",
                     &name);
    return nullptr;
  }
  // The fresh load comes first, so the library stays loaded while the
  // handle lets go of the one it held.
  JLibrary fresh;
  if (!fresh.loadLibraryF("%U\\%S", AUTO_DIR, &name)) return nullptr;
  handle.freeLibrary();
  handle = fresh;
  FARPROC entry = handle.getProcAddress(MAKE_AUTO_PANEL);
  if (!entry) {
    ErrorBox(parent, NO_ENTRY_POINT, "Entry point 'MakeAutoPanel' not found.");
    return nullptr;
  }
  auto make = reinterpret_cast<MakeAutoPanelFn>(entry);
  JWindow *made = make(parent, editor, &empty_arg_list);
  auto *panel = dynamic_cast<AutoAnalysisPanel *>(made);
  if (!panel) {
    delete made; // a window of another kind has no place beside the editor
    return nullptr;
  }
  HoldFor(panel, entry);
  return panel;
}

} // namespace autolib
