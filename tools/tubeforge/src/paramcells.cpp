// The parameters dialog's tables: the text of every cell, and what typed text,
// inserted and deleted rows do to the working copies.
#include <tubeforge/paramdlg.h>
#include <basislib/dialogtext.h>
#include <tavik/jtablewin.h>
#include <algorithm>
#include <cwchar>
#include <limits>
#include <type_traits>
#include <cwctype>

namespace {
ERRCODE const BAD_LEG(4, 1006);
wchar_t const DEGREE = 176;

// A typed number: false (the value kept) when the text does not begin with one.
bool ReadNumber(JString const &text, double &value) {
  wchar_t const *s = text;
  if (!s) return false;
  wchar_t *end = nullptr;
  // wcstod skips leading spaces and stops at the first character that does not fit, so "1.5 in"
  // gives 1.5; end still at the start means that no number was found.
  double v = std::wcstod(s, &end);
  if (end == s) return false;
  value = v;
  return true;
}

// Whole numbers are kept within their type's range.
template <class T> bool SetNumber(T &field, JString const &text) {
  double v = 0;
  if (!ReadNumber(text, v)) return false;
  // wcstod also accepts "nan", which no whole number can hold, so it is refused. The limits come
  // before the cast, because converting a double outside the type's range is undefined: 40000 in a
  // 16-bit short becomes 32767. Fractions are cut off, 2.9 to 2.
  if (std::is_integral<T>::value) {
    if (!(v == v)) return false;
    v = std::max<double>(std::numeric_limits<T>::min(), std::min<double>(std::numeric_limits<T>::max(), v));
  }
  field = static_cast<T>(v);
  return true;
}

JString Degrees(double v) { return FormatText("%.3f%C", v, DEGREE); }

// A row inserted into (a fresh record at the row) or deleted from a table over a working array.
template <class T> void InsertOrDelete(JArray<T> &list, TableWinCellEvent const *e, int row, T const &fresh) {
  // Inserting at a row equal to the count appends. Event kinds other than these two leave the list
  // alone.
  if (e->kind == TableWinCellEvent::INSERT_ROW && row >= 0 && row <= list.getCount())
    list.insert(fresh, row);
  else if (e->kind == TableWinCellEvent::DELETE_ROW)
    list.remove(row);
}
} // namespace

JString NormalizeLandmarkName(JString const &text) {
  // The order matters: the filter below keeps capitals, digits and underscores, so small letters
  // must be raised and hyphens replaced first or they would be dropped. "tsp-01 h" becomes
  // "TSP_01H".
  JString name = ToUpper(text);
  name.replaceChar(L'-', L'_');
  JString kept;
  for (int i = 0; i < name.length(); ++i) {
    wchar_t c = name[i];
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_') kept += c;
  }
  return kept;
}

JString LegName(int leg) {
  switch (leg) {
  // NONE can be shown but not typed, since LegFromText has no letter for -1.
  case -1: return JString(L"NONE");
  case 0: return JString(L"OUTLET");
  case 1: return JString(L"INLET");
  case 2: return JString(L"UBEND");
  }
  return JString(L"???");
}

bool LegFromText(JString const &text, int &leg) {
  // The first letter alone decides, in either case, so "inlet", "I" and "h" all give 1. With other
  // letters leg keeps its value, and the caller can report the entry.
  switch (std::towupper(text.firstChar())) {
  case L'C': case L'O': leg = 0; return true;
  case L'H': case L'I': leg = 1; return true;
  case L'U': leg = 2; return true;
  }
  return false;
}

JString LandmarkCellText(Landmark const &l, int row, int col) {
  // A landmark is placed either by a distance or by an angle, so one of the two cells stays blank;
  // the FB column is blank for types other than FB.
  bool angled = l.usesAngle();
  switch (col) {
  case LAND_NUMBER: return FormatText("%d", row + 1);
  case LAND_NAME: return l.name;
  case LAND_TYPE: return l.type;
  case LAND_LEG: return LegName(l.leg);
  case LAND_POS: return angled ? JString() : FormatText("%.3f", static_cast<double>(l.dist));
  case LAND_ANGLE: return angled ? Degrees(l.angle) : JString();
  case LAND_FB_INT: return l.type == "FB" ? FormatText("%.3f", static_cast<double>(l.offset)) : JString();
  case LAND_FIRST: return FormatText("%d", static_cast<int>(l.first_row));
  case LAND_LAST: return FormatText("%d", static_cast<int>(l.last_row));
  case LAND_REQ: return JString(l.required ? L"Y" : L"N");
  }
  return JString();
}

