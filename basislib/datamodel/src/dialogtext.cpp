/*
 * Formats text for dialogs and handles their data set label. The label is hidden where the layout
 * does not show data sets, and a shifted click on it yields the following or preceding set.
 */
#include <basislib/dataset.h>
#include <basislib/dialogtext.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <tavik/japp.h>
#include <tavik/jdialog.h>
#include <tavik/jexception.h>

JString FormatText(char const *fmt, ...) {
  JString s;
  va_list args;
  va_start(args, fmt);
  s._vsprint(fmt, args);
  va_end(args);
  return s;
}

JWindow *AddDataSetLabel(JDialog *dialog, bool asButton) {
  JArgList fixed;
  fixed.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  JWindow *label = asButton ? dialog->addPushButton(&fixed, L"DSET 1", SIDE_LEFT) : dialog->addLabel(&fixed, L"DSET 1", SIDE_LEFT);
  Layout *layout = Lay;
  if (label && (!layout || !layout->showDataSet())) label->show(false);
  return label;
}

int ShiftedDataSet(JWindow *owner, MouseEvent const &e, int current) {
  if (!e.isShifted()) {
    InfoBox(owner, "Press Shifted to change DataSet.");
    return -1;
  }
  // Stepping back adds NUM_DSET - 1, which keeps the remainder from going negative: with four
  // sets, 0 becomes 3.
  int step = (e.kind & Event::MOUSE_RIGHT) ? NUM_DSET - 1 : 1;
  return (current + step) % NUM_DSET;
}
