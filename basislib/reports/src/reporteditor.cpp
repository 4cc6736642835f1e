// The report editor's window: construction, layout, drawing, scrolling, the
// cursor and the selection, and the notices of reports and data sets.
#include <basislib/reportdlg.h>
#include <basislib/reporteditor.h>
#include <basislib/reportmacro.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jcombobox.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jmenu.h>
#include <tavik/jrowpack.h>
#include <tavik/jscrollbar.h>
#include <utility>
#include <vector>

int WA_USE_EDIT_CONTROLS = -1;
int WA_READ_ONLY = -1;
int WA_PARENT_DLG = -1;
int WA_IMPORT_MODE = -1;

static BasisInitStep makeEditorAttributes BASIS_GLOBAL(BASIS_EDITOR_ATTRIBUTES)([] {
  WA_USE_EDIT_CONTROLS = GetUniqueAttrib();
  WA_READ_ONLY = GetUniqueAttrib();
  WA_PARENT_DLG = GetUniqueAttrib();
  WA_IMPORT_MODE = GetUniqueAttrib();
});

wchar_t const ReportEditor::LINE_TITLE[] = L"LINE ";
int ReportEditor::LINE_COL_WIDTH = 0;
static BasisInitStep setLineColWidth BASIS_GLOBAL(BASIS_EDITOR_COLUMN_WIDTH)([] {
  ReportEditor::LINE_COL_WIDTH = static_cast<int>(wcslen(ReportEditor::LINE_TITLE));
});
HFONT ReportEditor::hfont = nullptr;
JArray<ReportEntry> ReportEditor::cut_buff BASIS_GLOBAL(BASIS_EDITOR_CUT_BUFFER);

namespace {

COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const BLUE = RGB(0, 0, 255);
COLORREF const RED = RGB(255, 0, 0);
COLORREF const GREY = RGB(128, 128, 128);

// The last (first row, cursor row) pair any editor announced.
int lastFirstRow = -2, lastCurRow = -2;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

HFONT MakeEditorFont(HDC reference, int points) {
  int height = -MulDiv(points, GetDeviceCaps(reference, LOGPIXELSY), 72);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
}

int const LEFT_PRESS = Event::MOUSE_LEFT | Event::MOUSE_PRESS;

// The point size of the shared font.
int hfontPoints = 0;

HFONT EditorFontOf(int points) {
  static std::vector<std::pair<int, HFONT>> made;
  for (auto const &m : made)
    if (m.first == points) return m.second;
  HDC screen = GetDC(nullptr);
  HFONT font = MakeEditorFont(screen, points);
  ReleaseDC(nullptr, screen);
  made.push_back(std::make_pair(points, font));
  return font;
}

} // namespace

ReportEditor *MakeReportEditor(JWindow *parent, JArgList *list, Report *report, int dset, int numDispField) {
  ReportEditor *editor = new ReportEditor(report, dset, numDispField);
  editor->init(parent, list);
  return editor;
}

ReportEditor::ReportEditor(Report *given, int dset, int numDispField)
    : dataSet(dset), parentDlg(nullptr), readOnly(false), useEditControls(true), cellWidth(8), rowHeight(16),
      numRows(Optn.dialogRows > 0 ? Optn.dialogRows : 20), numCols(0), firstRow(0), firstCol(0), curRow(-1),
      curCol(-1), report(given ? given : &ownReport), editRow(nullptr), posLabel(nullptr), attribRow(nullptr),
      macroBox(nullptr), lineTitleWin(nullptr), lineWin(nullptr), titleWin(nullptr), reportWin(nullptr),
      vertBar(nullptr), horizBar(nullptr), selRow1(-1), selRow2(-1), selCol1(-1), selCol2(-1), drawMacros(false),
      importMode(false), editLineRow(-1), numDispFieldArg(numDispField) {
  setSchema(schema);
  if (numDispField > 0) schema.numDispField = numDispField;
  editLine.setSchema(schema);
  // The report font size of the system options in force when the editor is
  // made; fonts of each size are made once and kept.
  int points = Optn.pointSize() > 0 ? Optn.pointSize() : 10;
  if (!hfont || points != hfontPoints) {
    hfontPoints = points;
    hfont = EditorFontOf(points);
  }
  JDisplayInfo measure;
  measure.setFont(hfont);
  measure.stringExtent(L"A", 1, &cellWidth, &rowHeight);
  numCols = schema.numDispField > 0 ? schema.fields[schema.numDispField - 1].end + 1 : schema.numCol;
}

