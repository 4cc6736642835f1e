// GroupParamDlg: the modal dialog "Group Parameters", in which the group
// editor's working copy of one tube group gets its grid size, first row,
// placement, origin corner, pitch, tube size, material, numbering, section
// and landmark set.
#pragma once
#include <component/tubegroup.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class JComboBox;
class JEditPrompt;
class JToggleButton;

// The origin corners in list order ("Upper Left", "Upper Right", "Lower Left",
// "Lower Right") and the column and row directions they stand for.
int OriginIndex(int colDirection, int rowDirection); // "Lower Right" for any other pair
void OriginDirections(int index, int &colDirection, int &rowDirection);
// False, with the second angle made 180 - first - 1, when the two exceed 179 degrees.
bool CheckPitchAngles(double angle1, double &angle2);

struct GroupParamControls {
  JComboBox *origin = nullptr, *numbering = nullptr, *material = nullptr;
  JRangeBtn<int> *numRows = nullptr, *numCols = nullptr, *firstRow = nullptr, *landmarkSet = nullptr;
  JRangeBtn<short> *section = nullptr;
  JEditPrompt *angle = nullptr, *xOffset = nullptr, *yOffset = nullptr, *pitch = nullptr, *pitchAngle1 = nullptr,
              *pitchAngle2 = nullptr, *tubeId = nullptr, *tubeOd = nullptr;
};

class GroupParamDlg : public JDialog {
public:
  GroupParamDlg(JWindow *parent, TubeGroup *group);
  ~GroupParamDlg() override;
  void okHandler() override;
  void cancelHandler() override;
  GroupParamControls const &getControls() const { return c; }

private:
  void makeControls();
  void showGroup();

  TubeGroup *group;
  GroupParamControls c;
};

// Runs the dialog modally bound to the toggle; true when accepted.
bool ShowGroupParamDlg(JWindow *parent, TubeGroup *group, JToggleButton *toggle);
// Cancel of a dialog of the component builder: a changed dialog asks "Do you
// wish to save changes?"; Yes runs OK (which closes it), Cancel keeps it. True
// when the caller is to close it as cancelled (no change, or No).
bool AskBeforeCancel(JDialog *dialog, bool changed);
// The Cancel of the component builder's parameter dialogs: a changed dialog
// asks whether to save (Yes runs OK, Cancel keeps it); closing without OK says
// "Parameters unchanged.". True when the caller is to close the dialog as
// cancelled; false when it stays, or when OK has already closed it.
bool CancelParameters(JDialog *dialog);
