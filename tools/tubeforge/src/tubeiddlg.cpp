/*
 * Edits the section, row and column of the current tube, or steps the columns of a whole row, in a
 * dialog that works beside the map. Edits go straight into the global SG, so the map shows them at
 * once, while a copy of the model from the start is kept for going back. OK refuses ids that occur
 * twice and turns all edits into one undo step; Cancel restores the copy. The current tube is
 * SG.last_selected, and a handler on the map refreshes the fields when a click or drag changes it.
 */
#include <tubeforge/tubeiddlg.h>
#include <tavik/jrowpack.h>
#include <tubeforge/groupparamdlg.h>
#include <tubeforge/tubeforge.h>
#include <algorithm>
#include <tuple>
#include <vector>

// The one open dialog, or null; it keeps a second from opening and is cleared by the destructor.
TubeIDDlg *TubeIdDialog = nullptr;

namespace {
ERRCODE const SAME_ID(4, 1010);
ERRCODE const STEP_MAKES_SAME_ID(4, 1011);
int const MAX_COLUMN = 999;

typedef std::tuple<int, int, int, int> IdAt; // section, row, column, tube index

// The first tube whose id another one has, with the given columns; -1 for none.
int Duplicate(SteamGen const &sg, std::vector<short> const &cols) {
  std::vector<IdAt> ids;
  for (int i = 0; i < sg.numTube(); ++i) ids.emplace_back(sg[i].sec, sg[i].row, cols[i], i);
  // Sorting makes equal ids neighbours, so one pass finds them. The index breaks ties: if tubes 4
  // and 9 share an id, the result is 9.
  std::sort(ids.begin(), ids.end());
  for (size_t k = 1; k < ids.size(); ++k)
    if (std::get<0>(ids[k]) == std::get<0>(ids[k - 1]) && std::get<1>(ids[k]) == std::get<1>(ids[k - 1]) &&
        std::get<2>(ids[k]) == std::get<2>(ids[k - 1]))
      return std::get<3>(ids[k]);
  return -1;
}

std::vector<short> Columns(SteamGen const &sg) {
  std::vector<short> cols;
  for (int i = 0; i < sg.numTube(); ++i) cols.push_back(sg[i].col);
  return cols;
}

JString SecText(int v) { return SG.tubeLabel(2, v); }
JString RowText(int v) { return SG.tubeLabel(0, v); }
JString ColText(int v) { return SG.tubeLabel(1, v); }

JRangeBtn<int> *IdField(JWindow *parent, JString const &label, JString (*text)(int)) {
  auto *b = new JRangeBtn<int>(static_cast<char const *>(label), -1, 4, 0, 0, 999, 1, text);
  b->init(parent, &empty_arg_list);
  return b;
}
} // namespace

int FindDuplicateTube(SteamGen const &sg) { return Duplicate(sg, Columns(sg)); }

// Works out the new columns in a separate list, checks them, and writes them only if all ids stay
// different, so a refused step leaves the model unchanged. On refusal, clash receives the id two
// tubes would have had.
bool IncrementColumns(SteamGen &sg, int sec, int row, int step, JString *clash) {
  std::vector<short> cols = Columns(sg);
  for (int i = 0; i < sg.numTube(); ++i) {
    int c = cols[i];
    if (sg[i].sec == sec && sg[i].row == row) c += step;
    // Held to 0 through 999, so a step at the edge can cause a clash: columns 998 and 999 stepped
    // by 1 both become 999, and the step is refused.
    cols[i] = static_cast<short>(std::max(0, std::min(MAX_COLUMN, c)));
  }
  int same = Duplicate(sg, cols);
  if (same >= 0) {
    // Takes the column from the new list, since the tube itself still has its old one.
    if (clash) *clash = sg.idToString(sg[same].row, cols[same], sg[same].sec);
    return false;
  }
  for (int i = 0; i < sg.numTube(); ++i) sg[i].col = cols[i];
  return true;
}

void ShowTubeIDDlg(TubeForge *main) {
  if (TubeIdDialog) return;
  TubeIdDialog = new TubeIDDlg(main);
  ShowDialog(TubeIdDialog);
}

