// ReportEditor: the text-grid editor of a report. Every entry is one line of
// the standard schema; the analyst moves through the lines, selects, types over
// them (each keystroke parses the whole line back into the entry), cuts and
// pastes lines through the process-wide cut buffer, changes fields over many
// lines, recalls an entry's signal in its data set, prints and exports.
#pragma once
#include <basislib/dataset.h>
#include <basislib/report.h>
#include <basislib/reportschema.h>
#include <tavik/jform.h>
#include <algorithm>

class JComboBox;
class JLabel;
class JPrintDC;
class JRowPack;
class JScrollBar;
class JTablePrintArg;
class ComboBoxEvent;
class ScrollBarEvent;
class ReportDlg;
class ReportMacro;

// Window attributes of the editor, handed out while the library loads.
extern BASISLIB_API int WA_USE_EDIT_CONTROLS; // bool: the position label and the macro row
extern BASISLIB_API int WA_READ_ONLY;         // bool
extern BASISLIB_API int WA_PARENT_DLG;        // JWindow*: the report window holding the editor
extern BASISLIB_API int WA_IMPORT_MODE;       // bool: a double click on a line number flips field and text line

// Raised on the editor's own handlers when the pair (first shown row, cursor row) changes.
class BASISLIB_API ReportEditorEvent : public Event {
public:
  int curRow, curCol, row, firstRow, firstCol;
  ReportEditorEvent(JWindow *w, int curRow, int curCol, int firstRow, int firstCol)
      : Event(0, w), curRow(curRow), curCol(curCol), row(curRow), firstRow(firstRow), firstCol(firstCol) {}
};

template <class T> class ReportEditorHandler : public MemberEventHandler<T, ReportEditorEvent> {
public:
  using MemberEventHandler<T, ReportEditorEvent>::MemberEventHandler;
};

// Lines a global change or update works on.
enum ReportLinesKind { LINES_ALL = 0, LINES_SELECTED = 1, LINES_FROM_HERE_DOWN = 2, LINES_FROM_HERE_UP = 3 };

// Fields a global update copies from its source entry.
enum ReportUpdateBits {
  UPDATE_SITE = 0x001,
  UPDATE_LEG = 0x002,
  UPDATE_OUTAGE = 0x004,
  UPDATE_ANALYST = 0x008,
  UPDATE_OPERATOR = 0x010,
  UPDATE_PROBE = 0x020,
  UPDATE_CAL = 0x040,
  UPDATE_OPERTYPE = 0x080,
  UPDATE_SEC = 0x100
};

// "Site, Cal": the names of the set bits in table order.
BASISLIB_API JString UpdateFieldNames(int bits);
// Copies the fields the bits select from source into entry.
BASISLIB_API void CopyUpdateFields(ReportEntry &entry, ReportEntry const &source, int bits);

// The rows of a printed report page.
struct ReportPrintPage {
  int firstRow;
  int numRows;
  bool first, last;
};
// Pages of a printed report: room is the page height less the fixed parts;
// the first page also gives up the title and header, the last the footer.
// No pages when room is below 1 or a page holds no line.
BASISLIB_API JArray<ReportPrintPage> PaginateReport(int numEntry, int lineHeight, int room, int titleHeight,
                                                   int headerHeight, int footerHeight);

class BASISLIB_API ReportEditor : public JForm, public DataSetHandler, public ReportHandler {
public:
  static wchar_t const LINE_TITLE[]; // "LINE "
  static int LINE_COL_WIDTH;         // its length
  static HFONT hfont;                // shared by every editor; never released
  static JArray<ReportEntry> cut_buff;

  ReportEditor(Report *report, int dset, int numDispField);
  ~ReportEditor() override;
  void setFocus() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void menuHandler(unsigned id, unsigned code) override;
  void dataSetMessageHandler(DataSetMsg *msg) override;
  void reportMessageHandler(ReportMsg *msg) override;

  void init(JWindow *parent, JArgList *list);
  static void setSchema(ReportSchema &schema) { SetStandardSchema(schema); }

  // Layout and drawing.
  void setHorizBarAttach();
  void setFormat();
  void draw();
  void drawGrid();
  void drawLineNumbers();
  void drawTitles();

  // Scrolling, cursor and selection.
  void setFirstRow(int row);
  void setFirstCol(int col);
  void assureRowVisible(int row);
  void assureCellVisible(int row, int col);
  void setVertBarLimits();
  void setCurRow(int row, bool draw, bool makeVisible);
  void selectRows(int direction);
  void clearSelection();
  bool hasRowsSelected() const { return selRow1 >= 0 && selRow2 >= 0; }
  int getSelectRow1() const { return std::min(selRow1, selRow2); }
  int getSelectRow2() const { return std::max(selRow1, selRow2); }
  int getSelectCol1() const { return std::min(selCol1, selCol2); }
  int getSelectCol2() const { return std::max(selCol1, selCol2); }
  // The selection as held: anchor and moving row or column.
  void setSelection(int row1, int col1, int row2, int col2);
  int getCurRow() const { return curRow; }
  int getCurCol() const { return curCol; }
  int getFirstRow() const { return firstRow; }
  int getFirstCol() const { return firstCol; }
  void sendNotify();

