// Small helpers the library's dialogs share: a text formatted with the
// toolkit's printf, and the data-set label of a dialog's title bar ("DSET 1"),
// which changes the data set only with Shift held.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jstring.h>

class JDialog;
class JWindow;
class MouseEvent;

BASISLIB_API JString FormatText(char const *fmt, ...);
// The label in the dialog's title bar, shown only on screens that show data sets.
BASISLIB_API JWindow *AddDataSetLabel(JDialog *dialog, bool asButton);
// The data set (0 to 3) a press on the label chooses: with Shift the next for
// the left button and the previous for the right, wrapping; without Shift the
// information box "Press Shifted to change DataSet." and -1.
BASISLIB_API int ShiftedDataSet(JWindow *owner, MouseEvent const &e, int current);
