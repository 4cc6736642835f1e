/*
 * Lets a dialog's Cancel save through its own OK handler, discard, or stay open.
 */
#include <dbms/savechanges.h>
#include <tavik/jexception.h>

bool ConfirmCancel(JDialog &dialog, bool modified) {
  if (!modified) return true;
  int answer = QuestionBox(&dialog, MB_YESNOCANCEL, "Do you wish to save changes?");
  // The OK handler does the closing, so Yes returns false and Cancel stops.
  if (answer == IDYES) dialog.okHandler();
  return answer != IDYES && answer != IDCANCEL;
}
