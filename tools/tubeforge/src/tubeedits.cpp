/*
 * Edits the tubes of a SteamGen model in place and formats two things for output, the tube-count
 * text and a page's printable rectangle. The functions that change tubes or groups end with
 * computeLimits and setModified; SelectLandmarkSet touches only the selection and does neither.
 * None of them records an undo step, so a caller that wants one must save it first. Deleting and
 * counting both walk runs of neighbouring tubes with equal row and section, so those tubes must
 * lie next to each other.
 */
#include <tubeforge/tubeedits.h>
#include <set>

namespace {
void Move(JPoint<float> &p, double dx, double dy) {
  p.x = static_cast<float>(p.x + dx);
  p.y = static_cast<float>(p.y + dy);
}

// The range test comes first, so a tube with no valid group counts as false and getTubeGroup is
// not called with a bad number.
bool SkipsSpaces(SteamGen const &sg, int g) { return g >= 0 && g < sg.numGroup() && sg.getTubeGroup(g).num_mode == 2; }
} // namespace

void MoveGroup(SteamGen &sg, int g, double dx, double dy) {
  if (g >= 0 && g < sg.numGroup()) {
    TubeGroup group = sg.getTubeGroup(g);
    Move(group.offset, dx, dy);
    sg.setTubeGroup(g, group);
  }
  // The ticks are matched to their tubes before anything moves.
  for (int i = 0; i < sg.numTick(); ++i) {
    MapTick &tick = sg.map_ticks[i];
    int t = sg.findTube(tick.row, tick.col, tick.sec);
    // A tick names its tube by row, column and section, not by index; a tick that matches no tube
    // stays where it is.
    if (t < 0 || sg[t].group != g) continue;
    for (JPoint<float> &p : tick.pts) Move(p, dx, dy);
  }
  for (int i = 0; i < sg.numTube(); ++i)
    if (sg[i].group == g) Move(sg[i].center, dx, dy);
  sg.computeLimits();
  sg.setModified();
}

void SetPeriphTubes(SteamGen &sg, bool flag) {
  for (int i = sg.numTube() - 1; i >= 0; --i)
    if (sg[i].selected) sg[i].periph = flag;
  sg.computeLimits();
  sg.setModified();
}

int SelectLandmarkSet(SteamGen &sg, int set) {
  int count = 0;
  // Ends as the highest matching index, or stays -1 when no tube is in the set.
  sg.last_selected = -1;
  for (int i = 0; i < sg.numTube(); ++i) {
    // Assigned for each tube, so the new selection replaces the old one instead of adding to it.
    sg[i].selected = sg[i].landmark_set == set;
    if (!sg[i].selected) continue;
    ++count;
    sg.last_selected = i;
  }
  return count;
}

void SetLandmarkSet(SteamGen &sg, int set) {
  for (int i = 0; i < sg.numTube(); ++i)
    if (sg[i].selected) sg[i].landmark_set = set;
  sg.computeLimits();
  sg.setModified();
}

void ResetLandmarkSets(SteamGen &sg) {
  for (int i = 0; i < sg.numTube(); ++i) {
    int g = sg[i].group;
    // A tube without a valid group keeps the landmark set it has.
    if (g >= 0 && g < sg.numGroup()) sg[i].landmark_set = sg.getTubeGroup(g).landmark_set;
  }
  sg.computeLimits();
  sg.setModified();
}

// Every row and section number of a deleted tube is marked, whatever its size.
void DeleteSelectedTubes(SteamGen &sg) {
  std::set<int> rows, secs;
  JArray<Tube> kept;
  for (int i = 0; i < sg.numTube(); ++i) {
    Tube const &t = sg[i];
    if (!t.selected) {
      kept.add(t);
      continue;
    }
    rows.insert(t.row);
    secs.insert(t.sec);
  }
  sg.tubes = kept;
  // Indices have shifted, so the old one could name another tube.
  sg.last_selected = -1;
  sg.sortRowCol();
  for (int b = 0; b < sg.numTube();) {
    int e = b + 1;
    while (e < sg.numTube() && sg[e].row == sg[b].row && sg[e].sec == sg[b].sec) ++e;
    // Rows and sections are tested separately: deleting from row 3 section 1 and row 5 section 2
    // also renumbers row 3 section 2. The run's first tube decides for the whole run, and columns
    // 1, 2, 4 become 1, 2, 3.
    if (rows.count(sg[b].row) && secs.count(sg[b].sec) && SkipsSpaces(sg, sg[b].group))
      for (int i = b; i < e; ++i) sg[i].col = static_cast<short>(i - b + 1);
    b = e;
  }
  sg.computeLimits();
  sg.setModified();
}

JString TubeCountText(SteamGen const &sg, JString const &projectDir, JString const &compName, JDateTime const &date) {
  JString text(L"Tube Counts\n");
  text.append("    Project: %S\n", &projectDir);
  text.append("    Comp   : %S\n", &compName);
  text.append("    Model  : %S\n", &sg.model_name);
  text.append("    Date   : %{%m/%d/%Y}t\n", &date);
  text.append("\n");
  bool secs = sg.hasSecs();
  if (secs) text.append("%*S ", sg.sec_width, &sg.sec_name);
  text.append("%*S COUNT\n", sg.row_width, &sg.row_name);
  for (int b = 0; b < sg.numTube();) {
    int e = b + 1;
    while (e < sg.numTube() && sg[e].row == sg[b].row && sg[e].sec == sg[b].sec) ++e;
    if (secs) {
      JString sec = sg.tubeLabel(2, sg[b].sec);
      text.append("%*S ", sg.sec_width, &sec);
    }
    JString row = sg.tubeLabel(0, sg[b].row);
    text.append("%*S %5d\n", sg.row_width, &row, e - b);
    b = e;
  }
  return text;
}

DCRect PageRect(int pixelsPerInch, int pageWidth, int pageHeight) {
  // A quarter inch on each side: at 600 pixels per inch the margin is 150, and a page 5100 wide
  // keeps 4800.
  int margin = static_cast<int>(pixelsPerInch * 0.25);
  return DCRect(margin, margin, pageWidth - 2 * margin, pageHeight - 2 * margin);
}
