/*
 * Lays out the children of a form whose sides are attached to the form, to a sibling or to a
 * fraction of the form's size. JForm keeps the attachments in one FormConstraint per child;
 * configure copies them into plain FormChild records, has LayoutFormChildren work out the places
 * and moves the children in a batch. Each direction is a linear system of its own with two
 * unknowns per child, the first and last pixel it covers. A form size of 0 asks for the natural
 * size. The attach calls only record, so configure must run before they show.
 */
#include <tavik/jform.h>
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include "childgeometry.h"
#include <algorithm>
#include <vector>

// ---------------------------------------------------------------- constraint

FormConstraint::FormConstraint(int const defaultOffset[4]) {
  for (int s = 0; s < 4; ++s) {
    kind[s] = ATTACH_NONE;
    widget[s] = nullptr;
    fraction[s] = 0;
    offset[s] = defaultOffset[s];
  }
}

FormConstraint::~FormConstraint() {}

int FormConstraint::Index(AttachSide side, AttachSide which) const {
  return 2 * widget[side]->childNum() + which % 2;
}

FormChild MakeFormChild(int x, int y, int width, int height) {
  FormChild c;
  c.X = x;
  c.Y = y;
  c.Width = width;
  c.Height = height;
  for (int s = 0; s < 4; ++s) {
    c.kind[s] = ATTACH_NONE;
    c.sibling[s] = -1;
    c.fraction[s] = 0;
    c.offset[s] = 0;
  }
  return c;
}

// ---------------------------------------------------------------- solver

namespace {
struct Direction {
  int first, last; // the sides
  explicit Direction(int orientation)
      : first(orientation == FORM_HORIZONTAL ? SIDE_LEFT : SIDE_TOP),
        last(orientation == FORM_HORIZONTAL ? SIDE_RIGHT : SIDE_BOTTOM) {}
};

int PositionOf(FormChild const &c, int orientation) { return orientation == FORM_HORIZONTAL ? c.X : c.Y; }
int ExtentOf(FormChild const &c, int orientation) { return orientation == FORM_HORIZONTAL ? c.Width : c.Height; }

// The unknown of the sibling's first or last edge; -1 when the sibling is not
// one of the children (its row then stays empty and the system singular).
int SiblingUnknown(FormChild const &c, int side, int n, int edge) {
  int j = c.sibling[side];
  if (j < 0 || j >= n) return -1;
  return 2 * j + edge;
}

// Writes row 2i, the equation for the child's first pixel. Both edges are counted inclusively, so
// extent = last - first + 1, which is where the ones in the right-hand sides come from.
void FirstEdgeRow(FormChild const &c, int i, int n, Direction d, int orientation, int W, JMatrix<double> &A,
                  JMatrix<double> &b) {
  int row = 2 * i, F = d.first, L = d.last;
  int p = PositionOf(c, orientation), s = ExtentOf(c, orientation);
  switch (c.kind[F]) {
  case ATTACH_NONE:
    A[row][row] = 1;
    if (c.kind[L] == ATTACH_NONE) {
      b[row][0] = p;
    } else {
      // Only the far edge is attached, so the child keeps its size: first - last = 1 - s. With s =
      // 50 and last = 99, first is 50.
      A[row][row + 1] = -1;
      b[row][0] = 1 - s;
    }
    break;
  case ATTACH_FORM:
    A[row][row] = 1;
    b[row][0] = c.offset[F];
    break;
  case ATTACH_WIDGET: {
    int j = SiblingUnknown(c, F, n, 1);
    if (j < 0) break;
    A[row][row] = 1;
    A[row][j] += -1;
    // first = sibling's last + offset + 1: a sibling ending at 49 and an offset of 5 give 55.
    b[row][0] = c.offset[F] + 1;
    break;
  }
  case ATTACH_OPPOSITE_WIDGET: {
    int j = SiblingUnknown(c, F, n, 0);
    if (j < 0) break;
    A[row][row] = 1;
    // Added, not assigned: for a child attached to itself j equals row, and the 1 must cancel to 0
    // and leave the matrix singular instead of turning into -1.
    A[row][j] += -1;
    b[row][0] = c.offset[F];
    break;
  }
  case ATTACH_FRACTION:
    A[row][row] = 1;
    // W - 1 is the last pixel, so with W = 201 a fraction of 0.5 gives 100 and 1 gives 200. The
    // side's offset plays no part.
    b[row][0] = (W - 1) * c.fraction[F];
    break;
  }
}

void LastEdgeRow(FormChild const &c, int i, int n, Direction d, int orientation, int W, JMatrix<double> &A,
                 JMatrix<double> &b) {
  int row = 2 * i + 1, F = d.first, L = d.last;
  int p = PositionOf(c, orientation), s = ExtentOf(c, orientation);
  switch (c.kind[L]) {
  case ATTACH_NONE:
    A[row][row] = 1;
    if (c.kind[F] == ATTACH_NONE) {
      b[row][0] = p + s - 1;
    } else {
      A[row][row - 1] = -1;
      b[row][0] = s - 1;
    }
    break;
  case ATTACH_FORM:
    A[row][row] = 1;
    // With W = 200 and an offset of 10 the last pixel is 189, which leaves 190 to 199 free.
    b[row][0] = W - c.offset[L] - 1;
    break;
  case ATTACH_WIDGET: {
    int j = SiblingUnknown(c, L, n, 0);
    if (j < 0) break;
    A[row][row] = 1;
    A[row][j] += -1;
    b[row][0] = -1 - c.offset[L];
    break;
  }
  case ATTACH_OPPOSITE_WIDGET: {
    int j = SiblingUnknown(c, L, n, 1);
    if (j < 0) break;
    A[row][row] = 1;
    A[row][j] += -1;
    b[row][0] = -c.offset[L];
    break;
  }
  case ATTACH_FRACTION:
    A[row][row] = 1;
    b[row][0] = (W - 1) * c.fraction[L];
    break;
  }
}
} // namespace

