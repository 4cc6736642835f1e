/*
 * Edits a pair of floats in place: the constructor shows both values in edit fields, and okHandler
 * parses the fields back into the caller's array, which must hold two floats and outlive the
 * dialog.
 */
#include <tubeforge/tubeoffsetdlg.h>
#include <tavik/jgrid.h>
#include <tavik/jprompt.h>

bool ShowTubeOffsetDlg(JWindow *parent, float *offsets) { return ShowModal(new TubeOffsetDlg(parent, offsets)); }

TubeOffsetDlg::TubeOffsetDlg(JWindow *parent, float *values)
    : JDialog(parent, L"Offset", 0), offsets(values), xField(nullptr), yField(nullptr) {
  init(nullptr, &empty_arg_list);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeGrid(clientForm, &gridArgs);
  clientForm->attachForm(grid, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  xField = MakeEditPrompt(grid, &empty_arg_list, JString(L"X Offset"), 8);
  yField = MakeEditPrompt(grid, &empty_arg_list, JString(L"Y Offset"), 8);
  xField->wprintf("%g", static_cast<double>(offsets[0]));
  yField->wprintf("%g", static_cast<double>(offsets[1]));
  configureAll(false);
  xField->setFocus();
}

TubeOffsetDlg::~TubeOffsetDlg() {}

void TubeOffsetDlg::okHandler() {
  // The array is written here and nowhere else in the dialog, so values typed without OK are
  // dropped.
  offsets[0] = static_cast<float>(PromptTextToDouble(xField->getText()));
  offsets[1] = static_cast<float>(PromptTextToDouble(yField->getText()));
  JDialog::okHandler();
}