ReportEditor::~ReportEditor() {
  // The windows go with the window core.
  editRow = attribRow = nullptr;
  posLabel = nullptr;
  macroBox = nullptr;
  lineTitleWin = lineWin = titleWin = reportWin = nullptr;
  vertBar = horizBar = nullptr;
}

void ReportEditor::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int a = list->attr(i);
    if (a == WA_NUM_DISP_ROW)
      numRows = list->val(i);
    else if (a == WA_USE_EDIT_CONTROLS)
      useEditControls = list->val(i);
    else if (a == WA_READ_ONLY)
      readOnly = list->val(i);
    else if (a == WA_IMPORT_MODE)
      importMode = list->val(i);
    else if (a == WA_PARENT_DLG)
      parentDlg = dynamic_cast<ReportDlg *>(static_cast<JWindow *>(list->val(i)));
  }
}

void ReportEditor::init(JWindow *parent, JArgList *list) {
  JForm::init(parent, list);
  JWindow *above = nullptr;
  if (useEditControls) {
    editRow = MakeRowPack(this, &empty_arg_list);
    JArgList labelArgs;
    labelArgs.add(WA_SHADOW_THICK, 0);
    labelArgs.add(WA_TEXT_FONT, hfont);
    posLabel = MakeLabel(editRow, &labelArgs, L"", 18);
    attribRow = MakeRowPack(editRow, &empty_arg_list);
    macroBox = MakeComboBox(attribRow, &empty_arg_list, JString(L"Macro"), 15);
    for (int k = 0; k < NUM_MACRO_KIND; ++k) macroBox->addString(ReportMacro::getMacroName(k));
    macroBox->setCurSel(0);
    macroBox->addEventHandler(new ComboBoxHandler<ReportEditor>(this, &ReportEditor::comboBoxHandler));
    attribRow->show(false);
    attachForm(editRow, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
    above = editRow;
  }
  JArgList winArgs;
  winArgs.add(WA_BORDERWIDTH, 1);
  lineTitleWin = MakeWindow(this, &winArgs);
  titleWin = MakeWindow(this, &winArgs);
  lineWin = MakeWindow(this, &winArgs);
  reportWin = MakeWindow(this, &winArgs);
  for (JWindow *w : {lineTitleWin, titleWin, lineWin, reportWin}) {
    w->setBackground(w == reportWin ? WHITE : BUTTON_FACE_COLOR, false);
    w->addEventHandler(new ExposeEventHandler<ReportEditor>(this, &ReportEditor::exposeHandler));
  }
  JArgList vertArgs;
  vertArgs.add(WA_ORIENTATION, 1);
  vertBar = MakeScrollBar(this, &vertArgs);
  JArgList horizArgs;
  horizArgs.add(WA_ORIENTATION, 0);
  horizBar = MakeScrollBar(this, &horizArgs);
  vertBar->addEventHandler(new ScrollBarHandler<ReportEditor>(this, &ReportEditor::scrollBarHandler));
  horizBar->addEventHandler(new ScrollBarHandler<ReportEditor>(this, &ReportEditor::scrollBarHandler));

  int const ALL_MOUSE = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | Event::MOUSE_DOUBLE |
                        Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT | Event::MOUSE_MOTION;
  reportWin->enableDoubleClicks(true);
  lineWin->enableDoubleClicks(true);
  reportWin->addEventHandler(new MouseEventHandler<ReportEditor>(this, &ReportEditor::mouseHandler, ALL_MOUSE));
  lineWin->addEventHandler(new MouseEventHandler<ReportEditor>(this, &ReportEditor::lineMouseHandler, ALL_MOUSE));
  titleWin->addEventHandler(new MouseEventHandler<ReportEditor>(this, &ReportEditor::titleMouseHandler, ALL_MOUSE));
  lineTitleWin->addEventHandler(
      new MouseEventHandler<ReportEditor>(this, &ReportEditor::titleMouseHandler, ALL_MOUSE));
  int const KEYS =
      Event::KIND_CHAR | Event::KIND_KEY_DOWN | Event::KIND_KEY_UP | Event::KIND_FOCUS_IN | Event::KIND_FOCUS_OUT;
  reportWin->addEventHandler(new KeyboardEventHandler<ReportEditor>(this, &ReportEditor::keyboardHandler, KEYS));

  if (above) {
    attachOff(lineTitleWin, SIDE_TOP, 5);
    attach(lineTitleWin, SIDE_TOP, above);
  } else {
    attachForm(lineTitleWin, SIDE_TOP);
  }
  attachForm(lineTitleWin, SIDE_LEFT);
  attach(titleWin, SIDE_LEFT, lineTitleWin);
  attachOpp(titleWin, SIDE_TOP, lineTitleWin);
  attachOpp(titleWin, SIDE_LEFT, reportWin);
  attachOpp(titleWin, SIDE_RIGHT, reportWin);
  attachForm(lineWin, SIDE_LEFT);
  attach(lineWin, SIDE_TOP, lineTitleWin);
  attachOpp(lineWin, SIDE_TOP, reportWin);
  attachOpp(lineWin, SIDE_BOTTOM, reportWin);
  attach(reportWin, SIDE_LEFT, lineWin);
  attach(reportWin, SIDE_TOP, titleWin);
  attach(reportWin, SIDE_RIGHT, vertBar);
  attachForm(vertBar, SIDE_RIGHT);
  attachOpp(vertBar, SIDE_TOP, reportWin);
  attachOpp(vertBar, SIDE_BOTTOM, reportWin);
  setHorizBarAttach();
  setVertBarLimits();
}

void ReportEditor::setHorizBarAttach() {
  if (!reportWin) return;
  if (schema.numDispField >= schema.numField()) {
    horizBar->show(false);
    attachForm(reportWin, SIDE_BOTTOM);
    return;
  }
  horizBar->show(true);
  attachNone(reportWin, SIDE_BOTTOM);
  attach(horizBar, SIDE_TOP, reportWin);
  attachOpp(horizBar, SIDE_LEFT, reportWin);
  attachOpp(horizBar, SIDE_RIGHT, reportWin);
  attachForm(horizBar, SIDE_BOTTOM);
}

void ReportEditor::configure(bool force) {
  setHorizBarAttach();
  numCols = schema.numDispField > 0 ? schema.fields[schema.numDispField - 1].end + 1 : schema.numCol;
  if (reportWin) {
    if (horizBar->isVisible() || schema.numDispField < schema.numField()) {
      horizBar->setRange(0, schema.numCol - 1);
      horizBar->setPageSize(numCols);
      horizBar->setCurVal(0, false);
    }
    lineWin->resizeClient(cellWidth * LINE_COL_WIDTH, numRows * rowHeight, false);
    lineTitleWin->resizeClient(cellWidth * LINE_COL_WIDTH, rowHeight, false);
    reportWin->resizeClient(cellWidth * numCols, numRows * rowHeight, false);
    titleWin->resizeClient(cellWidth * numCols, rowHeight, false);
    // A form not yet sized by its container takes the size the grid needs.
    int W = lineWin->Width() + reportWin->Width() + vertBar->Width();
    int H = lineTitleWin->Height() + reportWin->Height() + (horizBar->isMapped() ? horizBar->Height() : 0);
    if (editRow) H += editRow->Height() + 5;
    if (clientWidth < W || clientHeight < H) resizeClient(std::max(clientWidth, W), std::max(clientHeight, H), false);
  }
  JForm::configure(force);
}

void ReportEditor::setFormat() {
  editLineRow = -1;
  setSchema(schema);
  if (numDispFieldArg > 0) schema.numDispField = numDispFieldArg;
  editLine.setSchema(schema);
  firstCol = 0;
  configure(true);
  JWindow *top = getTopLevel();
  if (top && dynamic_cast<JMainWin *>(top))
    top->configureAll(true);
  else
    reconfigureContainers();
}

void ReportEditor::setFocus() {
  if (reportWin) reportWin->JWindow::setFocus();
}

void ReportEditor::showAttribMenu(bool on) {
  if (!attribRow) return;
  attribRow->show(on);
  if (on && curRow >= 0) setAttribButtons(curRow, curCol);
}

bool ReportEditor::isAttribMenuShown() const { return attribRow && attribRow->isVisible(); }

// Drawing

void ReportEditor::draw() {
  drawTitles();
  drawLineNumbers();
  drawGrid();
}

void ReportEditor::drawTitles() {
  if (!lineTitleWin) return;
  {
    JWinDC dc(lineTitleWin);
    dc.fillRect(DCRect(0, 0, lineTitleWin->width(), lineTitleWin->height()), BUTTON_FACE_COLOR);
    dc.setFont(hfont);
    dc.setBkColor(BUTTON_FACE_COLOR);
    dc.setTextColor(0);
    dc.stringOut(0, 0, LINE_TITLE, LINE_COL_WIDTH);
  }
  int W = titleWin->width(), H = titleWin->height();
  if (W <= 0 || H <= 0) return;
  JWinDC dc(titleWin);
  JMemDC mem(&dc, W, H);
  mem.fillRect(DCRect(0, 0, W, H), BUTTON_FACE_COLOR);
  ReportLine title = getTitle();
  title.stringOut(mem, hfont, 0, 0, firstCol, numCols);
  drawSeparators(mem, title, 0);
  dc.bitBlt(DCRect(0, 0, W, H), mem, JPOINT(0, 0), SRCCOPY);
}

void ReportEditor::drawLineNumbers() {
  if (!lineWin) return;
  int W = lineWin->width(), H = lineWin->height();
  if (W <= 0 || H <= 0) return;
  JWinDC dc(lineWin);
  JMemDC mem(&dc, W, H);
  mem.fillRect(DCRect(0, 0, W, H), BUTTON_FACE_COLOR);
  mem.setFont(hfont);
  mem.setBkColor(BUTTON_FACE_COLOR);
  mem.setTextColor(0);
  for (int r = firstRow; r < firstRow + numRows; ++r) {
    int y = rowHeight * (r - firstRow);
    JString text;
    if (r < numLine())
      text.set("%*d ", LINE_COL_WIDTH - 1, r + 1);
    else if (r == numLine())
      text.set("%*s ", LINE_COL_WIDTH - 1, "*");
    else
      continue;
    mem.stringOut(0, y, text);
    if (r == curRow) {
      mem.setPen(RED, PS_SOLID, 0);
      mem.drawLine(0, y, W, y);
      mem.drawLine(0, y + rowHeight - 1, W, y + rowHeight - 1);
    }
  }
  dc.bitBlt(DCRect(0, 0, W, H), mem, JPOINT(0, 0), SRCCOPY);
}

void ReportEditor::drawGrid() {
  if (!reportWin) return;
  int W = reportWin->width(), H = reportWin->height();
  if (W <= 0 || H <= 0) return;
  JWinDC dc(reportWin);
  JMemDC mem(&dc, W, H);
  mem.fillRect(DCRect(0, 0, W, H), reportWin->getBackground());
  for (int r = firstRow; r < firstRow + numRows; ++r) drawGridRow(mem, r);
  dc.bitBlt(DCRect(0, 0, W, H), mem, JPOINT(0, 0), SRCCOPY);
}

void ReportEditor::drawGridRow(JDevContext &dc, int r) {
  int y = rowHeight * (r - firstRow);
  bool focused = reportWin->isFocus();
  if (r >= 0 && r < numLine()) {
    ReportLine line = r == editLineRow ? editLine : getLine(r);
    if ((*report)[r].isHeader()) line.replaceBackgroundColor(WHITE, BUTTON_FACE_COLOR);
    if (hasRowsSelected() && r >= getSelectRow1() && r <= getSelectRow2())
      for (int c = std::max(0, getSelectCol1()); c <= getSelectCol2() && c < line.numCol; ++c) {
        line[c].textColor = WHITE;
        line[c].backColor = BLUE;
      }
    if (r == curRow && focused && curCol >= 0 && curCol < line.numCol) {
      line[curCol].textColor = WHITE;
      line[curCol].backColor = BLUE;
    }
    line.stringOut(dc, hfont, 0, y, firstCol, numCols);
    drawSeparators(dc, line, y);
    if (drawMacros) drawMacroBoxes(dc, line, y);
    if (r == curRow) {
      int W = reportWin->width();
      dc.setPen(RED, PS_SOLID, 0);
      dc.drawLine(0, y, W, y);
      dc.drawLine(0, y + rowHeight - 1, W, y + rowHeight - 1);
    }
  } else if (r == numLine()) {
    ReportLine line(schema);
    line.replaceBackgroundColor(WHITE, GREY);
    if (r == curRow && focused && curCol >= 0 && curCol < line.numCol) {
      line[curCol].textColor = WHITE;
      line[curCol].backColor = BLUE;
    }
    line.stringOut(dc, hfont, 0, y, firstCol, numCols);
    drawSeparators(dc, line, y);
  }
}

void ReportEditor::drawSeparators(JDevContext &dc, ReportLine const &line, int y) {
  dc.setPen(RGB(0, 0, 0), PS_SOLID, 0);
  for (int i = 0; i < schema.numSep(); ++i) {
    int c = schema.sepCols[i];
    if (c < firstCol || c >= firstCol + numCols || c >= line.numCol || line[c].ch != L' ') continue;
    int x = (c - firstCol) * cellWidth + cellWidth / 2;
    dc.drawLine(x, y, x, y + rowHeight);
  }
}

void ReportEditor::drawMacroBoxes(JDevContext &dc, ReportLine const &line, int y) {
  dc.setPen(RGB(0, 0, 0), PS_SOLID, 0);
  dc.clearBrush();
  for (int c = 0; c < line.numCol;) {
    int kind = line[c].macro, end = c + 1;
    while (end < line.numCol && line[end].macro == kind) ++end;
    if (kind != 0) dc.drawRect(DCRect(cellWidth * (c - firstCol), y + 1, cellWidth * (end - c) + 1, rowHeight - 2));
    c = end;
  }
}

void ReportEditor::exposeHandler(JWindow *w, ExposeEvent *) {
  if (w == reportWin)
    drawGrid();
  else if (w == lineWin)
    drawLineNumbers();
  else
    drawTitles();
}

// Scrolling and the cursor

void ReportEditor::setVertBarLimits() {
  if (!vertBar) return;
  vertBar->setRange(0, numLine());
  vertBar->setPageSize(numRows);
}

void ReportEditor::setFirstRow(int row) {
  if (numLine() == 0) return;
  row = Clamp(row, 0, numLine());
  if (vertBar) {
    vertBar->setCurVal(row, true);
    return;
  }
  firstRow = row;
  sendNotify();
}

void ReportEditor::setFirstCol(int col) {
  firstCol = col;
  draw();
}

void ReportEditor::scrollBarHandler(JWindow *, ScrollBarEvent *e) {
  if (e->scrollBar == vertBar) {
    firstRow = e->position;
    sendNotify();
    draw();
  } else {
    setFirstCol(e->position);
  }
}

void ReportEditor::assureRowVisible(int row) {
  if (row < firstRow)
    setFirstRow(row);
  else if (row >= firstRow + numRows)
    setFirstRow(row - numRows + 1);
}

void ReportEditor::assureCellVisible(int row, int col) {
  assureRowVisible(row);
  if (!horizBar || !horizBar->isVisible()) return;
  if (col < firstCol)
    horizBar->setCurVal(col, true);
  else if (col >= firstCol + numCols)
    horizBar->setCurVal(col - numCols + 1, true);
}

void ReportEditor::setEditCell(int row, int col) {
  col = Clamp(col, 0, schema.numCol - 1);
  row = Clamp(row, 0, numLine());
  if (row != curRow) editLineRow = -1;
  curRow = row;
  curCol = col;
  if (isAttribMenuShown()) setAttribButtons(row, col);
  assureCellVisible(row, col);
  if (posLabel) posLabel->wprintf("Line %3d Col %3d", row + 1, col + 1);
  draw();
  sendNotify();
}

void ReportEditor::setCurRow(int row, bool doDraw, bool makeVisible) {
  clearSelection();
  curRow = row;
  editLineRow = -1;
  if (makeVisible && row >= 0 && row < numLine()) assureRowVisible(row);
  if (doDraw) draw();
  sendNotify();
}

bool ReportEditor::pointToCell(JPOINT p, int &row, int &col) const {
  row = Clamp(p.y / rowHeight + firstRow, 0, numLine());
  col = Clamp(p.x / cellWidth + firstCol, 0, schema.numCol - 1);
  return true;
}

void ReportEditor::sendNotify() {
  if (firstRow == lastFirstRow && curRow == lastCurRow) return;
  lastFirstRow = firstRow;
  lastCurRow = curRow;
  ReportEditorEvent e(this, curRow, curCol, firstRow, firstCol);
  callHandlers(&e);
}

// Selection

void ReportEditor::selectRows(int d) {
  editLineRow = -1;
  selCol1 = 0;
  selCol2 = schema.numCol - 1;
  if (!hasRowsSelected()) {
    selRow1 = selRow2 = curRow;
  } else if (d > 0) {
    if (selRow2 < numLine() - 1) ++selRow2;
  } else if (d < 0) {
    if (selRow2 > 0) --selRow2;
  }
  curRow = selRow2;
  assureRowVisible(curRow);
  draw();
}

void ReportEditor::clearSelection() {
  if (selRow1 < 0 && selRow2 < 0 && selCol1 < 0 && selCol2 < 0) return;
  selRow1 = selRow2 = selCol1 = selCol2 = -1;
  draw();
}

void ReportEditor::setSelection(int row1, int col1, int row2, int col2) {
  selRow1 = row1;
  selCol1 = col1;
  selRow2 = row2;
  selCol2 = col2;
  draw();
}

// Notices

void ReportEditor::reportMessageHandler(ReportMsg *msg) {
  if (!msg || msg->report != report) return;
  switch (msg->type) {
  case REPORT_MSG_NEW_REPORT:
    editLineRow = -1;
    if (reportWin) {
      reportWin->clear();
      lineWin->clear();
    }
    setVertBarLimits();
    setFirstRow(0);
    draw();
    break;
  case REPORT_MSG_INSERT_ENTRY:
    editLineRow = -1;
    setVertBarLimits();
    setCurRow(msg->index, true, true);
    break;
  case REPORT_MSG_REMOVE_ENTRIES:
    setVertBarLimits();
    setCurRow(msg->index, true, true);
    break;
  case REPORT_MSG_CHANGE_ENTRIES:
    editLineRow = -1;
    setVertBarLimits();
    draw();
    break;
  case REPORT_MSG_EDITED_CHANGED:
    if (parentDlg) parentDlg->showCaption();
    break;
  default: break;
  }
}

void ReportEditor::dataSetMessageHandler(DataSetMsg *msg) {
  if (!msg || msg->type != DSET_MSG_FIND_ENTRY) return;
  DataSet *ds = msg->data_set;
  if (!ds || ds != getDataSet() || report != &ds->report) return;
  int file = ds->getCurFileNum(), point = ds->getCenterPoint();
  int best = -1, bestDistance = 0;
  for (int i = 0; i < numLine(); ++i) {
    ReportEntry const &e = (*report)[i];
    if (e.isHeader() || e.fileNum != file || point < e.firstPoint || point > e.lastPoint) continue;
    int distance = std::abs(e.loc.point - point);
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best < 0) return;
  editLineRow = -1;
  setCurRow(best, true, true);
}

// Mouse

void ReportEditor::mouseHandler(JWindow *, MouseEvent *e) {
  editLineRow = -1;
  int row = 0, col = 0;
  pointToCell(e->point, row, col);
  if (e->kind & Event::MOUSE_DOUBLE) {
    doubleClickWord();
    return;
  }
  if ((e->kind & LEFT_PRESS) == LEFT_PRESS) {
    clearSelection();
    reportWin->JWindow::setFocus();
    setEditCell(row, col);
  } else if ((e->kind & Event::MOUSE_DRAG) && (e->kind & Event::MOUSE_LEFT)) {
    if (curRow < 0) return;
    row = std::min(row, numLine() - 1);
    selRow1 = curRow;
    selCol1 = curCol;
    selRow2 = row;
    selCol2 = col;
    assureCellVisible(row, col);
    draw();
  } else if ((e->kind & Event::MOUSE_PRESS) && (e->kind & Event::MOUSE_RIGHT)) {
    if (RptMac.menu)
      PopupMenu(RptMac.menu, e->point, this, reportWin);
    else
      err_printf(ERRCODE(2, 1188), "No macros defined. Define them using main window's Edit->Report Macros ...");
  }
}

void ReportEditor::doubleClickWord() {
  if (curRow < 0 || curRow >= numLine() || curCol < 0) return;
  ReportLine line = getLine(curRow);
  if (curCol >= line.numCol || line[curCol].ch == L' ') return;
  int a = curCol, b = curCol;
  while (a > 0 && line[a - 1].ch != L' ') --a;
  while (b + 1 < line.numCol && line[b + 1].ch != L' ') ++b;
  setSelection(curRow, a, curRow, b);
}

void ReportEditor::lineMouseHandler(JWindow *, MouseEvent *e) {
  int row = 0, col = 0;
  pointToCell(e->point, row, col);
  if (e->kind & Event::MOUSE_DOUBLE) {
    if (readOnly) return;
    if (importMode)
      toggleHeader(curRow);
    else
      setSignal(curRow);
  } else if ((e->kind & LEFT_PRESS) == LEFT_PRESS) {
    clearSelection();
    curCol = -1;
    setCurRow(row, true, true);
  }
}

void ReportEditor::titleMouseHandler(JWindow *w, MouseEvent *e) {
  if (readOnly || !(e->kind & Event::MOUSE_RELEASE) || !(e->kind & Event::MOUSE_RIGHT)) return;
  if (w == titleWin)
    globalChangeCol(e->point.x / cellWidth + firstCol);
  else
    openUpdateDialog();
}

void ReportEditor::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return;
  if (static_cast<int>(id) < RptMac.macros.getCount()) executeMacro(RptMac.macros[static_cast<int>(id)]);
}
