// The main window's tick commands: automatic ticks over the whole model,
// ticks at selected tubes, aligning a group's ticks, and deleting ticks.
#include <tubeforge/tubeforge.h>
#include <tavik/jwaitcursor.h>
#include <tubeforge/autotickdlg.h>

namespace {
ERRCODE const BAD_TICK_LENGTHS(4, 1005);

char const *KindName(int kind) { return kind == 0 ? "Row" : "Col"; }
} // namespace

TickVector TubeForge::lineDirection(int group, int kind) const { return LineDirection(SG, group, kind); }

void TubeForge::addTick(int kind, int tube, TickParam const &p) {
  if (AddTick(SG, kind, tube, p) == TICK_BAD_LENGTHS)
    err_printf(BAD_TICK_LENGTHS, "Max tick length must be greather than tick length.");
}

void TubeForge::removeTick(int kind, int tube) { RemoveTick(SG, kind, tube); }

void TubeForge::computeTicks(TickParam const &p, int kind) {
  // The count covers the whole run, so many tubes with bad lengths still give one message.
  if (ComputeTicks(SG, p, kind) > 0)
    err_printf(BAD_TICK_LENGTHS, "Max tick length must be greather than tick length.");
}

// Without redraw, the limits and the drawing are left to the caller, who can then align several
// times and refresh once.
void TubeForge::alignTicks(int group, int kind, bool redraw) {
  AlignTicks(SG, group, kind);
  if (!redraw) return;
  SG.computeLimits();
  map->draw();
}

void TubeForge::autoComputeTicks() {
  // The dialog comes before saveUndo, so cancelling it records nothing and keeps the ticks there
  // are.
  if (!ShowAutoTickDlg(this, AUTO_TICK_ROWS | AUTO_TICK_COLS | AUTO_TICK_AUTOMATIC)) return;
  saveUndo("Auto Compute Ticks");
  {
    JWaitCursor wait(true);
    // Automatic ticks replace all existing ones, including those added by hand. Rows and columns
    // are then computed from separate parameters, and the wait cursor ends with this block, before
    // the map is drawn.
    SG.map_ticks.clear();
    computeTicks(AutoTickOpt.param[TickOptions::ROW], 0);
    computeTicks(AutoTickOpt.param[TickOptions::COL], 1);
  }
  map->draw();
  mprintf("Auto compute ticks.");
}

void TubeForge::addSelectedTicks(int kind) {
  if (!ShowAutoTickDlg(this, kind == 0 ? AUTO_TICK_ROWS : AUTO_TICK_COLS)) return;
  saveUndo("Add Selected %s Ticks", KindName(kind));
  // Uses the manual options, kept apart from those for automatic ticks; kind is the index, 0 for
  // rows and 1 for columns.
  if (AddSelectedTicks(SG, ManualTickOpt.param[kind], kind) > 0)
    err_printf(BAD_TICK_LENGTHS, "Max tick length must be greather than tick length.");
  SG.setModified();
  map->draw();
}

void TubeForge::clearSelectedTicks(int kind) {
  saveUndo("Clear Selected %s Ticks", KindName(kind));
  ClearSelectedTicks(SG, kind);
  map->draw();
}

void TubeForge::clearAllTicks() {
  saveUndo("Clear All Ticks");
  SG.map_ticks.clear();
  map->draw();
}
