#include <basislib/historydlg.h>

namespace {
HistoryDialogHook dialogHook;
void *dialogContext;
} // namespace

void SetHistoryDialogHook(HistoryDialogHook hook, void *context) {
  dialogHook = hook;
  dialogContext = context;
}

void ShowHistory(DataSet *ds) {
  if (dialogHook) dialogHook(ds, dialogContext);
}
