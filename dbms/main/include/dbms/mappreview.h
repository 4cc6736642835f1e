// The map print preview: the toolkit's preview with the main window's map
// page as its page, so that preview and printout are one drawing at two
// scales; its PRINT runs the main window's Print.
#pragma once
#include <tavik/jprintpreview.h>

class DBase;

class MapPreviewDlg : public JPrintPreviewDlg {
public:
  MapPreviewDlg(DBase *db, JString const &title, JPrintDC *printer);
  ~MapPreviewDlg() override;
  void drawPage(JMemDC *page) override;
  void printHandler() override;

private:
  DBase *db;
};

// Shows a new preview modally; true when it closed through OK or PRINT.
bool ShowMapPreview(DBase *db, JString const &title, JPrintDC *printer);