  // Accessors.
  Report *getReport() const { return report; }
  JString getFileName() const { return report->fileName; }
  bool isDirty() const { return report->dirty; }
  bool isEdited() const { return report->edited; }
  int numLine() const { return report->numEntry(); }
  int numSep() const { return schema.numSep(); }
  void clearEditLine() { editLineRow = -1; }
  void setDrawMacros(bool on) { drawMacros = on; }
  void showAttribMenu(bool on);
  bool isAttribMenuShown() const;
  ReportSchema const &getSchema() const { return schema; }
  DataSet *getDataSet() const { return Dset[dataSet]; }
  int getDsetIndex() const { return dataSet; }
  int getNumRows() const { return numRows; }
  int getNumCols() const { return numCols; }
  int getEditLineRow() const { return editLineRow; }
  ReportLine const &getEditLine() const { return editLine; }
  bool isReadOnly() const { return readOnly; }
  JWindow *getGridWindow() const { return reportWin; }
  JWindow *getLineWindow() const { return lineWin; }
  JWindow *getTitleWindow() const { return titleWin; }
  JWindow *getLineTitleWindow() const { return lineTitleWin; }
  JLabel *getPosLabel() const { return posLabel; }
  JComboBox *getMacroBox() const { return macroBox; }
  ReportDlg *getParentDlg() const { return parentDlg; }
  int getCellWidth() const { return cellWidth; }
  int getRowHeight() const { return rowHeight; }

  // Lines (formatting, parsing, typing, cut buffer).
  ReportLine getLine(int row) const;
  ReportLine getTitle() const;
  void stompLine(ReportEntry const &entry, ReportLine &line) const;
  bool parseReportLine(ReportEntry &entry, ReportLine const &line);
  void parseMeasFields(ReportEntry &entry, ReportLine const &line) const;
  void parseChanField(ReportEntry &entry, ReportLine const &line) const;
  void parseExtField(ReportEntry &entry, ReportLine const &line) const;
  void insertLine(int row, ReportEntry const &entry, bool draw);
  void insertBlankLine(int row);
  void toggleHeader(int row);
  void copyLines();
  void deleteLines(int row1, int row2, bool draw);
  void insertCutBuff();
  void clearCutBuff() { cut_buff.clear(); }
  void deleteCurLine(bool addNdd, bool next);

  // Commands.
  void loadReport(JString const &path, int flags);
  bool storeReport() { return report->storeReport(); }
  bool storeReport(JString const &path, bool remember) { return report->storeReport(path, remember); }
  void sendUpdateReportMsg() { report->sendReportMsg(REPORT_MSG_CHANGE_ENTRIES, 0); }
  void clearReport();
  void setReport(Report const &source);
  void getUpdateLines(int kind, int &first, int &last) const;
  void globalChangeCol(int col);
  void globalChange(ReportField const &field, JString from, JString const &to, int kind);
  void globalUpdate(ReportEntry const &source, int kind, int bits);
  void setSignal(int row);
  void incSignal(int n);
  void findTube(int fileNum);
  void replaceCurrentEntry();
  int removeFileEntries(int fileNum);
  int removeCurRowEntries();
  int removeCurFileEntries();
  void printReport(JPrintDC &dc, JTablePrintArg &args);
  bool storePlainText(JString const &path) const;
  // The modal update dialog over this editor.
  void openUpdateDialog();

  // Macros.
  void executeMacro(ReportMacro const &macro);
  void stompMacroLine(ReportLine &line, ReportEntry &entry);
  void stompMacroField(int kind, ReportLine &line, int start, int end);
  JString getCalTimeText(JDateTime const &time, int width) const;
  JString getCalDateText(JDateTime const &time, int width) const;
  void setSelectedMacro(int kind) const;
  void setAttribButtons(int row, int col);
  void comboBoxHandler(JWindow *w, ComboBoxEvent *e);

  // Input.
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void scrollBarHandler(JWindow *w, ScrollBarEvent *e);
  void keyboardHandler(JWindow *w, KeyboardEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
  void lineMouseHandler(JWindow *w, MouseEvent *e);
  void titleMouseHandler(JWindow *w, MouseEvent *e);
  // One character typed at the cursor, as the grid takes it.
  void typeChar(wchar_t ch, int modifiers);
  // One key pressed in the grid (a virtual key).
  void pressKey(int key, int modifiers);

  friend BASISLIB_API ReportEditor *MakeReportEditor(JWindow *parent, JArgList *list, Report *report, int dset,
                                                     int numDispField);

private:
  void setEditCell(int row, int col);
  bool pointToCell(JPOINT p, int &row, int &col) const;
  void setChar(int row, int col, wchar_t ch, int modifiers);
  void drawGridRow(JDevContext &dc, int r);
  void drawSeparators(JDevContext &dc, ReportLine const &line, int y);
  void drawMacroBoxes(JDevContext &dc, ReportLine const &line, int y);
  void fieldStartOfCursor(int &col) const;
  void doubleClickWord();
  void blankCell(int row, int col);
  void printPage(JPrintDC &dc, JTablePrintArg &args, ReportPrintPage const &page, HFONT font, int charWidth,
                 int lineHeight);

  int dataSet;
  ReportDlg *parentDlg;
  bool readOnly;
  bool useEditControls;
  int cellWidth, rowHeight;
  int numRows;
  int numCols;
  int firstRow, firstCol;
  int curRow, curCol;
  Report ownReport;
  Report *report;
  JRowPack *editRow;
  JLabel *posLabel;
  JRowPack *attribRow;
  JComboBox *macroBox;
  JWindow *lineTitleWin, *lineWin, *titleWin, *reportWin;
  JScrollBar *vertBar, *horizBar;
  int selRow1, selRow2, selCol1, selCol2;
  bool drawMacros;
  ReportSchema schema;
  bool importMode;
  int editLineRow;
  ReportLine editLine;
  int numDispFieldArg;
};

BASISLIB_API ReportEditor *MakeReportEditor(JWindow *parent, JArgList *list, Report *report, int dset,
                                            int numDispField);
