// The history dialog of a data set's tube, which the history check opens when
// a file just read has history. A hook set here takes the dialog's place
// (tests, programs that show history elsewhere).
#pragma once
#include <basislib/basislib.h>

class DataSet;

typedef void (*HistoryDialogHook)(DataSet *ds, void *context);
BASISLIB_API void SetHistoryDialogHook(HistoryDialogHook hook, void *context);
BASISLIB_API void ShowHistory(DataSet *ds);
