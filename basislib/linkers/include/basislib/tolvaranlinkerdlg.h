// The native linker's viewer: a read-only dialog of one raw data file's
// header (or of a cal summary, or of an operator message) with its channel
// table and its text, printed as a picture of the dialog with a channel
// listing below it. The texts it shows and prints are made by plain functions.
#pragma once
#include <basislib/summary.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class DataLinker;
class JEditControl;
class JPromptLab;
class JTableWin;
class SteamGen;
class TableWinCellEvent;

// The values the viewer shows, one field each.
enum ViewerField {
  VF_OWNER, VF_SITE_CODE, VF_UNIT, VF_COMP, VF_MODEL, VF_OUTAGE, VF_DATE,
  VF_CAL_NUM, VF_DISK, VF_LEG, VF_MATERIAL, VF_ID, VF_OD,
  VF_OPER_ID1, VF_OPER_LEVEL1, VF_OPER_ID2, VF_OPER_LEVEL2,
  VF_STD_TYPE1, VF_STD_SN1, VF_STD_TYPE2, VF_STD_SN2, VF_STD_TYPE3, VF_STD_SN3,
  VF_PROBE_MODEL, VF_PROBE_VENDOR, VF_EXT_TYPE, VF_EXT_VENDOR, VF_HEAD_SIZE, VF_HEAD_SN,
  VF_SHAFT_LENGTH, VF_SHAFT_SN, VF_EXT_LENGTH, VF_REF_HEAD_SN, VF_SLIP_SN, VF_REF_SHAFT_SN,
  VF_CONFIG, VF_RATE, VF_NUM_CHAN, VF_OFFSET, VF_SPEED, VF_RPM, VF_DIR,
  VF_SOURCE, VF_SAMPLES, VF_PROCEDURE, VF_SOFTWARE,
  VF_TESTER, VF_TESTER_SN, VF_PUSHER, VF_PUSHER_SN, VF_FIXTURE, VF_FIXTURE_SN,
  VF_NUM_FIELD
};

// The text of one field from a header (with its channel counts computed) and the component model.
BASISLIB_API JString GetViewerField(TolvaranHeader const &h, SteamGen const &model, int field);

// The channel table's columns and the text of a cell of the header's channel record `row`.
enum ViewerColumn { VC_CHAN, VC_FREQ, VC_SPAN, VC_ROT, VC_COIL, VC_CTX, VC_NUM_COL };
BASISLIB_API JString GetViewerChanCell(TolvaranHeader const &h, int row, int col);

// The printed channel listing: its title and the line of channel record i.
BASISLIB_API JString ViewerListingTitle();
BASISLIB_API JString ViewerListingLine(TolvaranHeader const &h, int i);

// Where the printed listing puts its titles (chan -1) and lines: from (left,
// top) down, a new column one title width and one spacing to the right, with
// its title again, when the next line would pass the bottom.
struct BASISLIB_API ViewerListingPlace {
  int x, y, chan;
  bool operator==(ViewerListingPlace const &o) const { return x == o.x && y == o.y && chan == o.chan; }
};
BASISLIB_API JArray<ViewerListingPlace> PlaceViewerListing(int count, int left, int top, int bottom, int lineHeight,
                                                           int titleWidth, int spacing);

// A form printed as a picture on one page within the system options' margins
// (the table scrolled to its top, the focus away while the picture is taken)
// and, for more than 10 channels, the listing of the header's first `channels`
// records under it, headed by `listingTitle`. A printer that does not open
// shows `openError` with "Could not open printer.".
BASISLIB_API void PrintFormPage(JPrintDC &p, JForm *form, JTableWin *table, TolvaranHeader const &h, int channels,
                                JString const &listingTitle, ERRCODE openError);

class BASISLIB_API TolvaranLinkerDlg : public JDialog {
public:
  enum { CMD_OPEN = 0, CMD_PRINT = 1 };

  TolvaranLinkerDlg(JWindow *parent, DataLinker *linker, JString const &dir, JString const &file);
  ~TolvaranLinkerDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;

  // A ".DAT" header, a ".SUM" summary or a ".MSG" message.
  void loadFile(JString const &file);
  void print();

  JString const &getFileName() const { return file_name; }
  TolvaranHeader const &getHeader() const { return header; }
  Summary const &getSummary() const { return summary; }
  JPromptLab *getField(int field) const { return fields[field]; }
  JTableWin *getTable() const { return table; }
  JEditControl *getTextBox() const { return text_box; }
  JFileDlg &getChooser() { return chooser; }
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

private:
  void makeControls();
  void showHeader();

  DataLinker *linker;
  JFileDlg chooser;
  JString file_name;
  Summary summary;
  TolvaranHeader header;
  JPromptLab *fields[VF_NUM_FIELD];
  JTableWin *table;
  JEditControl *text_box;
  JWindow *columns;
};