// CELL_UNCHANGED stands for a column that cannot be edited or a text that does not begin with a
// number; the field then keeps its value. Name, type and required accept whatever is typed and
// report a change even if the value is the same.
CellEntry SetLandmarkCell(Landmark &l, int col, JString const &text) {
  switch (col) {
  case LAND_NAME: l.name = NormalizeLandmarkName(text); return CELL_CHANGED;
  case LAND_TYPE: l.type = ToUpper(text); return CELL_CHANGED;
  case LAND_LEG: return LegFromText(text, l.leg) ? CELL_CHANGED : CELL_BAD_LEG;
  case LAND_POS: return SetNumber(l.dist, text) ? CELL_CHANGED : CELL_UNCHANGED;
  // The cell's own text can be entered again as it stands: in "45.000" with a degree sign, reading
  // stops at the sign.
  case LAND_ANGLE: return SetNumber(l.angle, text) ? CELL_CHANGED : CELL_UNCHANGED;
  case LAND_FB_INT: return SetNumber(l.offset, text) ? CELL_CHANGED : CELL_UNCHANGED;
  case LAND_FIRST: return SetNumber(l.first_row, text) ? CELL_CHANGED : CELL_UNCHANGED;
  case LAND_LAST: return SetNumber(l.last_row, text) ? CELL_CHANGED : CELL_UNCHANGED;
  // Y in either case means required; other text means not required.
  case LAND_REQ: l.required = text.firstChar() == L'Y' || text.firstChar() == L'y'; return CELL_CHANGED;
  }
  return CELL_UNCHANGED;
}

JString GroupCellText(TubeGroup const &g, int row, int col) {
  switch (col) {
  // Groups are numbered from 0 here, unlike tubes and landmarks, so the number matches the group
  // index shown in the tube table.
  case 0: return FormatText("%d", row);
  case 1: return FormatText("%d", static_cast<int>(g.sec));
  case 2: return FormatText("%5.1f%C", static_cast<double>(g.angle), DEGREE);
  case 3: return FormatText("(%6.3f,%6.3f)", static_cast<double>(g.offset.x), static_cast<double>(g.offset.y));
  case 4: return FormatText("%2d", g.xorient);
  case 5: return FormatText("%2d", g.yorient);
  case 6: return FormatText("%6.3f", g.pitch);
  case 7: return FormatText("%5.1f%C", g.pitch_angle1, DEGREE);
  case 8: return FormatText("%5.1f%C", g.pitch_angle2, DEGREE);
  case 9: return FormatText("%7.3f", g.tube_id);
  case 10: return FormatText("%7.3f", g.tube_od);
  case 11: return FormatText("%2d", g.num_mode);
  }
  return JString();
}

JString TubeCellText(Tube const &t, int row, int col) {
  switch (col) {
  case 0: return FormatText("%5d", row + 1);
  case 1: return FormatText("%3d", static_cast<int>(t.sec));
  case 2: return FormatText("%3d", static_cast<int>(t.row));
  case 3: return FormatText("%3d", static_cast<int>(t.col));
  case 4: return FormatText("%8.3f", static_cast<double>(t.st_len));
  case 5: return FormatText("%8.3f", static_cast<double>(t.ubend_len));
  case 6: return FormatText("%8.3f", static_cast<double>(t.center.x));
  case 7: return FormatText("%8.3f", static_cast<double>(t.center.y));
  case 8: return FormatText("%3d", static_cast<int>(t.grid_row));
  case 9: return FormatText("%3d", static_cast<int>(t.grid_col));
  case 10: return FormatText("%3d", static_cast<int>(t.group));
  case 11: return FormatText("%3d", t.landmark_set);
  }
  return JString();
}

// Handlers of the dialog's tables

JArray<Landmark> *ParamDlg::currentLandmarks() {
  // Null when no set is current, so callers must test it. The pointer leads into an element of
  // sets and should not be kept while sets changes.
  return currentSet >= 0 && currentSet < sets.getCount() ? &sets[currentSet].land : nullptr;
}

JArray<JString> &ParamDlg::labels(int axis) { return axis == 0 ? rowLabels : axis == 1 ? colLabels : secLabels; }

void ParamDlg::landmarkCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col) {
  JArray<Landmark> *list = currentLandmarks();
  if (!list) return;
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT:
    if (row >= 0 && row < list->getCount()) e->text = LandmarkCellText((*list)[row], row, col);
    break;
  case TableWinCellEvent::SET_TEXT: {
    if (row < 0 || row >= list->getCount()) break;
    CellEntry entry = SetLandmarkCell((*list)[row], col, e->text);
    if (entry == CELL_CHANGED) t->setIsModified(true);
    if (entry == CELL_BAD_LEG)
      err_printf(BAD_LEG, "Type 'I' or 'H' for INLET, 'O' or 'C' for OUTLET, 'U' for UBEND.");
    // The edit cell is put back on the leg after a leg entry, whether it was accepted or refused.
    if (col == LAND_LEG) t->setEditCell(row, col);
    // The whole row is drawn, because a new type can blank or fill the position, angle and FB
    // cells, and the stored name may differ from the typed one.
    t->drawRow(row);
    break;
  }
  default: {
    // Placeholder values for an inserted row; a deletion comes through here as well but ignores
    // them.
    Landmark l;
    l.type = L"SP";
    l.name = L"???";
    InsertOrDelete(*list, e, row, l);
  }
  }
}

