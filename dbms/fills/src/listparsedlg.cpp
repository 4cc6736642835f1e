// The list parse dialog: every line of a tube list file as it was read, in
// grey (comments), pale cyan (tubes) or red (lines that name no tube), and the
// entry-number setting of files not named ".lst".
#include <dbms/listfilldlg.h>
#include <dbms/savechanges.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jtablewin.h>
#include <string>

namespace {

COLORREF const COMMENT_BACKGROUND = RGB(233, 233, 233);
COLORREF const UNKNOWN_BACKGROUND = RGB(255, 0, 0);
COLORREF const UNKNOWN_TEXT = RGB(255, 255, 255);
COLORREF const TUBE_BACKGROUND = RGB(128, 255, 255);

// The extension exactly as written.
bool IsLowerLst(JString const &path) {
  // A null path becomes an empty string, since std::wstring can't be built from a null pointer.
  std::wstring p(static_cast<wchar_t const *>(path) ? static_cast<wchar_t const *>(path) : L"");
  size_t slash = p.find_last_of(L"\\/"), dot = p.find_last_of(L'.');
  // The last dot counts only behind the last slash: "tubes.lst" passes, but "a.lst\tubes",
  // "tubes.LST" and "tubes.lst.txt" don't.
  return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) && p.substr(dot) == L".lst";
}

} // namespace

bool ShowListParseDlg(JWindow *parent, JString const &path) { return ShowModal(new ListParseDlg(parent, path)); }

// Copies ListFillOpt into saved before a click can change it, so that cancelHandler has a state to
// go back to.
ListParseDlg::ListParseDlg(JWindow *parent, JString const &path)
    : JDialog(parent, L"List Parse", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), saved(ListFillOpt),
      entryToggle(nullptr), table(nullptr), lineCol(0), entryCol(1), secCol(-1), rowCol(-1), colCol(-1), textCol(-1) {
  file.fileName = path;
  init(nullptr, &empty_arg_list);
  JArgList toggleArgs;
  toggleArgs.add(WA_CHECK_BOX, 1);
  toggleArgs.add(WA_PROMPT_FW, 18);
  entryToggle = MakeToggleButton(buttonBar, &toggleArgs, L"File Has Entry Numbers");
  addButton(entryToggle, SIDE_LEFT);
  // A ".lst" file shows the box ticked and locked, while ListFillOpt keeps its own setting.
  if (IsLowerLst(path)) {
    entryToggle->setState(1);
    entryToggle->enableWindow(false);
  } else {
    entryToggle->setState(ListFillOpt.hasEntryNumbers ? 1 : 0);
  }
  // Attached only after the first setState: toggleHandler ends in parse, which needs the table,
  // and that is still null here.
  entryToggle->addEventHandler(new ToggleButtonHandler<ListParseDlg>(this, &ListParseDlg::toggleHandler));
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, 20);
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(clientForm, &tableArgs);
  // n numbers the columns in the order of the addCol calls, so both must stay in step. With
  // sections the section is column 2 and the text column 5; without them secCol stays -1 and the
  // text is column 4.
  int n = 0;
  lineCol = n++;
  table->addCol(JString(L"LINE"), COL_WIDTH, 6, COL_ALIGN, 2, COL_BUTTON, 1);
  entryCol = n++;
  table->addCol(JString(L"ENTRY"), COL_WIDTH, 6, COL_ALIGN, 2);
  if (SG.hasSecs()) {
    secCol = n++;
    table->addCol(SG.sec_name, COL_WIDTH, 4, COL_ALIGN, 2);
  }
  rowCol = n++;
  table->addCol(SG.row_name, COL_WIDTH, 4, COL_ALIGN, 2);
  colCol = n++;
  table->addCol(SG.col_name, COL_WIDTH, 4, COL_ALIGN, 2);
  textCol = n++;
  table->addCol(JString(L"FILE TEXT"), COL_WIDTH, 45, COL_ALIGN, 1);
  table->addEventHandler(new TableWinCellEventHandler<ListParseDlg>(this, &ListParseDlg::cellHandler));
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  configureAll(false);
  parse();
  JString relative = GetRelPath(L"tube_lists", path);
  setCaption("List Parse: %S", &relative);
  // Filling in the controls is no edit, so that cancelHandler asks only about later changes.
  clearAllModified();
}

void ListParseDlg::parse() {
  file.read(file.fileName);
  table->update(file.lines.getCount());
}

void ListParseDlg::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  // Goes into the shared options at once, not into a copy, which is why cancelHandler has to undo
  // it.
  ListFillOpt.hasEntryNumbers = e->state;
  parse();
}

void ListParseDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= file.lines.getCount()) return;
  ListFillLine const &line = file.lines[row];
  // The line number and the file text return before a colour is set, so the colours mark just the
  // cells between them.
  if (col == lineCol) {
    e->Set("%D", row + 1);
    return;
  }
  if (col == textCol) {
    e->text = line.text;
    return;
  }
  if (line.isComment) {
    e->background = COMMENT_BACKGROUND;
    return;
  }
  // The entry number and coordinates are still shown on red, so the user can see which values
  // matched no tube.
  if (line.tubeIndex < 0) {
    e->background = UNKNOWN_BACKGROUND;
    e->foreground = UNKNOWN_TEXT;
  } else {
    e->background = TUBE_BACKGROUND;
  }
  if (col == entryCol) e->Set("%D", line.entryNum);
  else if (col == secCol) e->text = SG.tubeLabel(2, line.sec);
  else if (col == rowCol) e->text = SG.tubeLabel(0, line.row);
  else if (col == colCol) e->text = SG.tubeLabel(1, line.col);
}

void ListParseDlg::okHandler() {
  ListFillOpt.store();
  JDialog::okHandler();
}

void ListParseDlg::cancelHandler() {
  if (!ConfirmCancel(*this, isAnyModified())) return;
  // The two settings and the OptionFile base part are put back separately, so a new setting needs
  // its own line here.
  ListFillOpt.filterIndex = saved.filterIndex;
  ListFillOpt.hasEntryNumbers = saved.hasEntryNumbers;
  ListFillOpt.OptionFile::operator=(saved);
  JDialog::cancelHandler();
}
