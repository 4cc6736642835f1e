/*
 * Previews the printed component map: the main window draws the page, scaled to the preview, and
 * also does the printing.
 */
#include <tubeforge/mappreview.h>
#include <tavik/jdevcontext.h>
#include <tubeforge/tubeforge.h>

MapPreviewDlg::MapPreviewDlg(TubeForge *mainWindow)
    : JPrintPreviewDlg(mainWindow, JString(L"Component Print Preview"), &mainWindow->getPrinter()),
      main(mainWindow) {}

MapPreviewDlg::~MapPreviewDlg() {}

void MapPreviewDlg::drawPage(JMemDC *page) { main->drawMap(*page, scaleRect(main->pageRect())); }

void MapPreviewDlg::printHandler() { main->printMap(); }
