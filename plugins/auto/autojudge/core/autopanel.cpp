/*
 * Builds a panel of command buttons and drives automatic screening of the files of the first data
 * set with the chosen sort. Each screening that ends with AUTO RUN still on posts a registered
 * message to the panel's own window, and the handler of that message reads the next file. A newly
 * read file is taken up in newFileHandler, which screens it, passes it over or stops the run. The
 * state of the AUTO RUN toggle is itself the flag that keeps this loop going, so the error paths
 * end a run by clearing it.
 */
#include <autojudge/autooptiondlg.h>
#include <autojudge/autooptions.h>
#include <autojudge/autopanel.h>
#include <autojudge/autosortdlg.h>
#include <basislib/quelmain.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>

namespace {

// Registered when the library is loaded.
UINT const AUTO_DATASET_MSG = RegisterWindowMessageW(L"Tolvaran AUTO_DATASET_MSG");

// The result can be null, so nextTube, screenData and nextFile test it before they use it.
DataSet *First() { return Dset[0]; }

// The grid's cells, filled column by column: -1 is an empty label.
int const GRID_ORDER[] = {AutoPanel::NEXT,    AutoPanel::UNDO,     AutoPanel::DELETE_LINE, AutoPanel::DELETE_FILE,
                          AutoPanel::REPLACE, AutoPanel::ANALYZE,  AutoPanel::AUTO_RUN,    AutoPanel::NEXT_TUBE,
                          -1,                 AutoPanel::OPTIONS,  AutoPanel::SORTS,       -1};
// Indexed by button number, not by grid position: GRID_ORDER alone decides the placing, so the
// grid can be rearranged without touching these texts.
wchar_t const *const BUTTON_TEXTS[AutoPanel::NUM_BUTTON] = {L"NEXT",    L"UNDO",     L"DELETE",    L"DELETE FILE",
                                                            L"REPLACE", L"ANALYZE",  L"AUTO RUN",  L"NEXT TUBE",
                                                            L"OPTIONS", L"SORTS"};

// makeButtons creates exactly these as toggle buttons, and the cast in AutoPanel::toggle relies on
// that.
bool IsToggle(int b) { return b == AutoPanel::AUTO_RUN || b == AutoPanel::OPTIONS || b == AutoPanel::SORTS; }

} // namespace

UINT AutoPanel::AutoDataSetMsg() { return AUTO_DATASET_MSG; }

JWindow *MakeAutoPanelIn(JWindow *parent, ReportEditor *editor, JArgList *list) {
  AutoPanel *panel = new AutoPanel(editor);
  panel->init(parent, list);
  return panel;
}

// The alive flag is shared so that a copy held by a running handler outlives the panel. The button
// array starts out null, which isAutoRun, setAutoRun and pumpMessages check for.
AutoPanel::AutoPanel(ReportEditor *editor)
    : AutoAnalysisPanel(editor), sortDlg(nullptr), alive(std::make_shared<bool>(true)), grid(nullptr), buttons() {}

// A layout remade while a dialog of the panel is open leaves the dialog
// without its panel: it then hands its sort to nobody.
AutoPanel::~AutoPanel() {
  *alive = false;
  if (sortDlg) sortDlg->forgetPanel();
}

// The options come first because they name the sort file, and the form is set up before
// makeButtons uses it as the parent of the grid.
void AutoPanel::init(JWindow *parent, JArgList *list) {
  AutoOpt.load();
  JForm::init(parent, list);
  makeButtons();
  if (AutoOpt.sort_file.notNull()) sort.load(AutoOpt.sort_file);
}

