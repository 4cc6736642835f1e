// A small automatic-analysis library for the standard layout's tests: its
// panel is a label that counts the screenings asked of it; it writes a line
// to the log when a panel goes and when the library unloads.
#include <basislib/autoanalysispanel.h>
#include <tavik/jarglist.h>
#include <tavik/jdebug.h>
#include <tavik/jlabel.h>

namespace {

class CountingPanel : public AutoAnalysisPanel {
public:
  explicit CountingPanel(ReportEditor *editor) : AutoAnalysisPanel(editor) {}
  ~CountingPanel() override { Printf("Test auto panel destroyed\n"); }
  void build(JWindow *parent) {
    JArgList args;
    args.add(WA_BORDERWIDTH, 1);
    JForm::init(parent, &args);
    label = MakeLabel(this, &empty_arg_list, L"AUTO 0", 10);
    attachForm(label, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  }
  void screenData() override { label->wprintf("AUTO %d", ++screened); }

private:
  JLabel *label = nullptr;
  int screened = 0;
};

struct UnloadMark {
  ~UnloadMark() { Printf("Test auto library unloaded\n"); }
} unload_mark;

} // namespace

extern "C" __declspec(dllexport) JWindow *MakeAutoPanel(JWindow *parent, ReportEditor *editor, JArgList *) {
  auto *panel = new CountingPanel(editor);
  panel->build(parent);
  return panel;
}
