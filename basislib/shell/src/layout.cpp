/*
 * Carries the window handling shared by screen layouts. A layout owns at most one form:
 * createWindows builds it and hands it to the createWindows(JForm *) hook, remakeLayout replaces
 * it and destroyWindows drops it. The form reports back through two event handlers, which keep the
 * pointer current and pass visibility on to showHandler. Location bar calls all go through one
 * loop over getLocBar. A layout counts as valid only while it has a name, and without one it gets
 * no windows.
 */
#include <basislib/layout.h>
#include <basislib/layoutmenu.h>
#include <basislib/locbar.h>
#include <basislib/quelmain.h>
#include <tavik/jevent.h>
#include <tavik/jform.h>

Layout::Layout(LayoutType *type)
    : type(type), form(nullptr), showReport(true), showCompare(true), showAutoLoc(true), showScreening(true),
      showCurve(true), showHistory(true) {}

// Each layout keeps its own windows: two owners of one form would both destroy it.
Layout::Layout(Layout const &src) : type(src.type), form(nullptr) { copySettings(src); }

// The target keeps its own form, which was built for the old settings; the caller must remake the
// windows to see the new ones.
Layout &Layout::operator=(Layout const &src) {
  type = src.type;
  copySettings(src);
  return *this;
}

void Layout::copySettings(Layout const &src) {
  name = src.name;
  showReport = src.showReport;
  showCompare = src.showCompare;
  showAutoLoc = src.showAutoLoc;
  showScreening = src.showScreening;
  showCurve = src.showCurve;
  showHistory = src.showHistory;
}

Layout::~Layout() { destroyWindows(); }

// These are the neutral defaults for a layout that lacks a feature: no window object, a count of
// zero, nothing done. The two that answer true, allowScreenChange and loadSetup, let the caller
// carry on.
void Layout::createWindows(JForm *) {}
void Layout::showHandler(bool) {}
bool Layout::isValid() const { return name.notNull(); }
void Layout::setLissDefectCode(int, int, JString) {}
void Layout::setReportTable() {}
void Layout::screenData() {}
void Layout::IO(JFile &) {}
LocBar *Layout::getLocBar(int) { return nullptr; }
Lissajous *Layout::getLiss(int) { return nullptr; }
StripChart *Layout::getStrip(int) { return nullptr; }
Lissajous *Layout::getDsetLiss(int, bool) { return nullptr; }
int Layout::expHeight() const { return 0; }
int Layout::stripHeight() const { return 0; }
bool Layout::showDataSet() const { return false; }
bool Layout::hasRept() const { return false; }
bool Layout::hasTest() const { return false; }
bool Layout::hasRpc() const { return false; }
int Layout::numLissCol() const { return 0; }
void Layout::dropStripCursors(int) {}
void Layout::liftStripCursors(int) {}
void Layout::setMenuData() {}
void Layout::getMenuData() {}
// Clearing the name also makes the layout invalid, so createWindows builds nothing until a name is
// set.
void Layout::setDefaults() { name.clear(); }
void Layout::enableTestMenus(bool) {}
bool Layout::allowScreenChange() { return true; }
int Layout::numStrip() const { return 0; }
int Layout::numLiss() const { return 0; }
int Layout::numCscan() const { return 0; }
bool Layout::loadSetup() const { return true; }
AcqPanel *Layout::getAcqPanel() { return nullptr; }

void Layout::createWindows(JWindow *parent, JArgList *args) {
  if (!isValid()) return;
  form = MakeForm(parent, args);
  // Both handlers are in place before the hook fills the form, so a show or destroy event raised
  // while it is being filled is not missed.
  form->addEventHandler(new DestroyEventHandler<Layout>(this, &Layout::formDestroyed));
  form->addEventHandler(new ShowEventHandler<Layout>(this, &Layout::formShown));
  createWindows(form);
}

void Layout::remakeLayout(JWindow *parent) {
  JForm *old = form;
  // The old form is set aside first, so if the layout has become invalid, form stays null and the
  // old windows simply go away.
  form = nullptr;
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  // The new form is created unmapped, then sized and shown in one go, so it is not seen half laid
  // out.
  args.add(WA_IS_MAPPED, false);
  createWindows(parent, &args);
  if (form) {
    form->configureAll(true);
    form->show(true);
    SetWindowPos(*form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  delete old;
}

void Layout::show(bool shown) {
  if (form) form->show(shown);
}

void Layout::destroyWindows() {
  JForm *old = form;
  // Cleared before the delete, so code that runs while the form is being destroyed finds no form,
  // and a second call deletes nothing.
  form = nullptr;
  delete old;
}

// Visits the location bars of one data set. Bars must be numbered from 0 without gaps, since the
// first null ends the loop. With bars of data sets 0, 1, 0 and dset 0, act runs for bars 0 and 2.
template <class Act> void Layout::forEachLocBar(int dset, Act act) {
  for (int i = 0;; ++i) {
    LocBar *bar = getLocBar(i);
    if (!bar) return;
    if (bar->dsetNum() == dset) act(bar);
  }
}

void Layout::resetLocBar(int dset, bool redraw) {
  forEachLocBar(dset, [redraw](LocBar *bar) { bar->reset(redraw); });
}

void Layout::drawTick(int dset, int tick, float position) {
  forEachLocBar(dset, [tick, position](LocBar *bar) { bar->drawTick(tick, position); });
}

void Layout::updateLocBar(int dset) {
  forEachLocBar(dset, [](LocBar *bar) { bar->updateLandmarks(); });
}

void Layout::drawLocBar(int dset, bool redraw) {
  forEachLocBar(dset, [redraw](LocBar *bar) { bar->draw(redraw); });
}

int Layout::getTypeIndex() const { return type->index; }
JString Layout::getTypeName() const { return type->name(); }

// A replaced form is destroyed after its successor is in place.
void Layout::formDestroyed(JWindow *window, DestroyEvent *) {
  // If the form goes down by another route, clearing the pointer here keeps destroyWindows from
  // deleting it again.
  if (window == form) form = nullptr;
}

void Layout::formShown(JWindow *, ShowEvent *e) { showHandler(e->shown); }

void LayoutMenu::init(JWindow *parent, JArgList *list) { JForm::init(parent, list); }

void LayoutMenu::remakeLayout(Layout *layout) {
  if (Mp && layout) Mp->remakeLayout(layout);
}