void AutoPanel::makeButtons() {
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_ROW, 4);
  grid = MakeGrid(this, &gridArgs);
  int const NEXT_EVENTS = Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE;
  int const LEFT_RELEASE = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
  // Twelve entries over four rows give three columns: NEXT to DELETE FILE, REPLACE to NEXT TUBE,
  // then OPTIONS and SORTS between two empty labels.
  for (int b : GRID_ORDER) {
    if (b < 0) {
      JArgList labelArgs;
      labelArgs.add(WA_SHADOW_STYLE, 0);
      MakeLabel(grid, &labelArgs, L"");
    } else if (IsToggle(b)) {
      JToggleButton *t = MakeToggleButton(grid, &empty_arg_list, BUTTON_TEXTS[b]);
      t->addEventHandler(new ToggleButtonHandler<AutoPanel>(this, &AutoPanel::toggleHandler));
      buttons[b] = t;
    } else {
      buttons[b] = MakePushButton(grid, &empty_arg_list, BUTTON_TEXTS[b]);
      buttons[b]->addEventHandler(
          new MouseEventHandler<AutoPanel>(this, &AutoPanel::buttonHandler, b == NEXT ? NEXT_EVENTS : LEFT_RELEASE));
    }
  }
  attachForm(grid, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

// Valid only for the buttons IsToggle names, since the cast is unchecked; null until makeButtons
// has run.
JToggleButton *AutoPanel::toggle(Button b) const { return static_cast<JToggleButton *>(buttons[b]); }

bool AutoPanel::isAutoRun() const { return toggle(AUTO_RUN) && toggle(AUTO_RUN)->isSet(); }

void AutoPanel::setAutoRun(bool on) {
  if (toggle(AUTO_RUN)) toggle(AUTO_RUN)->setState(on, false, false);
}

void AutoPanel::buttonHandler(JWindow *w, MouseEvent *e) {
  if (w == buttons[NEXT]) {
    // Left passes 1, right -1 and middle 0. Only NEXT is registered for all three buttons, so the
    // others need no such test.
    if (e->kind & Event::MOUSE_LEFT) incSignal(1);
    else if (e->kind & Event::MOUSE_RIGHT) incSignal(-1);
    else incSignal(0);
  } else if (w == buttons[UNDO]) {
    insertCutBuff();
    incSignal(0);
  } else if (w == buttons[DELETE_LINE]) {
    deleteCurLine();
  } else if (w == buttons[DELETE_FILE]) {
    if (QuestionBox(this, MB_YESNO, "Are you sure you wish to remove report entries for selected file?") == IDYES)
      removeCurRowEntries();
  } else if (w == buttons[REPLACE]) {
    replaceCurrentEntry();
  } else if (w == buttons[ANALYZE]) {
    startScreening(true);
  } else if (w == buttons[NEXT_TUBE]) {
    nextTube();
  }
}

void AutoPanel::toggleHandler(JWindow *w, ToggleButtonEvent *e) {
  if (w == buttons[AUTO_RUN]) {
    startScreening(e->state);
  } else if (w == buttons[OPTIONS]) {
    if (e->state) ShowModal(new AutoOptionDlg(this), toggle(OPTIONS));
  } else if (w == buttons[SORTS]) {
    if (!e->state) return;
    // The panel can be destroyed while the dialog is shown. The flag is therefore copied to the
    // stack, because afterwards even reading a member could touch freed memory; only the local
    // copy tells whether sortDlg may still be written.
    std::shared_ptr<bool> panelAlive = alive;
    sortDlg = new AutoSortDlg(this);
    ShowDialog(sortDlg, toggle(SORTS));
    if (*panelAlive) sortDlg = nullptr; // the panel is still there
  }
}

// Reads one file and screens it in the same call, whether or not AUTO RUN is set, while nextFile
// only reads.
void AutoPanel::nextTube() {
  if (sort.numCategory() == 0) {
    err_printf(ERRCODE(12, 1004), "Choose a sort first!");
    return;
  }
  if (First() && First()->readNextFile(DataSet::READ_REPORT_TABLE)) screenData();
}

// Serves both AUTO RUN and ANALYZE. Switching off needs nothing but the message, as the toggle is
// already released and no further file is requested.
void AutoPanel::startScreening(bool on) {
  if (!on) {
    mprintf("Terminated auto analysis.");
    return;
  }
  if (sort.numCategory() == 0) {
    setAutoRun(false);
    err_printf(ERRCODE(12, 1002), "Choose a sort first!");
    return;
  }
  mprintf("Screening data ...");
  screenData();
}

void AutoPanel::screenData() {
  DataSet *ds = First();
  if (sort.numCategory() == 0 || !ds) return;
  mprintf("Screening data ...");
  if (ds->updateReportCount() > 0 && AutoOpt.clear_existing) {
    // Yes deletes the file's entries and screens, No screens and keeps them, and Cancel skips the
    // screening and ends the run.
    int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to delete current report entries before re-screening?");
    if (answer == IDCANCEL) {
      setAutoRun(false);
      return;
    }
    if (answer == IDYES) removeCurFileEntries();
  }
  if (!sort.screen(ds, Mp)) {
    err_printf(ERRCODE(12, 1000), "%S", &ds->status_text);
    setAutoRun(false);
  } else if (ds->updateReportCount() > 0 || !AutoOpt.enter_ndd) {
    mprintf("Done screening data.");
  } else {
    // Reached only when the file still has no report entry after screening and enter_ndd is set.
    // The entry is made on channel 0, so a data set without channels counts as a failure.
    ds->setDefect(JString(L"NDD"));
    if (ds->numChan() > 0 && ds->addReport(&ds->chans[0])) {
      mprintf("NDD tube.");
    } else {
      err_printf(ERRCODE(12, 1001), "Add report failed.");
      setAutoRun(false);
    }
  }
  // The failures above have cleared the toggle by now, so only a run that is still on continues.
  // ANALYZE with AUTO RUN off ends here after one file.
  if (isAutoRun()) PostMessageW(getWindow(), AUTO_DATASET_MSG, 0, 0);
}

void AutoPanel::nextFile() {
  int flags = DataSet::READ_REPORT_TABLE | (AutoOpt.on_message ? 0 : DataSet::READ_NO_MESSAGE);
  if (First()) First()->readNextFile(flags);
}

LRESULT AutoPanel::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != AUTO_DATASET_MSG) return JForm::defMsgHandler(message, wParam, lParam);
  // The toggle is tested again because it may have been released between the posting and the
  // arrival of the message.
  if (isAutoRun()) nextFile();
  return 0;
}

