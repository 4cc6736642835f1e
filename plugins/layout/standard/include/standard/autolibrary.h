// The automatic-analysis library a standard screen names in its settings:
// only a plain file name of a library in "[TOLVARAN_DIR]\lib\auto" is loaded,
// and its "MakeAutoPanel" makes the panel beside the report editor.
#pragma once
#include <tavik/jlibrary.h>
#include <tavik/jstring.h>

class AutoAnalysisPanel;
class JWindow;
class ReportEditor;

namespace autolib {

wchar_t const AUTO_DIR[] = L"[TOLVARAN_DIR]\\lib\\auto";

// A file name without folder, drive or stream, and not "." or "..".
bool IsPlainFileName(JString const &name);
// The plain name of a file that exists in the folder (macros replaced).
bool IsLibraryOfFolder(JString const &name);

// Loads the library through the handle and makes its panel under the parent;
// null when there is none. A refused name puts one warning line in the
// message area; a library without the entry point shows error (2-1197). The
// library a panel came from stays loaded at least until that panel is gone.
AutoAnalysisPanel *MakePanel(JLibrary &handle, JString const &name, JWindow *parent, ReportEditor *editor);

} // namespace autolib
