// The tools of the map side that are not built yet: each says so on the
// status line and leaves everything as it was.
#include <dbms/maptools.h>
#include <dbms/dbase.h>
#include <tavik/jbutton.h>

namespace {
void NotAvailable(DBase *db, JToggleButton *toggle) {
  if (toggle) toggle->setState(0);
  if (db) db->mprintf("That window is not available.");
}
} // namespace

void ShowReportConvDlg(DBase *db) { NotAvailable(db, nullptr); }
