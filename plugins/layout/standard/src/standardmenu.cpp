/*
 * Edits the settings of a standard layout in a form of controls and rebuilds the screen after a
 * change. setLayout binds the form to a layout, showLayout copies its settings into the controls
 * and storeLayout copies them back. A user's change arrives in one of three handlers, which store
 * the whole form, let stdrules adjust dependent settings where needed, and remake the windows. The
 * showing flag keeps these handlers quiet while the form itself fills the controls.
 */
#include <standard/autolibrary.h>
#include <standard/standardlayout.h>
#include <standard/standardmenu.h>
#include <acqdevkit/tester.h>
#include <feedkit/pusher.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <cmath>

namespace {

int const PROMPT_WIDTH = 9;
int const OPTION_PROMPT_WIDTH = 8;
int const RANGE_WIDTH = 4;
COLORREF const RPC_ON_COLOR = RGB(0, 255, 0);
// The position is the component's index: label i belongs to components[i] and to comp[i] in the
// settings. A component added without a label here would pass a null pointer to its check box.
wchar_t const *const COMPONENT_NAMES[NUM_COMPONENTS] = {L"Strips", L"Liss",     L"Report",    L"Compare",
                                                        L"Auto",   L"Test",     L"RPC",       L"Loc Disp",
                                                        L"Oper Type", L"Show Dset"};

// Rounds to the nearest percent instead of cutting off. 0.29 * 100 comes out just below 29 in
// floating point; a plain cast would give 28, and the value would creep down with each show and
// store.
int Percent(double fraction) { return static_cast<int>(std::floor(fraction * 100 + 0.5)); }
double Fraction(JRangeBtn<int> const *b) { return b->getValue() / 100.0; }

// Changes the one bit and keeps the others: options 4 with bit 1 becomes 5 when on and stays 4
// when off.
void SetBit(int &options, int bit, bool on) { options = on ? options | bit : options & ~bit; }

void SelectText(JComboBox *box, JString const &text) {
  int i = box->findStringExact(text);
  box->setCurSel(i, false);
}

} // namespace

// The constructor only clears the state and init builds the controls. Registering the form as
// current is left to StandardLayoutType::makeMenu.
StandardLayoutMenu *MakeStandardLayoutMenu(JWindow *parent, JArgList *list) {
  auto *menu = new StandardLayoutMenu();
  menu->init(parent, list);
  return menu;
}

StandardLayoutMenu *StandardLayoutMenu::current = nullptr;

// With no layout bound the handlers return at once, so the form does nothing until setLayout is
// called.
StandardLayoutMenu::StandardLayoutMenu() : layout(nullptr), showing(false) {}

StandardLayoutMenu::~StandardLayoutMenu() {
  // A replaced form may be destroyed after its successor was registered, so it may only clear a
  // pointer to itself.
  if (current == this) current = nullptr;
}

// A positive rows value fixes the number of rows, and 0 gives a single column. The result is the
// grid inside the frame, which is where the controls have to go. The title passes through "%s", so
// a percent sign in it is not read as a format.
JWindow *StandardLayoutMenu::section(JWindow *column, char const *title, int rows) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "%s", title);
  JArgList args;
  if (rows > 0)
    args.add(WA_NUM_GRID_ROW, rows);
  else
    args.add(WA_NUM_GRID_COL, 1);
  return MakeGrid(frame, &args);
}

// All check boxes made here share toggleHandler, which tells them apart by the button in the
// event.
JToggleButton *StandardLayoutMenu::checkBox(JWindow *parent, wchar_t const *label, int promptWidth) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  args.add(WA_PROMPT_FW, promptWidth);
  JToggleButton *t = MakeToggleButton(parent, &args, label);
  t->addEventHandler(new ToggleButtonHandler<StandardLayoutMenu>(this, &StandardLayoutMenu::toggleHandler));
  return t;
}

