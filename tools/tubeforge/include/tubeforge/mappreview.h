// MapPreviewDlg: the print preview of the component builder's map. The page
// shows the map inside quarter-inch margins, as the printer will print it; a
// click on PRINT prints it for real.
#pragma once
#include <tavik/jprintpreview.h>

class TubeForge;

class MapPreviewDlg : public JPrintPreviewDlg {
public:
  explicit MapPreviewDlg(TubeForge *main);
  ~MapPreviewDlg() override;
  void drawPage(JMemDC *page) override;
  void printHandler() override;

private:
  TubeForge *main;
};
