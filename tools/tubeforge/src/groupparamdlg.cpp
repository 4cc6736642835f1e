/*
 * Lets the user edit one tube group's parameters in a modal dialog. The constructor builds the
 * controls, fills them from the group and then clears the modified marks, which the cancel path
 * later relies on. OK writes the fields straight into the caller's group, so that group must
 * outlive the dialog. Cancel asks first when something was changed, and a Yes there takes the OK
 * path instead.
 */
#include <tubeforge/groupparamdlg.h>
#include <basislib/lookuplists.h>
#include <tavik/jcombobox.h>
#include <tavik/jgrid.h>

namespace {
ERRCODE const TOO_MANY_DEGREES(4, 1002);

struct Corner {
  wchar_t const *name;
  int colDirection, rowDirection;
};
// The order here is the combo box's item order, so an item's index leads straight back to its
// directions; LOWER_RIGHT must stay the index of the last entry.
Corner const CORNERS[] = {{L"Upper Left", -1, -1}, {L"Upper Right", 1, -1}, {L"Lower Left", -1, 1},
                          {L"Lower Right", 1, 1}};
int const LOWER_RIGHT = 3;
wchar_t const *const NUMBERING[] = {L"Grid", L"Row (Count Spaces)", L"Row (Skip Spaces)"};

double Number(JEditPrompt *p) { return PromptTextToDouble(p->getText()); }
} // namespace

int OriginIndex(int colDirection, int rowDirection) {
  for (int i = 0; i < 4; ++i)
    if (CORNERS[i].colDirection == colDirection && CORNERS[i].rowDirection == rowDirection) return i;
  return LOWER_RIGHT;
}

void OriginDirections(int index, int &colDirection, int &rowDirection) {
  // An index outside the table, such as -1 for no selection, counts as the lower right corner.
  Corner const &c = CORNERS[index >= 0 && index < 4 ? index : LOWER_RIGHT];
  colDirection = c.colDirection;
  rowDirection = c.rowDirection;
}

bool CheckPitchAngles(double angle1, double &angle2) {
  if (angle1 + angle2 <= 179) return true;
  // The third angle keeps one degree: 90 and 95 make 185, so the second becomes 89. A sum of
  // exactly 179 passes unchanged.
  angle2 = 180 - angle1 - 1;
  return false;
}

// True means the caller may go on cancelling. Yes gives false because okHandler has already dealt
// with the dialog, and a cancel after it must not follow; No falls through to true.
bool AskBeforeCancel(JDialog *dialog, bool changed) {
  if (!changed) return true;
  switch (QuestionBox(dialog, MB_YESNOCANCEL, "Do you wish to save changes?")) {
  case IDYES: dialog->okHandler(); return false; // OK has closed it, or kept it for a reason it gave
  case IDCANCEL: return false;
  }
  return true;
}

bool CancelParameters(JDialog *dialog) {
  if (!AskBeforeCancel(dialog, dialog->isAnyModified())) return false;
  if (App) App->mprintf("Parameters unchanged.");
  return true;
}

bool ShowGroupParamDlg(JWindow *parent, TubeGroup *group, JToggleButton *toggle) {
  return ShowModal(new GroupParamDlg(parent, group), toggle);
}

GroupParamDlg::GroupParamDlg(JWindow *parent, TubeGroup *g)
    : JDialog(parent, L"Group Parameters", DIALOG_BUTTON_BAR), group(g) {
  init(nullptr, &empty_arg_list);
  makeControls();
  showGroup();
  configureAll(false);
  // Comes last, so that marks left by filling the controls do not make Cancel ask about changes
  // the user never made.
  clearAllModified();
}

GroupParamDlg::~GroupParamDlg() {}