// The start value comes after the limits here but before them in the JRangeBtn constructor, so the
// order changes in the call below. The value moves in steps of 1.
JRangeBtn<int> *StandardLayoutMenu::range(JWindow *parent, char const *label, int lo, int hi, int start,
                                          char const *format) {
  auto *b = new JRangeBtn<int>(label, PROMPT_WIDTH, RANGE_WIDTH, start, lo, hi, 1, format);
  b->init(parent, &empty_arg_list);
  b->addEventHandler(new PromptEventHandler<StandardLayoutMenu>(this, &StandardLayoutMenu::rangeHandler));
  return b;
}

void StandardLayoutMenu::init(JWindow *parent, JArgList *list) {
  LayoutMenu::init(parent, list);
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(this, &columnArgs);
  attachForm(column, SIDE_LEFT, SIDE_TOP);

  JWindow *comps = section(column, "Components", 5);
  for (int i = 0; i < NUM_COMPONENTS; ++i) components[i] = checkBox(comps, COMPONENT_NAMES[i], PROMPT_WIDTH);

  JWindow *strips = section(column, "Strip Charts", 0);
  stripCount = range(strips, "Count", 1, 16, 1, "%d");
  // Fractions are edited as whole percents: the limits 5 and 100 correspond to 0.05 and 1.0 in the
  // settings.
  stripFrac = range(strips, "Frac", 5, 100, 5, "%d%");

  JWindow *liss = section(column, "Lissajous", 3);
  lissRows = range(liss, "Rows", 1, 4, 1, "%d");
  lissCols = range(liss, "Cols", 1, 8, 1, "%d");
  lissFrac = range(liss, "Frac", 5, 100, 5, "%d%");
  useMeas = checkBox(liss, L"Use Meas", OPTION_PROMPT_WIDTH);
  useBtns = checkBox(liss, L"Use Btns", OPTION_PROMPT_WIDTH);
  useExp = checkBox(liss, L"Use Exp", OPTION_PROMPT_WIDTH);

  JWindow *cscans = section(column, "Cscans", 3);
  cscanRows = range(cscans, "Rows", 1, 3, 1, "%d");
  cscanCols = range(cscans, "Cols", 1, 3, 1, "%d");
  cscanFrac = range(cscans, "Frac", 5, 100, 5, "%d%");
  cscanMeas = checkBox(cscans, L"Use Meas", OPTION_PROMPT_WIDTH);

  makeAcquisition(column);

  JWindow *compare = section(column, "Compare", 0);
  compareRows = range(compare, "Rows", 1, 20, 1, "%d");

  JWindow *autoSection = section(column, "Auto", 0);
  library = MakeComboBox(autoSection, &empty_arg_list, JString(L"DLL"), PROMPT_WIDTH, 15);
  library->addEventHandler(new ComboBoxHandler<StandardLayoutMenu>(this, &StandardLayoutMenu::comboHandler));
  fillLibraries();
}

void StandardLayoutMenu::makeAcquisition(JWindow *column) {
  JWindow *acq = section(column, "Acquisition", 0);
  rpcSpeed = checkBox(acq, L"RPC Speed", PROMPT_WIDTH);
  numEncoder = range(acq, "Num Encoder", 0, 4, 4, "%d");
  planRows = range(acq, "Plan Rows", 1, 10, 4, "%d");
  JArgList blockArgs;
  blockArgs.add(WA_NUM_GRID_ROW, 2);
  blockArgs.add(WA_MARGIN_WIDTH, 5);
  blockArgs.add(WA_LEFT_MARGIN, 0);
  JWindow *block = MakeGrid(acq, &blockArgs);
  tester = MakeComboBox(block, &empty_arg_list, JString(L"Tester"), PROMPT_WIDTH, 17);
  pusher = MakeComboBox(block, &empty_arg_list, JString(L"Pusher"), PROMPT_WIDTH, 17);
  // Iterating over the addresses of the two members lets one body create and assign both toggles.
  for (JToggleButton **rpc : {&testerRpc, &pusherRpc}) {
    JArgList args;
    args.add(WA_SET_COLOR, RPC_ON_COLOR);
    *rpc = MakeToggleButton(block, &args, L"RPC");
    (*rpc)->addEventHandler(new ToggleButtonHandler<StandardLayoutMenu>(this, &StandardLayoutMenu::toggleHandler));
  }
  // The types are added in index order because the handlers pass the box's selection straight to
  // DoesRpc. A sorted box would break that.
  for (int i = 0; i < TesterType::NumType(); ++i) tester->addString(TesterType::GetName(i));
  for (int i = 0; i < PusherType::NumType(); ++i) pusher->addString(PusherType::GetName(i));
  // Added last, so its index equals NumType(): with three pusher types it is 3, and the range
  // checks before DoesRpc treat it as a pusher that cannot turn the probe.
  pusher->addString(NO_PUSHER);
  for (JComboBox *box : {tester, pusher})
    box->addEventHandler(new ComboBoxHandler<StandardLayoutMenu>(this, &StandardLayoutMenu::comboHandler));
}

