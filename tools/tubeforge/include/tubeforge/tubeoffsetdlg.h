// TubeOffsetDlg: the modal dialog "Offset" that edits the x and y offset of
// one cell of the group editor's grid.
#pragma once
#include <tavik/jdialog.h>

class JEditPrompt;

class TubeOffsetDlg : public JDialog {
public:
  // offsets: x, then y; written only by OK.
  TubeOffsetDlg(JWindow *parent, float *offsets);
  ~TubeOffsetDlg() override;
  void okHandler() override;
  JEditPrompt *getXField() const { return xField; }
  JEditPrompt *getYField() const { return yField; }

private:
  float *offsets;
  JEditPrompt *xField;
  JEditPrompt *yField;
};

// Shows the dialog modally; true when accepted. A text that is no number is stored as 0.
bool ShowTubeOffsetDlg(JWindow *parent, float *offsets);
