/*
 * Copies a group of tubes several times around a centre point, turning each copy further and
 * moving its rows on so that it gets row numbers of its own. The dialog collects centre, total
 * angle and count, and a mouse event on the map fills in the centre. On OK, replicate checks the
 * input against the limits of the model, saves an undo step and only then calls RadialArray, which
 * does no checking itself. The group is looked up again at that point because the model can change
 * while the dialog is open.
 */
#include <tubeforge/radialarray.h>
#include <tavik/jfolder.h>
#include <tavik/jprompt.h>
#include <tavik/jrowpack.h>
#include <tubeforge/tubeforge.h>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
ERRCODE const COUNT_TOO_SMALL(4, 1007);
ERRCODE const ZERO_ANGLE(4, 1008);
ERRCODE const NO_GROUP(4, 1009);
ERRCODE const COUNT_TOO_LARGE(4, 1012);
double const kPi = 3.14159265358979323846;
// The component file holds at most this many groups.
int const MAX_GROUPS = 1000;

// Rotation about (cx, cy), where c and s are the cosine and sine of the angle. With the centre at
// the origin and 90 degrees, (1, 0) goes to (0, 1). The sums are done in double and rounded to
// float once at the end.
struct Turn {
  double cx, cy, c, s;
  JPoint<float> operator()(double px, double py) const {
    double dx = px - cx, dy = py - cy;
    return JPoint<float>(static_cast<float>(cx + dx * c - dy * s), static_cast<float>(cy + dx * s + dy * c));
  }
};

// The rows a copy moves on by: the last tube's row (in stored order) less the smallest, plus 1.
int RowSpan(SteamGen const &sg, int g, int *highest = nullptr) {
  int smallest = 1000, last = -1000, top = INT_MIN;
  for (int i = 0; i < sg.numTube(); ++i)
    if (sg[i].group == g) {
      smallest = std::min(smallest, static_cast<int>(sg[i].row));
      last = sg[i].row;
      // The highest row is tracked apart from last, since the last tube in stored order need not
      // have the largest row.
      top = std::max(top, static_cast<int>(sg[i].row));
    }
  if (highest) *highest = top;
  return last - smallest + 1;
}
} // namespace

// Besides a valid index the group needs at least one tube; without any, RowSpan would return its
// start values' difference, which is negative.
bool CanReplicate(SteamGen const &sg, int g) {
  if (g < 0 || g >= sg.numGroup()) return false;
  for (int i = 0; i < sg.numTube(); ++i)
    if (sg[i].group == g) return true;
  return false;
}

int RadialArrayMaxCount(SteamGen const &sg, int g) {
  // The count includes the original, hence the plus 1: with 998 groups there is room for 2 more,
  // so the count may be 3.
  int byGroups = MAX_GROUPS - sg.numGroup() + 1;
  int highest = 0, span = RowSpan(sg, g, &highest);
  if (span <= 0) return byGroups;
  // Rows are stored as short, so highest + (count - 1) * span must not pass 32767. With highest 30
  // and span 10 this gives 3274, whose last copy ends at row 32760.
  long long byRows = (static_cast<long long>(SHRT_MAX) - highest) / span + 1;
  return static_cast<int>(std::min<long long>(byGroups, byRows));
}

void RadialArray(SteamGen &sg, int g, double cx, double cy, double angle, int count) {
  // The angle is the whole sweep from the original to the last copy: 90 degrees with count 4 gives
  // steps of 30 and copies at 30, 60 and 90. The count must be at least 2, or this divides by
  // zero.
  double step = angle / (count - 1);
  int span = RowSpan(sg, g);
  TubeGroup source = sg.getTubeGroup(g);
  for (int k = 1; k < count; ++k) {
    double a = k * step * kPi / 180.0;
    int rows = k * span;
    Turn turn = {cx, cy, std::cos(a), std::sin(a)};
    // The index the new group will get when addTubeGroup appends it below, so no other group may
    // be added in between.
    short index = static_cast<short>(sg.numGroup());
    TubeGroup copy = source;
    copy.offset = turn(source.offset.x, source.offset.y);
    copy.angle = static_cast<float>(source.angle + k * step);
    copy.first_row = source.first_row + rows;
    // Tubes added on the way belong to the copy and never match.
    for (int i = 0; i < sg.numTube(); ++i) {
      if (sg[i].group != g) continue;
      // Taken by value, so that the original tube keeps its place and the add below cannot disturb
      // the source of the copy.
      Tube t = sg[i];
      t.center = turn(t.center.x, t.center.y);
      t.row = static_cast<short>(t.row + rows);
      t.group = index;
      sg.tubes.add(t);
    }
    sg.addTubeGroup(copy);
  }
  sg.sortRowCol();
  sg.computeLimits();
}

