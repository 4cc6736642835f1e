/*
 * Shows the map page in a print preview by scaling the printer's rectangle to the preview page and
 * drawing with the same routine that printing uses.
 */
#include <dbms/mappreview.h>
#include <dbms/dbase.h>

MapPreviewDlg::MapPreviewDlg(DBase *db, JString const &title, JPrintDC *printer)
    : JPrintPreviewDlg(db, title, printer), db(db) {}

MapPreviewDlg::~MapPreviewDlg() { db = nullptr; }

void MapPreviewDlg::drawPage(JMemDC *page) {
  DCRect rect;
  db->getPrintRect(rect);
  db->drawPage(*page, scaleRect(rect));
}

void MapPreviewDlg::printHandler() { db->print(); }

bool ShowMapPreview(DBase *db, JString const &title, JPrintDC *printer) {
  return ShowModal(new MapPreviewDlg(db, title, printer));
}