void BuildFormSystem(FormChild const *children, int n, int orientation, int W, JMatrix<double> &A,
                     JMatrix<double> &b) {
  A = JMatrix<double>(2 * n, 2 * n);
  b = JMatrix<double>(2 * n, 1);
  Direction d(orientation);
  for (int i = 0; i < n; ++i) {
    FirstEdgeRow(children[i], i, n, d, orientation, W, A, b);
    LastEdgeRow(children[i], i, n, d, orientation, W, A, b);
  }
}

// Solves A * x = b. When the division throws, result is not assigned and the caller's values stay.
bool SolveFormOrientation(FormChild const *children, int n, int orientation, int W, JMatrix<double> &result) {
  JMatrix<double> A(0, 0), b(0, 0);
  BuildFormSystem(children, n, orientation, W, A, b);
  try {
    result = b / A;
  } catch (TavikException &) {
    return false;
  }
  return true;
}

namespace {
// One child's record while the natural size is worked out.
struct SizeWork {
  int extent;
  int kindF, kindL;
  int siblingF, siblingL;
  int offsetF, offsetL;
  int start, end;
  // placed: start and end can be used by siblings. firstDone: the first side has been dealt with.
  // pushed: the sibling at the last side has been moved clear.
  bool placed, firstDone, pushed;
};

// A fraction depends on the form's size, which is what is being looked for, so the side counts as
// free.
int WithoutFraction(int kind) { return kind == ATTACH_FRACTION ? ATTACH_NONE : kind; }

bool ValidSibling(int j, int n) { return j >= 0 && j < n; }
} // namespace

