// JParamDlg: one row per parameter of the query, its value editable.
#include <dbms/queryparams.h>
#include <dbms/daoaccess.h>
#include <dbms/dbvalues.h>
#include <dbms/queryhistory.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>
#include <algorithm>

// Lets the user edit parameter values in a table without touching the caller's list until OK. The
// constructor copies the list and clears the accepted flag, cell() serves and changes the copy,
// and okHandler() writes it back and sets the flag. The list and the flag are held by reference
// and pointer, so both must outlive the dialog.
JParamDlg::JParamDlg(JWindow *parent, JString const &queryName, wchar_t const *title, JArray<QueryParam> &params,
                     bool *accepted)
    : JDialog(parent, title, DIALOG_MESSAGE_WIN), queryName(queryName), params(params), copy(params),
      accepted(accepted), table(nullptr) {
  *accepted = false;
  init(nullptr, &empty_arg_list);
  int longest = 0;
  for (int i = 0; i < copy.getCount(); ++i) longest = std::max(longest, copy[i].name.length());
  // Two characters are added for the brackets that cell() draws around the name, then the width is
  // held between 20 and 60: a longest name of 30 gives 32, one of 70 gives 60.
  int paramWidth = std::min(60, std::max(20, longest + 2));
  JArgList args;
  // An empty list still shows one row; beyond MAX_SHOWN the scroll bar takes over.
  args.add(WA_NUM_DISP_ROW, std::max(1, std::min<int>(copy.getCount(), MAX_SHOWN)));
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, static_cast<int>(TM_EDIT));
  args.add(WA_VERTICAL_SCROLLBAR, copy.getCount() > MAX_SHOWN);
  table = MakeTableWin(clientForm, &args);
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  table->addCol(JString(L"INDEX"), COL_BUTTON, 1, COL_WIDTH, 5, COL_MODE, static_cast<int>(TM_VIEW));
  table->addCol(JString(L"PARAM"), COL_WIDTH, paramWidth, COL_AUTO_SCROLL, 1, COL_MODE, static_cast<int>(TM_VIEW));
  table->addCol(JString(L"VALUE"), COL_WIDTH, 30, COL_MODE, static_cast<int>(TM_EDIT), COL_AUTO_SCROLL, 1);
  table->addCol(JString(L"SOURCE"), COL_WIDTH, 10, COL_MODE, static_cast<int>(TM_VIEW));
  table->addCol(JString(L"TYPE"), COL_WIDTH, 8, COL_MODE, static_cast<int>(TM_VIEW));
  table->addEventHandler(new TableWinCellEventHandler<JParamDlg>(this, &JParamDlg::cell));
  table->update(copy.getCount());
  configureAll(false);
}

JParamDlg::~JParamDlg() {}

void JParamDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&Edit",
        MENU_ITEM, L"Clear Query History", CLEAR_QUERY_HISTORY,
        MENU_ITEM, L"Clear All History", CLEAR_ALL_HISTORY,
      MENU_END_POPUP,
      MENU_END);
}

void JParamDlg::menuHandler(unsigned id, unsigned code) {
  // Menu items arrive with code 0 and accelerators with 1; higher codes are notifications from
  // controls, whose ids could equal the menu's.
  if (code > 1) return;
  switch (id) {
  case CLEAR_QUERY_HISTORY:
    // Only the stored history changes: values already filled into the table stay and can still be
    // accepted with OK.
    QueryHist.removeQuery(queryName);
    QueryHist.store();
    mprintf("Cleared the history of \"%S\".", &queryName);
    break;
  case CLEAR_ALL_HISTORY:
    QueryHist.clearAll();
    QueryHist.store();
    mprintf("Cleared all query history.");
    break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void JParamDlg::okHandler() {
  // The list and the flag are set before the base handler ends the dialog, so the caller finds
  // both complete.
  params = copy;
  *accepted = true;
  JDialog::okHandler();
}

void JParamDlg::cell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (row < 0 || row >= copy.getCount()) return;
  QueryParam &p = copy[row];
  if (e->kind == TableWinCellEvent::SET_TEXT) {
    if (col != PC_VALUE) return;
    COleVariant value;
    // Text that is no value of the parameter's type empties the value, which counts as missing,
    // instead of keeping the previous one.
    if (!TextToVariant(value, p.type, e->text)) value.Clear();
    p.value = value;
    return;
  }
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  switch (col) {
  case PC_INDEX: e->Set("%5d", row + 1); break;
  case PC_PARAM: e->Set("[%S]", &p.name); break;
  case PC_VALUE:
    // A missing value leaves the cell blank.
    if (p.value.vt != VT_EMPTY) e->text = VariantToText(p.value, "");
    break;
  case PC_SOURCE: e->Set("%U", QueryParam::sourceName(p.source)); break;
  case PC_TYPE: e->text = FieldTypeName(p.type); break;
  default: break;
  }
}
