// The component model: a small U-bend steam generator of 10 rows and 20
// columns on a square pitch, with its tube ends, supports and anti-vibration bar.
#include "demoproject.h"
#include <component/steamgen.h>

namespace {

int const ROWS = 10;
int const COLS = 20;
float const PITCH = 1.0f;

Landmark Mark(wchar_t const *type, wchar_t const *name, int leg, float dist) {
  Landmark mark;
  mark.type = type;
  mark.name = name;
  mark.leg = leg;
  mark.dist = dist;
  return mark;
}

void AddLandmarks(SteamGen &model) {
  model.landmark_sets.resize(1, true);
  JArray<Landmark> &land = model.landmark_sets[0].land;
  land.add(Mark(L"TEH", L"TEH", 1, 0));
  land.add(Mark(L"SP", L"01H", 1, 40));
  land.add(Mark(L"SP", L"02H", 1, 120));
  land.add(Mark(L"SP", L"03H", 1, 200));
  Landmark avb = Mark(L"AVB", L"AV1", 2, 0);
  avb.angle = 90;
  land.add(avb);
  land.add(Mark(L"SP", L"03C", 0, 200));
  land.add(Mark(L"SP", L"02C", 0, 120));
  land.add(Mark(L"SP", L"01C", 0, 40));
  land.add(Mark(L"TEC", L"TEC", 0, 0));
}

void AddTubes(SteamGen &model) {
  // Laid out as the component builder's group editor lays it out: columns
  // grow towards +x and rows towards +y from grid place (0, 0) at the
  // group's offset, so that editing the group there gives back these tubes.
  TubeGroup group;
  group.num_rows = ROWS;
  group.num_cols = COLS;
  group.xorient = -1;
  group.yorient = 1;
  group.offset = JPoint<float>((1 - (COLS + 1) / 2.0f) * PITCH, 2 * PITCH);
  group.pitch = PITCH;
  group.tube_od = 0.875;
  group.tube_id = 0.775;
  group.material = L"I690";
  model.addTubeGroup(group);
  for (short row = 1; row <= ROWS; ++row)
    for (short col = 1; col <= COLS; ++col) {
      Tube tube(row, col, 0);
      tube.group = 0;
      tube.grid_row = static_cast<short>(row - 1);
      tube.grid_col = static_cast<short>(col - 1);
      tube.center = JPoint<float>((col - (COLS + 1) / 2.0f) * PITCH, row * PITCH + 1.0f);
      tube.periph = row == ROWS || col == 1 || col == COLS;
      model.tubes.add(tube);
    }
  StraightLength straight;
  straight.first_row = 1;
  straight.last_row = ROWS;
  straight.base_len = 300;
  model.straight_lens.add(straight);
}

} // namespace

DEMO_PART(20, "component model") {
  SteamGen model;
  model.model_name = L"DEMO-SG";
  model.comp_type = L"Steam Generator";
  model.inlet_name = L"HOT LEG";
  model.outlet_name = L"COLD LEG";
  model.units_type = L"inch";
  model.has_ubend = true;
  AddLandmarks(model);
  AddTubes(model);
  if (!model.store(JString(L"config\\system\\project.cmp"), true)) DemoFail("cannot write the component model");
}