// Finds the size by laying the children out from 0 and letting them push their siblings along.
// With extents 50 and 30, the first child at offset 10 covers 10 to 59, the second attached to it
// with offset 5 covers 65 to 94, and a last offset of 10 gives 95 + 10 = 105.
int FormNaturalSize(FormChild const *children, int n, int orientation) {
  Direction d(orientation);
  std::vector<SizeWork> work(n);
  for (int i = 0; i < n; ++i) {
    FormChild const &c = children[i];
    SizeWork &k = work[i];
    k.extent = ExtentOf(c, orientation);
    k.kindF = WithoutFraction(c.kind[d.first]);
    k.kindL = WithoutFraction(c.kind[d.last]);
    k.siblingF = c.sibling[d.first];
    k.siblingL = c.sibling[d.last];
    k.offsetF = c.offset[d.first];
    k.offsetL = c.offset[d.last];
    k.start = k.end = 0;
    k.placed = k.firstDone = k.pushed = false;
    if (k.kindF == ATTACH_NONE || k.kindF == ATTACH_FORM) {
      k.start = k.offsetF;
      k.end = k.start + k.extent - 1;
      k.placed = k.firstDone = true;
    }
  }
  // Every child sets each flag once, so this ends, cycles included.
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < n; ++i) {
      SizeWork &k = work[i];
      if (!k.firstDone && k.kindF == ATTACH_WIDGET && ValidSibling(k.siblingF, n) && work[k.siblingF].placed) {
        int candidate = work[k.siblingF].end + k.offsetF + 1;
        // Starts only grow, because the child may already have been pushed further by a sibling's
        // last side.
        if (k.start < candidate) {
          k.start = candidate;
          k.end = k.start + k.extent - 1;
        }
        k.placed = k.firstDone = true;
        changed = true;
      }
      if (k.placed && !k.pushed && k.kindL == ATTACH_WIDGET && ValidSibling(k.siblingL, n)) {
        SizeWork &j = work[k.siblingL];
        // The sibling must begin after this child's last pixel plus the offset, the same rule as
        // the solver's equation turned round.
        int candidate = k.start + k.extent + k.offsetL;
        if (j.start < candidate) {
          j.start = candidate;
          j.end = j.start + j.extent - 1;
        }
        j.placed = true;
        k.pushed = true;
        changed = true;
      }
    }
  }
  int size = 0;
  for (int i = 0; i < n; ++i) {
    SizeWork const &k = work[i];
    int reach = k.end + 1;
    // On a side attached to a sibling the offset is measured from that sibling, not from the
    // form's edge.
    if (k.kindL == ATTACH_NONE || k.kindL == ATTACH_FORM) reach += k.offsetL;
    size = std::max(size, reach);
  }
  return size;
}

// The cast cuts fractions off: edges 99.5 and 199 give x = 99 and, from 100.5, a width of 100.
FormPlacement FormChildPlacement(JMatrix<double> const &x, JMatrix<double> const &y, int i) {
  FormPlacement p;
  p.x = static_cast<int>(x[2 * i][0]);
  p.width = static_cast<int>(x[2 * i + 1][0] - x[2 * i][0] + 1);
  p.y = static_cast<int>(y[2 * i][0]);
  p.height = static_cast<int>(y[2 * i + 1][0] - y[2 * i][0] + 1);
  return p;
}

// A direction of size 0 gets its natural size, and resize tells the caller to make the window fit.
// out needs room for n entries and is not touched when n is 0 or less.
FormLayoutResult LayoutFormChildren(FormChild const *children, int n, int clientWidth, int clientHeight,
                                    FormPlacement *out) {
  FormLayoutResult r = {clientWidth, clientHeight, false, {false, false}};
  if (n <= 0) return r;
  if (r.width == 0) {
    r.width = FormNaturalSize(children, n, FORM_HORIZONTAL);
    r.resize = true;
  }
  if (r.height == 0) {
    r.height = FormNaturalSize(children, n, FORM_VERTICAL);
    r.resize = true;
  }
  // A direction that cannot be solved keeps zeros: first edge 0, extent 1.
  JMatrix<double> x(2 * n, 1), y(2 * n, 1);
  r.failed[FORM_HORIZONTAL] = !SolveFormOrientation(children, n, FORM_HORIZONTAL, r.width, x);
  r.failed[FORM_VERTICAL] = !SolveFormOrientation(children, n, FORM_VERTICAL, r.height, y);
  for (int i = 0; i < n; ++i) out[i] = FormChildPlacement(x, y, i);
  return r;
}