void ShowRadialArrayDlg(TubeForge *main, int group) {
  if (!CanReplicate(SG, group)) {
    MessageAreaError(NO_GROUP, "No group to replicate.");
    return;
  }
  RadialArrayDlg *dialog = new RadialArrayDlg(main, group);
  // Nobody keeps a pointer to the dialog after this function; it deletes itself when it is taken
  // off the screen.
  dialog->setDeleteOnUnmap(true);
  dialog->configureAll(false);
  dialog->show(true);
}

RadialArrayDlg::RadialArrayDlg(TubeForge *mainWindow, int g)
    : JDialog(mainWindow, L"Radial Array", DIALOG_MESSAGE_WIN), main(mainWindow), group(g), x(nullptr),
      y(nullptr), angle(nullptr), count(nullptr), mapHandler(nullptr) {
  init(nullptr, &empty_arg_list);
  JWindow *row = MakeRowPack(clientForm, &empty_arg_list);
  clientForm->attachForm(row, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  x = MakeEditPrompt(row, &empty_arg_list, JString(L"X"), 10);
  y = MakeEditPrompt(row, &empty_arg_list, JString(L"Y"), 10);
  angle = MakeEditPrompt(row, &empty_arg_list, JString(L"Angle"), 5);
  count = MakeEditPrompt(row, &empty_arg_list, JString(L"Count"), 5);
  int any = Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  mapHandler = main->getMap()->addEventHandler(new MouseEventHandler<RadialArrayDlg>(
      this, &RadialArrayDlg::mapMouseHandler, Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | any));
  configureAll(false);
}

RadialArrayDlg::~RadialArrayDlg() {
  // The map goes first when the main window does.
  if (Forge == main && mapHandler) {
    // The handler calls back into this dialog, so it is taken off the map before it is deleted.
    main->getMap()->_removeEventHandler(mapHandler);
    delete mapHandler;
  }
}

void RadialArrayDlg::mapMouseHandler(JWindow *, MouseEvent *e) {
  TubesheetMap *map = main->getMap();
  x->wprintf("%.3f", map->x_to_X(e->point.x));
  y->wprintf("%.3f", map->y_to_Y(e->point.y));
}

bool RadialArrayDlg::replicate() {
  double degrees = PromptTextToDouble(angle->getText());
  // The cast cuts off a fraction, so 3.9 counts as 3. All checks come before saveUndo, and
  // rejected input therefore leaves neither an undo step nor a changed model.
  int n = static_cast<int>(PromptTextToDouble(count->getText()));
  if (n < 2) {
    ErrorBox(this, COUNT_TOO_SMALL, "Count must be >= 2.");
    return false;
  }
  if (degrees == 0) {
    ErrorBox(this, ZERO_ANGLE, "Angle must not be 0.");
    return false;
  }
  if (!CanReplicate(SG, group)) {
    MessageAreaError(NO_GROUP, "No group to replicate.");
    return false;
  }
  int most = RadialArrayMaxCount(SG, group);
  if (n > most) {
    ErrorBox(this, COUNT_TOO_LARGE, "Count must be <= %d.", most);
    return false;
  }
  main->saveUndo("Radial Array");
  RadialArray(SG, group, PromptTextToDouble(x->getText()), PromptTextToDouble(y->getText()), degrees, n);
  main->refreshMap();
  return true;
}

// The dialog closes after an error box too: the mode it serves has ended.
void RadialArrayDlg::okHandler() {
  replicate();
  main->cancelMode();
  JDialog::okHandler();
}

void RadialArrayDlg::cancelHandler() {
  main->cancelMode();
  JDialog::cancelHandler();
}