void GroupParamDlg::makeControls() {
  c.origin = MakeComboBox(titleBar(), &empty_arg_list, JString(L"Origin:"), 12);
  for (int i = 0; i < 4; ++i) c.origin->addString(i, CORNERS[i].name);
  addButton(c.origin, SIDE_LEFT);
  c.numbering = MakeComboBox(titleBar(), &empty_arg_list, JString(L"Numbering:"), 18);
  // The item index is stored as num_mode itself, so the order must match the modes GenerateTubes
  // tests: 1 counts spaces, 2 skips them.
  for (int i = 0; i < 3; ++i) c.numbering->addString(i, NUMBERING[i]);
  addButton(c.numbering, SIDE_LEFT);

  JArgList boxArgs;
  boxArgs.add(WA_NUM_GRID_ROW, 3);
  JWindow *box = MakeRowCol(clientForm, &boxArgs);
  clientForm->attachForm(box, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  c.numRows = MakeRangeBtn<int>(box, &empty_arg_list, "Num Row", 7, 3, 1, 1, 500, 1, "%d");
  c.numCols = MakeRangeBtn<int>(box, &empty_arg_list, "Num Col", 7, 3, 1, 1, 500, 1, "%d");
  c.firstRow = MakeRangeBtn<int>(box, &empty_arg_list, "First Row", 7, 3, 0, 0, 999, 1, "%d");
  auto text = [box](wchar_t const *label, int width) {
    return MakeEditPrompt(box, &empty_arg_list, JString(label), 10, width);
  };
  c.angle = text(L"Group Angle", 7);
  c.xOffset = text(L"X Offset", 7);
  c.yOffset = text(L"Y Offset", 7);
  c.pitch = text(L"Tube Pitch", 5);
  c.pitchAngle1 = text(L"Pitch Angle1", 5);
  c.pitchAngle2 = text(L"Pitch Angle2", 5);
  c.tubeId = text(L"Tube ID", 12);
  c.tubeOd = text(L"Tube OD", 12);
  c.material = MakeComboBox(box, &empty_arg_list, JString(L"Material"), 10, 12);
  MatLst.setPrimaryList(c.material);
  c.section = MakeRangeBtn<short>(box, &empty_arg_list, "Sec", 10, 3, 0, 0, 999, 1, "%D");
  c.landmarkSet = MakeRangeBtn<int>(box, &empty_arg_list, "Land Set", 10, 3, 0, 0, 100, 1, "%d");
}

void GroupParamDlg::showGroup() {
  TubeGroup const &g = *group;
  c.origin->setCurItem(LOWER_RIGHT);
  c.numbering->setCurItem(g.num_mode);
  c.origin->setCurItem(OriginIndex(g.xorient, g.yorient));
  c.numRows->setValue(g.num_rows);
  c.numCols->setValue(g.num_cols);
  c.firstRow->setValue(g.first_row);
  // OK reads these texts back, so saving rounds to the digits shown even in untouched fields: a
  // pitch of 1.28125 becomes 1.281.
  c.angle->wprintf("%.1f", static_cast<double>(g.angle));
  c.xOffset->wprintf("%.3f", static_cast<double>(g.offset.x));
  c.yOffset->wprintf("%.3f", static_cast<double>(g.offset.y));
  c.pitch->wprintf("%.3f", g.pitch);
  c.pitchAngle1->wprintf("%.1f", g.pitch_angle1);
  c.pitchAngle2->wprintf("%.1f", g.pitch_angle2);
  c.tubeId->wprintf("%.3f", g.tube_id);
  c.tubeOd->wprintf("%.3f", g.tube_od);
  c.material->setText(g.material);
  c.section->setValue(g.sec);
  c.landmarkSet->setValue(g.landmark_set);
}

void GroupParamDlg::okHandler() {
  TubeGroup &g = *group;
  // Without a selected item the group keeps its old numbering mode.
  if (c.numbering->getCurItem() >= 0) g.num_mode = c.numbering->getCurItem();
  OriginDirections(c.origin->getCurItem(), g.xorient, g.yorient);
  g.sec = c.section->getValue();
  g.landmark_set = c.landmarkSet->getValue();
  g.angle = static_cast<float>(Number(c.angle));
  g.offset.x = static_cast<float>(Number(c.xOffset));
  g.offset.y = static_cast<float>(Number(c.yOffset));
  g.num_rows = c.numRows->getValue();
  g.num_cols = c.numCols->getValue();
  g.first_row = c.firstRow->getValue();
  g.pitch = Number(c.pitch);
  g.pitch_angle1 = Number(c.pitchAngle1);
  g.pitch_angle2 = Number(c.pitchAngle2);
  // The check corrects pitch_angle2 in the group through its reference; the field is then brought
  // into line, and OK goes on with the corrected value.
  if (!CheckPitchAngles(g.pitch_angle1, g.pitch_angle2)) {
    ErrorBox(this, TOO_MANY_DEGREES, "Triangles can only have 180 degrees.");
    c.pitchAngle2->wprintf("%.1f", g.pitch_angle2);
  }
  g.tube_id = Number(c.tubeId);
  g.tube_od = Number(c.tubeOd);
  g.material = c.material->getText();
  JDialog::okHandler();
}

void GroupParamDlg::cancelHandler() {
  if (CancelParameters(this)) JDialog::cancelHandler();
}