// ---------------------------------------------------------------- the form

JForm::JForm() : inConfigure(false) {
  for (int s = 0; s < 4; ++s) defaultOffset[s] = 0;
}

JForm::~JForm() {}

JForm *MakeForm(JWindow *parent, JArgList *args) {
  JForm *f = new JForm();
  f->init(parent, args);
  return f;
}

void JForm::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ResizeEventHandler<JForm>(this, &JForm::resizeHandler));
}

void JForm::resizeHandler(JWindow *, ResizeEvent *) {
  // The moves and the resize made by configure can bring events back here; the flag keeps them
  // from starting a nested layout.
  if (!inConfigure) configure(false);
}

void JForm::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_VERTICAL_MARGIN)
      setDefaultVerticalOffset(list->val(i));
    else if (id == WA_HORIZONTAL_MARGIN)
      setDefaultHorizontalOffset(list->val(i));
  }
}

void JForm::setDefaultOffset(int offset) {
  setDefaultHorizontalOffset(offset);
  setDefaultVerticalOffset(offset);
}

// The offsets are copied into a constraint when it is created, so a change reaches children
// inserted later, not those already present.
void JForm::setDefaultHorizontalOffset(int offset) {
  defaultOffset[SIDE_LEFT] = defaultOffset[SIDE_RIGHT] = offset;
}

void JForm::setDefaultVerticalOffset(int offset) { defaultOffset[SIDE_TOP] = defaultOffset[SIDE_BOTTOM] = offset; }

void JForm::insertChild(JWindow *child, JArgList *) { initConstraint(child); }

void JForm::initConstraint(JWindow *child) {
  if (child) child->setParentData(new FormConstraint(defaultOffset));
}

FormConstraint *JForm::getConstraint(JWindow *child) const {
  return child ? dynamic_cast<FormConstraint *>(child->getParentData()) : nullptr;
}

FormConstraint *JForm::getCons(int i) const {
  return i >= 0 && i < numChild() ? getConstraint(child(i)) : nullptr;
}

FormConstraint *JForm::sideOf(JWindow *w, AttachSide s) const {
  // SIDE_NONE is refused here, which lets attachForm and attachOff take unused arguments and skip
  // them.
  if (s < SIDE_LEFT || s >= SIDE_NONE) return nullptr;
  return getConstraint(w);
}

void JForm::attachNone(JWindow *w, AttachSide s) {
  FormConstraint *k = sideOf(w, s);
  if (!k) return;
  k->kind[s] = ATTACH_NONE;
  k->widget[s] = nullptr;
  k->fraction[s] = 0;
}

void JForm::attachForm(JWindow *w, AttachSide a, AttachSide b, AttachSide c, AttachSide d) {
  for (AttachSide s : {a, b, c, d}) {
    FormConstraint *k = sideOf(w, s);
    if (!k) continue;
    k->kind[s] = ATTACH_FORM;
    k->widget[s] = nullptr;
    k->fraction[s] = 0;
  }
}

void JForm::attach(JWindow *w, AttachSide s, JWindow *other) {
  if (!other || other == this) {
    attachForm(w, s, SIDE_NONE, SIDE_NONE, SIDE_NONE);
    return;
  }
  FormConstraint *k = sideOf(w, s);
  if (!k) return;
  k->kind[s] = ATTACH_WIDGET;
  k->widget[s] = other;
  k->fraction[s] = 0;
}

void JForm::attachOpp(JWindow *w, AttachSide s, JWindow *other) {
  FormConstraint *k = sideOf(w, s);
  if (!k) return;
  k->kind[s] = ATTACH_OPPOSITE_WIDGET;
  k->widget[s] = other;
  k->fraction[s] = 0;
}

