// The mouse on the main window's map: the right-click menu at the release
// point, the pointer's model coordinates, and the rubber line of the
// move-group and radial-array modes.
#include <tubeforge/tubeforge.h>
#include <tavik/jmenu.h>
#include <tavik/jrubberband.h>

namespace {
bool Is(MouseEvent const *e, int kind) { return e->kind == kind; }
} // namespace

void TubeForge::mouseHandler(JWindow *, MouseEvent *e) {
  if (Is(e, Event::MOUSE_RELEASE | Event::MOUSE_RIGHT) && !e->isControl()) {
    rememberClick(e->point, e->isShifted());
    makeLandmarkSetMenu();
    PopupMenu(rightMenu, e->point, this, map);
    return;
  }
  if (mode == MODE_NORMAL) {
    if (Is(e, Event::MOUSE_PRESS | Event::MOUSE_LEFT) || Is(e, Event::MOUSE_DRAG | Event::MOUSE_LEFT))
      mprintf(FIELD_POINTER, "X=%.2f Y=%.2f", map->x_to_X(e->point.x), map->y_to_Y(e->point.y));
    return;
  }
  if (e->modifiers != 0) return;
  rubberLine(e);
}

void TubeForge::rubberLine(MouseEvent *e) {
  if (Is(e, Event::MOUSE_PRESS | Event::MOUSE_LEFT)) {
    StartRubberLine(map, e->point);
    rubberActive = true;
  } else if (Is(e, Event::MOUSE_DRAG | Event::MOUSE_LEFT) && rubberActive) {
    UpdateRubberLine(e->point);
  } else if (Is(e, Event::MOUSE_RELEASE | Event::MOUSE_LEFT) && rubberActive) {
    rubberActive = false;
    JPOINT from(0, 0), to(0, 0);
    EndRubberLine(&from, &to);
    if (mode == MODE_MOVE_GROUP) moveGroup(from, to);
    cancelMode();
  }
}