void ParamDlg::reqTitleHandler(JTableWin *t, MouseEvent *e, int col) {
  JArray<Landmark> *list = currentLandmarks();
  // The kind must equal a left press exactly, so events carrying other flags do not switch the
  // column. The empty list is ruled out because the first entry is read below.
  if (col != LAND_REQ || !e || e->kind != (Event::MOUSE_PRESS | Event::MOUSE_LEFT) || !list || list->getCount() == 0)
    return;
  // The first landmark decides for the whole column: if it is required, all become not required,
  // however mixed they were.
  bool required = !(*list)[0].required;
  for (int i = 0; i < list->getCount(); ++i) (*list)[i].required = required;
  t->setIsModified(true);
  t->drawCol(LAND_REQ);
}

void ParamDlg::lengthCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col) {
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT: {
    if (row < 0 || row >= lengths.getCount()) break;
    StraightLength const &s = lengths[row];
    switch (col) {
    case 0: e->Set("%d", row + 1); break;
    case 1: e->Set("%d", s.first_row); break;
    case 2: e->Set("%d", s.last_row); break;
    case 3: e->Set("%.3f", s.base_len); break;
    case 4: e->Set("%.3f", s.len_per_row); break;
    }
    break;
  }
  case TableWinCellEvent::SET_TEXT: {
    if (row < 0 || row >= lengths.getCount()) break;
    StraightLength &s = lengths[row];
    // Column 0 shows the row number and falls to false, as does text without a number, so neither
    // marks the table as modified.
    bool set = col == 1 ? SetNumber(s.first_row, e->text)
               : col == 2 ? SetNumber(s.last_row, e->text)
               : col == 3 ? SetNumber(s.base_len, e->text)
               : col == 4 ? SetNumber(s.len_per_row, e->text) : false;
    if (set) t->setIsModified(true);
    break;
  }
  default: InsertOrDelete(lengths, e, row, StraightLength());
  }
}

void ParamDlg::labelCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col) {
  // The table that sent the event tells which list is meant; one that is neither the first nor the
  // second counts as the section table.
  int axis = t == labelTables[0] ? 0 : t == labelTables[1] ? 1 : 2;
  JArray<JString> &list = labels(axis);
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT:
    if (row < 0 || row >= list.getCount()) break;
    // Labels are numbered from 0, so the number shown is the index into the list.
    if (col == 0) e->Set("%d", row);
    else e->text = list[row];
    break;
  case TableWinCellEvent::SET_TEXT:
    if (col == 1 && row >= 0 && row < list.getCount()) {
      list[row] = e->text;
      t->setIsModified(true);
    }
    break;
  default: InsertOrDelete(list, e, row, JString());
  }
}

void ParamDlg::secAttribCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col) {
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT: {
    if (row < 0 || row >= secAttribs.getCount()) break;
    SecAttrib const &a = secAttribs[row];
    switch (col) {
    case 0: e->Set("%d", row); break;
    case 1: e->Set("%.3f", a.x); break;
    case 2: e->Set("%.3f", a.y); break;
    case 3: e->Set("%.3f", a.size); break;
    }
    break;
  }
  case TableWinCellEvent::SET_TEXT: {
    if (row < 0 || row >= secAttribs.getCount()) break;
    SecAttrib &a = secAttribs[row];
    // As with the lengths, just the value columns can be set; x, y and size are stored in the
    // working copy, not in the model.
    bool set = col == 1 ? SetNumber(a.x, e->text)
               : col == 2 ? SetNumber(a.y, e->text)
               : col == 3 ? SetNumber(a.size, e->text) : false;
    if (set) t->setIsModified(true);
    break;
  }
  default: InsertOrDelete(secAttribs, e, row, SecAttrib());
  }
}

// Read-only: the handler answers requests for text and ignores entries, insertions and deletions.
void ParamDlg::groupCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind == TableWinCellEvent::GET_TEXT && row >= 0 && row < groups.getCount())
    e->text = GroupCellText(groups[row], row, col);
}

// Also read-only, but the rows come straight from SG and not from a working copy, so the table
// shows the tubes as they are at the moment of drawing.
void ParamDlg::tubeCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind == TableWinCellEvent::GET_TEXT && row >= 0 && row < SG.numTube())
    e->text = TubeCellText(SG[row], row, col);
}
