// Selections and marks of the tubesheet map.
#include <component/steamgen.h>
#include <tavik/japp.h>

// Sets the selected flag of tubes and keeps last_selected as the list index of the last tube
// concerned, -1 for none. The methods that select by a test call clearForSelect first and then
// selectWhere; in the other order the new selection would be wiped. Since last_selected is an
// index, it does not follow a tube when the list is sorted or shortened.
void SteamGen::clearSelected() {
  for (int i = 0; i < numTube(); ++i) tubes[i].selected = false;
  last_selected = -1;
}

void SteamGen::selectAllTubes() {
  for (int i = 0; i < numTube(); ++i) tubes[i].selected = true;
  // With no tubes this gives -1, the same as nothing selected.
  last_selected = numTube() - 1;
}

// A new selection replaces the old one unless it is added to it.
void SteamGen::clearForSelect(bool select, bool add) {
  // Deselecting leaves the other tubes alone, whatever add says.
  if (select && !add) clearSelected();
}

// Gives every tube that passes the test the selection state; returns the last such tube, -1 for none.
template <class Test> int SteamGen::selectWhere(bool select, Test test) {
  int last = -1;
  for (int i = 0; i < numTube(); ++i)
    if (test(tubes[i])) {
      tubes[i].selected = select;
      last = i;
    }
  return last;
}

void SteamGen::selectAllSymbols(bool select, bool add) {
  clearForSelect(select, add);
  int last = selectWhere(select, [](Tube const &t) { return t.symbol != 0; });
  if (last >= 0) last_selected = last;
}

void SteamGen::selectSymbol(int i, bool select, bool add) {
  if (!isTubeIndex(i)) return;
  // The chosen tube's symbol is the pattern: tubes carrying the same one are changed along with
  // it.
  wchar_t symbol = tubes[i].symbol;
  // Returns before the clearing step, so picking a tube without a symbol keeps the current
  // selection.
  if (symbol == 0) {
    if (App) App->warn_printf(ERRCODE(2, 1112), "This tube does not have a sybmol.");
    return;
  }
  clearForSelect(select, add);
  int last = selectWhere(select, [symbol](Tube const &t) { return t.symbol == symbol; });
  if (last >= 0) last_selected = last;
}

void SteamGen::selectRow(int i, bool select, bool add) {
  if (!isTubeIndex(i)) return;
  // Row numbers repeat between sections, so a row is matched together with its section.
  short sec = tubes[i].sec, row = tubes[i].row;
  clearForSelect(select, add);
  int last = selectWhere(select, [sec, row](Tube const &t) { return t.sec == sec && t.row == row; });
  // Deselecting, or finding no tube, leaves last_selected as it was.
  if (select && last >= 0) last_selected = last;
}

void SteamGen::selectOpenTubes(bool select, bool add) {
  clearForSelect(select, add);
  int last = selectWhere(select, [](Tube const &t) { return t.symbol == 0; });
  if (last >= 0) last_selected = last;
}

void SteamGen::selectSection(int sec, bool select, bool add) {
  clearForSelect(select, add);
  int last = selectWhere(select, [sec](Tube const &t) { return t.sec == sec; });
  if (select && last >= 0) last_selected = last;
}

void SteamGen::selectGroup(int g, bool select, bool add) {
  clearForSelect(select, add);
  int last = selectWhere(select, [g](Tube const &t) { return t.group == g; });
  if (select && last >= 0) last_selected = last;
}

void SteamGen::selectPeriph(bool select, bool add) {
  clearForSelect(select, add);
  int last = selectWhere(select, [](Tube const &t) { return t.periph; });
  if (last >= 0) last_selected = last;
}

void SteamGen::clearMarks(short v) {
  for (int i = 0; i < numTube(); ++i) tubes[i].mark = v;
}

void SteamGen::clearSymbols() {
  for (int i = 0; i < numTube(); ++i) {
    // A symbol of 0 means none, so afterwards selectOpenTubes matches each tube.
    tubes[i].symbol = 0;
    tubes[i].sym_color = 0;
  }
}