// Handles the messages waiting for the AUTO RUN button, so that a click made while files were
// being read and screened takes effect before newFileHandler looks at the toggle.
void AutoPanel::pumpMessages() {
  HWND autoRun = buttons[AUTO_RUN] ? buttons[AUTO_RUN]->getWindow() : nullptr;
  if (!autoRun) return;
  MSG msg;
  while (PeekMessageW(&msg, autoRun, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void AutoPanel::newFileHandler(DataSet *ds, NewFileMsgType type, bool isStd) {
  if (ds != First() || !isVisible()) return;
  pumpMessages();
  if (!isAutoRun()) return;
  bool stop;
  // A standard is judged by on_standard alone, whatever the type. Otherwise an invalid file and
  // the end of data stop the run unconditionally, and the options decide the rest: a zero length
  // file with on_zero_length off is passed over.
  if (isStd) {
    stop_reason = L"STD";
    stop = AutoOpt.on_standard;
  } else {
    switch (type) {
    case NEW_FILE_OK: screenData(); return;
    case NEW_FILE_INVALID: stop_reason = L"invalid file"; stop = true; break;
    case NEW_FILE_READ_ERROR: stop_reason = L"file read error"; stop = AutoOpt.on_error; break;
    case NEW_FILE_MESSAGE: stop_reason = L"message"; stop = AutoOpt.on_message; break;
    case NEW_FILE_CONFIG_CHANGE: stop_reason = L"file config change"; stop = AutoOpt.on_config_change; break;
    case NEW_FILE_ZERO_LENGTH: stop_reason = L"zero length file"; stop = AutoOpt.on_zero_length; break;
    case NEW_FILE_END_OF_DATA: stop_reason = L"EOD"; stop = true; break;
    default: return;
    }
  }
  abortOrNext(stop);
}

// A file passed over is left by a posted message, as every file of the run
// is, so that skipping many files never nests reads inside one another.
void AutoPanel::abortOrNext(bool stop) {
  if (!stop) {
    PostMessageW(getWindow(), AUTO_DATASET_MSG, 0, 0);
    return;
  }
  setAutoRun(false);
  err_printf(ERRCODE(12, 1003), "Abort on %S.", &stop_reason);
  stop_reason.clear();
}
