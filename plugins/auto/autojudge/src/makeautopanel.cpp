// The plug-in's one export, looked up by name by the standard layout.
#include <autojudge/autopanel.h>

extern "C" __declspec(dllexport) JWindow *MakeAutoPanel(JWindow *parent, ReportEditor *editor, JArgList *list) {
  return MakeAutoPanelIn(parent, editor, list);
}
