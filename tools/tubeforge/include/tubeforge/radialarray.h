// The radial array: copies of one tube group turned about a centre point, and
// the dialog "Radial Array" that asks for the centre (typed, or picked on the
// map while it stays open), the total angle and the number of copies.
#pragma once
#include <component/steamgen.h>
#include <tavik/jdialog.h>

class JEditPrompt;
class TubeForge;

// Adds count - 1 copies of group g, each turned a further angle / (count - 1)
// degrees counter-clockwise about (cx, cy), with its rows numbered on after the
// previous copy's; the tubes end in section, row, column order.
void RadialArray(SteamGen &sg, int g, double cx, double cy, double angle, int count);
// The largest count whose copies the component file can hold (at most 1000
// groups in all, row numbers within 16 bits); below 2 when none fits.
int RadialArrayMaxCount(SteamGen const &sg, int g);
// Group g exists and has tubes.
bool CanReplicate(SteamGen const &sg, int g);

class RadialArrayDlg : public JDialog {
public:
  RadialArrayDlg(TubeForge *main, int group);
  ~RadialArrayDlg() override;
  void okHandler() override;
  void cancelHandler() override;
  // Any press, release or drag on the map puts its model coordinates into X and Y.
  void mapMouseHandler(JWindow *w, MouseEvent *e);

  JEditPrompt *getX() const { return x; }
  JEditPrompt *getY() const { return y; }
  JEditPrompt *getAngle() const { return angle; }
  JEditPrompt *getCount() const { return count; }

private:
  bool replicate();

  TubeForge *main;
  int group;
  JEditPrompt *x, *y, *angle, *count;
  EventHandler *mapHandler;
};

// "No group to replicate." (04-1009) in the message area for a group that does
// not exist or has no tubes; otherwise the dialog, shown without a modal loop
// so that the map stays usable, deleted when it closes.
void ShowRadialArrayDlg(TubeForge *main, int group);
