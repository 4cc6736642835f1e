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

void ShowSavePlanDlg(DBase *db, JToggleButton *toggle) { NotAvailable(db, toggle); }
void ShowSQLDlg(DBase *db, JToggleButton *toggle) { NotAvailable(db, toggle); }
void ShowReportImportDlg(DBase *db) { NotAvailable(db, nullptr); }
void ShowReportConvDlg(DBase *db) { NotAvailable(db, nullptr); }
void ShowTubeDlg(JWindow *, DBase *db, short, short, short) { NotAvailable(db, nullptr); }
