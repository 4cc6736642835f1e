// Debug dump of the component model into the log.
#include <component/steamgen.h>
#include <tavik/jdebug.h>

// The widths here mirror those in print, so both must change together. CENTER PNT gets 15 because
// "(%6.2f,%6.2f)" fills 1+6+1+6+1 characters.
void Tube::printTitle() {
  LogPrintf("\n");
  LogPrintf("%4s ", "INDX");
  LogPrintf("%3s %3s %3s %3s %3s ", "SEC", "ROW", "COL", "GRP", "SET");
  LogPrintf("%6s %6s ", "ST_LEN", "UBEND");
  LogPrintf("%15s", "CENTER PNT");
  LogPrintf("\n");
}

// A tube does not store its own place in the model's list, so the caller passes it in.
void Tube::print(int index) const {
  LogPrintf("%4d ", index);
  LogPrintf("%3d %3d %3d %3d %3d ", sec, row, col, group, landmark_set);
  LogPrintf("%6.2f %6.2f ", static_cast<double>(st_len), static_cast<double>(ubend_len));
  LogPrintf("(%6.2f,%6.2f) ", static_cast<double>(center.x), static_cast<double>(center.y));
  LogPrintf("\n");
}

// %S takes the address of a JString, not a wide character pointer. Sub-type, offset, the required
// flag and the working values are not printed.
void Landmark::print() const {
  Printf("%4S %4S %d %6.2f %6.2f %3d %3d\n", &type, &name, leg, static_cast<double>(dist),
         static_cast<double>(angle), first_row, last_row);
}

void MapSym::print() const { Printf("sym=%C color=%x\n", sym, color); }

// Row comes first here, whereas tube rows start with the section.
void MapTick::print() const {
  Printf("(%3d,%3d,%3d) pt1=(%7.2f,%7.2f) pt2=(%7.2f,%7.2f) pt3=(%7.2f,%7.2f)\n", row, col, sec,
         static_cast<double>(pts[0].x), static_cast<double>(pts[0].y), static_cast<double>(pts[1].x),
         static_cast<double>(pts[1].y), static_cast<double>(pts[2].x), static_cast<double>(pts[2].y));
}

namespace {
// title must hold one %d for the count, and name a %d followed by a %S, since both are used as
// format strings.
void PrintLabels(char const *title, char const *name, JArray<JString> const &labels) {
  LogPrintf(title, labels.getCount());
  for (int i = 0; i < labels.getCount(); ++i) LogPrintf(name, i, &labels[i]);
}
} // namespace

// Tube groups, straight lengths and the thickness and bend settings are left out of the dump.
void SteamGen::print() const {
  LogPrintf("STEAM GEN\n");
  struct Named {
    char const *format;
    JString const *text;
  } const texts[] = {
      {"model_name     ='%S'\n", &model_name}, {"row_name       ='%S'\n", &row_name},
      {"col_name       ='%S'\n", &col_name},   {"sec_name       ='%S'\n", &sec_name},
      {"comp_type      ='%S'\n", &comp_type},  {"inlet_name     ='%S'\n", &inlet_name},
      {"outlet_name    ='%S'\n", &outlet_name}, {"units_type     ='%S'\n", &units_type},
  };
  // text is already a pointer, as %S needs, hence no & here.
  for (Named const &n : texts) LogPrintf(n.format, n.text);
  LogPrintf("draw_sec_labels=%d\n", draw_sec_labels);
  LogPrintf("use_tube_labels=%d\n", use_tube_labels);
  LogPrintf("xorient        =%d\n", xorient);
  LogPrintf("yorient        =%d\n", yorient);
  // Sets are printed without their index; the third NUM LAND line is set 2.
  for (int s = 0; s < getNumLandmarkSet(); ++s) {
    LogPrintf("NUM LAND %d\n", landmark_sets[s].numLand());
    for (int i = 0; i < landmark_sets[s].numLand(); ++i) landmark_sets[s][i].print();
  }
  LogPrintf("NUM SYM %d\n", numMapSym());
  for (int i = 0; i < numMapSym(); ++i) map_syms[i].print();
  LogPrintf("NUM TICKS %d\n", numTick());
  for (int i = 0; i < numTick(); ++i) map_ticks[i].print();
  PrintLabels("NUM ROW LAB %d\n", "row_lab[%d]='%S'\n", row_lab);
  PrintLabels("NUM COL LAB %d\n", "col_lab[%d]='%S'\n", col_lab);
  PrintLabels("NUM SEC LAB %d\n", "sec_lab[%d]='%S'\n", sec_lab);
  LogPrintf("num_tube=%d\n", numTube());
  for (int i = 0; i < numTube(); ++i) {
    // Titles precede tubes 0, 20, 40 and so on: 45 tubes give three, an empty model none.
    if (i % 20 == 0) Tube::printTitle();
    tubes[i].print(i);
  }
}