// The copy of SG is taken in the initialiser list, before any handler can change a tube.
TubeIDDlg::TubeIDDlg(TubeForge *mainWindow)
    : JDialog(mainWindow, L"Edit Tube ID", DIALOG_BUTTON_BAR), main(mainWindow), before(SG), changed(false),
      secField(nullptr), rowField(nullptr), colField(nullptr), incButton(nullptr), mapHandler(nullptr) {
  init(nullptr, &empty_arg_list);
  JString incText;
  incText.set("INC ALL %S IN %S", &SG.col_name, &SG.row_name);
  incButton = addPushButton(incText, SIDE_LEFT);
  incButton->addEventHandler(new MouseEventHandler<TubeIDDlg>(
      this, &TubeIDDlg::incrementHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_RIGHT));
  JWindow *row = MakeRowPack(clientForm, &empty_arg_list);
  clientForm->attachForm(row, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  secField = IdField(row, SG.hasSecs() ? SG.sec_name : JString(L"SEC"), &SecText);
  rowField = IdField(row, SG.row_name, &RowText);
  colField = IdField(row, SG.col_name, &ColText);
  for (JRangeBtn<int> *f : {secField, rowField, colField})
    f->addEventHandler(new PromptEventHandler<TubeIDDlg>(this, &TubeIDDlg::idChangeHandler));
  int any = Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  // The handler is kept because the map outlives the dialog and would otherwise go on calling it
  // after it is gone.
  mapHandler = main->getMap()->addEventHandler(new MouseEventHandler<TubeIDDlg>(
      this, &TubeIDDlg::mapMouseHandler, Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | any));
  configureAll(false);
  showTube();
  secField->setFocus();
}

TubeIDDlg::~TubeIDDlg() {
  if (TubeIdDialog == this) TubeIdDialog = nullptr;
  // Forge still equal to main shows that the main window, and so its map, exists; if the window
  // went first, the map is not touched.
  if (Forge == main && mapHandler) {
    main->getMap()->_removeEventHandler(mapHandler);
    delete mapHandler;
  }
}

// The index is checked on each use, because it is -1 with nothing selected and edits elsewhere can
// shrink the tube list.
int TubeIDDlg::currentTube() const {
  int t = SG.last_selected;
  return t >= 0 && t < SG.numTube() ? t : -1;
}

void TubeIDDlg::showTube() {
  int t = currentTube();
  if (t < 0) return;
  secField->setValue(SG[t].sec);
  rowField->setValue(SG[t].row);
  colField->setValue(SG[t].col);
}

void TubeIDDlg::mapMouseHandler(JWindow *, MouseEvent *e) {
  if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT) || e->kind == (Event::MOUSE_DRAG | Event::MOUSE_LEFT))
    showTube();
}

// Writes all three fields on any change. An id that matches another tube's is accepted for the
// moment, so ids can be swapped in steps; finish checks for duplicates.
void TubeIDDlg::idChangeHandler(JWindow *, PromptEvent *) {
  int t = currentTube();
  if (t < 0) return;
  SG[t].sec = static_cast<short>(secField->getValue());
  SG[t].row = static_cast<short>(rowField->getValue());
  SG[t].col = static_cast<short>(colField->getValue());
  SG.setModified();
  changed = true;
  main->getMap()->drawTube(t);
}

void TubeIDDlg::incrementHandler(JWindow *, MouseEvent *e) {
  if (currentTube() < 0) return;
  // The left button adds one to each column of the row, the right button takes one away.
  int step = (e->kind & Event::MOUSE_RIGHT) ? -1 : 1;
  JString clash;
  if (!IncrementColumns(SG, secField->getValue(), rowField->getValue(), step, &clash)) {
    ErrorBox(this, STEP_MAKES_SAME_ID, "Cannot change the ids: two tubes would be %S.", &clash);
    return;
  }
  showTube();
  SG.setModified();
  changed = true;
  main->getMap()->draw();
}

// The edits become one undo step that holds the model as the dialog found it;
// the tubes go back into id order with the current tube kept current.
bool TubeIDDlg::finish() {
  int same = FindDuplicateTube(SG);
  if (same >= 0) {
    JString id = SG.idToString(SG[same].row, SG[same].col, SG[same].sec);
    ErrorBox(this, SAME_ID, "Two tubes have the id %S.\nGive one of them another id.", &id);
    return false;
  }
  int t = currentTube();
  SteamGen edited(SG);
  // saveUndo records SG as it stands, so the original model is put in place for that call and the
  // edited one is brought back after it.
  SG = before;
  main->saveUndo("Edit Tube ID");
  Tube current = t >= 0 ? edited[t] : Tube();
  SG = edited;
  SG.setModified();
  SG.sortRowCol();
  // Sorting changes the indices, so the tube is found again by its id, which the check above has
  // shown to be its own.
  if (t >= 0) SG.last_selected = SG.findTube(current.row, current.col, current.sec);
  main->getMap()->draw();
  return true;
}

void TubeIDDlg::okHandler() {
  // Without changes no undo step is recorded and the tubes are not sorted.
  if (changed && !finish()) return;
  JDialog::okHandler();
}

void TubeIDDlg::cancelHandler() {
  if (!AskBeforeCancel(this, changed)) return;
  main->mprintf("Tube ID's unchanged.");
  // Puts back the whole model, not just the ids, so any other change made while the dialog was
  // open goes as well.
  SG = before;
  main->getMap()->draw();
  JDialog::cancelHandler();
}