void JForm::attachFrac(JWindow *w, AttachSide s, double f) {
  FormConstraint *k = sideOf(w, s);
  if (!k) return;
  k->kind[s] = ATTACH_FRACTION;
  k->widget[s] = nullptr;
  k->fraction[s] = f;
}

void JForm::attachOff(JWindow *w, AttachSide a, int oa, AttachSide b, int ob, AttachSide c, int oc, AttachSide d,
                      int od) {
  std::pair<AttachSide, int> const pairs[4] = {{a, oa}, {b, ob}, {c, oc}, {d, od}};
  for (auto const &p : pairs) {
    FormConstraint *k = sideOf(w, p.first);
    if (k) k->offset[p.first] = p.second;
  }
}

// Sides attached to the leaving child become free before the layout, so that no constraint keeps a
// pointer to it. While the form itself is being destroyed a new layout would serve no purpose.
void JForm::removeChild(JWindow *gone) {
  if (beingDestroyed()) return;
  for (int i = 0; i < numChild(); ++i) {
    FormConstraint *k = getCons(i);
    if (!k) continue;
    for (int s = 0; s < 4; ++s)
      if (k->widget[s] == gone) attachNone(child(i), static_cast<AttachSide>(s));
  }
  configure(false);
}

void JForm::reconfigureContainer() {
  // Zero makes LayoutFormChildren compute the natural size, and configure then resizes the window
  // to it.
  clientWidth = 0;
  clientHeight = 0;
  configure(false);
}

JArray<FormChild> JForm::childRecords() const {
  int n = numChild();
  JArray<FormChild> records;
  for (int i = 0; i < n; ++i) {
    JWindow *w = child(i);
    DCRect outer = ChildOuterRect(w);
    // A child without a constraint stays unattached and so keeps its place and size.
    FormChild c = MakeFormChild(outer.x, outer.y, outer.width, outer.height);
    if (FormConstraint *k = getConstraint(w)) {
      for (int s = 0; s < 4; ++s) {
        c.kind[s] = k->kind[s];
        c.fraction[s] = k->fraction[s];
        c.offset[s] = k->offset[s];
        // Found by address among our children, so a sibling that is gone or
        // belongs elsewhere is never read.
        for (int j = 0; j < n && k->widget[s]; ++j)
          if (child(j) == k->widget[s]) c.sibling[s] = j;
      }
    }
    records.add(c);
  }
  return records;
}

void JForm::configure(bool) {
  int n = numChild();
  if (n == 0) return;
  JArray<FormChild> records = childRecords();
  std::vector<FormPlacement> places(n);
  FormLayoutResult r = LayoutFormChildren(records.items, n, clientWidth, clientHeight, places.data());
  clientWidth = r.width;
  clientHeight = r.height;
  for (int o : {FORM_HORIZONTAL, FORM_VERTICAL})
    if (r.failed[o] && App) App->err_printf(ERRCODE(1, 1005), "Could not configure Form widget.");
  try {
    inConfigure = true;
    // Handlers run by the moves may throw; the flag must not stay set then.
    struct ClearFlag {
      bool &flag;
      ~ClearFlag() { flag = false; }
    } clearFlag{inConfigure};
    JDeferPos batch(this);
    // numChild is read again on each round because a handler run by a move may remove children,
    // and places holds just n entries.
    for (int i = 0; i < n && i < numChild(); ++i) {
      FormPlacement const &p = places[i];
      if (p.width >= 0 && p.height >= 0) batch.move(child(i), p.x, p.y, p.width, p.height);
    }
    if (r.resize && clientWidth >= 0 && clientHeight >= 0) resizeClient(clientWidth, clientHeight, true);
    // Cleared before endDefer, so a resize event arriving during it does lay the form out again.
    inConfigure = false;
    batch.endDefer();
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1006), "Could not solve matrices in JForm::configure().");
  }
}