void StandardLayoutMenu::fillLibraries() {
  JArray<JFileInfo> found;
  FindFiles(JString(autolib::AUTO_DIR), JString(L"*.dll"), found, FIND_REPLACE_MACROS | FIND_CLEAR_RESULT);
  library->clear(false);
  for (int i = 0; i < found.getCount(); ++i) library->addString(found[i].name);
  // Gives the box a first choice; showLayout later looks up the library named in the layout.
  if (library->getCount() > 0) library->setCurSel(0, false);
}

// Null detaches the form. The controls keep their last values, but handlers and storeLayout no
// longer act on them.
void StandardLayoutMenu::setLayout(StandardLayout *l) {
  layout = l;
  showLayout();
}

void StandardLayoutMenu::showLayout() {
  if (!layout) return;
  // Setting a control may call its handler. Without the flag that handler would store a
  // half-filled form over the very settings being read here.
  showing = true;
  StandardSettings const &s = layout->s;
  for (int i = 0; i < NUM_COMPONENTS; ++i) components[i]->setState(s.comp[i], false, false);
  stripCount->setValue(s.stripCount);
  stripFrac->setValue(Percent(s.stripFrac));
  lissRows->setValue(s.lissRows);
  lissCols->setValue(s.lissCols);
  lissFrac->setValue(Percent(s.lissFrac));
  useExp->setState((s.lissOptions & LISS_USE_EXP) != 0, false, false);
  useMeas->setState((s.lissOptions & LISS_USE_MEAS) != 0, false, false);
  useBtns->setState((s.lissOptions & LISS_USE_BTNS) != 0, false, false);
  cscanRows->setValue(s.cscanRows);
  cscanCols->setValue(s.cscanCols);
  cscanFrac->setValue(Percent(s.cscanFrac));
  cscanMeas->setState((s.cscanOptions & CSCAN_USE_MEAS) != 0, false, false);
  rpcSpeed->setState(s.rpcSpeed, false, false);
  numEncoder->setValue(s.numEncoder);
  planRows->setValue(s.planRows);
  SelectText(tester, s.testerType);
  SelectText(pusher, s.pusherType);
  // Source 1 is the tester and 2 the pusher; with another value both toggles are off.
  testerRpc->setState(s.rpcSource == 1, false, false);
  pusherRpc->setState(s.rpcSource == 2, false, false);
  compareRows->setValue(s.compareRows);
  SelectText(library, s.autoLibrary);
  showing = false;
}

// Overwrites every setting that has a control, so the controls must already reflect this layout,
// which setLayout sees to. The options are rebuilt from zero, so a bit without a check box here
// does not survive.
void StandardLayoutMenu::storeLayout() {
  if (!layout) return;
  StandardSettings &s = layout->s;
  for (int i = 0; i < NUM_COMPONENTS; ++i) s.comp[i] = components[i]->isSet();
  s.stripCount = stripCount->getValue();
  s.stripFrac = Fraction(stripFrac);
  s.lissRows = lissRows->getValue();
  s.lissCols = lissCols->getValue();
  s.lissFrac = Fraction(lissFrac);
  s.lissOptions = 0;
  SetBit(s.lissOptions, LISS_USE_EXP, useExp->isSet());
  SetBit(s.lissOptions, LISS_USE_MEAS, useMeas->isSet());
  SetBit(s.lissOptions, LISS_USE_BTNS, useBtns->isSet());
  s.cscanRows = cscanRows->getValue();
  s.cscanCols = cscanCols->getValue();
  s.cscanFrac = Fraction(cscanFrac);
  s.cscanOptions = cscanMeas->isSet() ? CSCAN_USE_MEAS : 0;
  s.rpcSpeed = rpcSpeed->isSet();
  s.numEncoder = numEncoder->getValue();
  s.planRows = planRows->getValue();
  // The name is stored, not the index, and showLayout finds the entry again by its exact text.
  s.testerType = tester->getCurString();
  s.pusherType = pusher->getCurString();
  s.rpcSource = stdrules::RpcSourceOf(testerRpc->isSet(), pusherRpc->isSet());
  s.compareRows = compareRows->getValue();
  s.autoLibrary = library->getCurString();
}

