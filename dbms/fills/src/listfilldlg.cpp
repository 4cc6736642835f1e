// The opener of the list fill dialog. The dialog belongs to the list fill
// dialog's own issue, which replaces this body; until then the LIST button
// and the legend table's type cell of a list fill say so on the status line.
#include <dbms/listfill.h>
#include <dbms/dbase.h>
#include <tavik/jbutton.h>

bool ShowListFillDlg(DBase *db, ListFill *, JToggleButton *toggle) {
  if (toggle) toggle->setState(0);
  if (db) db->mprintf("That window is not available.");
  return false;
}