// Switching an "RPC" toggle on asks the type chosen beside it; a type that
// cannot turn the rotating probe switches it back.
bool StandardLayoutMenu::rpcRefused(JToggleButton *toggle) {
  // Without a selection, or with an index past the known types, the answer counts as no, and
  // DoesRpc is not asked.
  bool isTester = toggle == testerRpc;
  JComboBox *box = isTester ? tester : pusher;
  int index = box->getCurSel();
  bool does = false;
  if (isTester)
    does = index >= 0 && index < TesterType::NumType() && TesterType::DoesRpc(index);
  else
    does = index >= 0 && index < PusherType::NumType() && PusherType::DoesRpc(index);
  if (!does) {
    // The caller returns on true before it stores anything, so the settings keep the source they
    // had.
    toggle->setState(false, false, false);
    JString type = box->getCurString();
    warn_printf(ERRCODE(2, 1000), "%S does not support RPC", &type);
    return true;
  }
  (isTester ? pusherRpc : testerRpc)->setState(false, false, false);
  // The other toggle has just been switched off, so storeLayout finds one source instead of two
  // competing ones.
  return false;
}

void StandardLayoutMenu::remake() { remakeLayout(layout); }

// The refusal test comes before storeLayout, so a rejected RPC source does not enter the settings.
// ComponentToggled may change further settings, and the closing showLayout brings them back onto
// the controls.
void StandardLayoutMenu::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  if (showing || !layout) return;
  JToggleButton *t = e->button;
  if ((t == testerRpc || t == pusherRpc) && e->state && rpcRefused(t)) return;
  storeLayout();
  // Stays -1 for a toggle that is not a component, such as "Use Meas" or an RPC toggle, and
  // ComponentToggled is called with that value too.
  int which = -1;
  for (int i = 0; i < NUM_COMPONENTS; ++i)
    if (components[i] == t) which = i;
  stdrules::ComponentToggled(layout->s, which, e->state);
  remake();
  showLayout();
}

// The three fraction buttons are recognised by their address, and only they run FractionEntered.
// showLayout follows because that rule may alter values other than the one entered.
void StandardLayoutMenu::rangeHandler(JWindow *w, PromptEvent *) {
  if (showing || !layout) return;
  storeLayout();
  if (w == stripFrac || w == lissFrac || w == cscanFrac) stdrules::FractionEntered(layout->s);
  showLayout();
  remake();
}

// Choosing a type that cannot turn the probe clears its RPC toggle without a message. This has to
// precede storeLayout, or rpcSource would name a device unable to do it. The controls already show
// what is stored, so no showLayout follows.
void StandardLayoutMenu::comboHandler(JWindow *w, ComboBoxEvent *e) {
  if (showing || !layout || e->kind != ComboBoxEvent::SELECTED) return;
  if (w == tester) {
    int i = tester->getCurSel();
    if (!(i >= 0 && i < TesterType::NumType() && TesterType::DoesRpc(i))) testerRpc->setState(false, false, false);
  } else if (w == pusher) {
    int i = pusher->getCurSel();
    if (!(i >= 0 && i < PusherType::NumType() && PusherType::DoesRpc(i))) pusherRpc->setState(false, false, false);
  }
  storeLayout();
  remake();
}
