// SteamGen: the model of one component (steam generator or heat exchanger):
// its tubes, groups, landmark sets, map marks and labels; and SG, the one model
// of the process, which the project loads from its component file.
#pragma once
#include <component/comprecords.h>
#include <component/landmark.h>
#include <component/mapmarks.h>
#include <component/tube.h>
#include <component/tubegroup.h>
#include <tavik/jarray.h>
#include <tavik/jstring.h>

class JFile;

class COMPONENT_API SteamGen {
public:
  // The version of the model that store writes; load reads 1 up to it.
  static int const MODEL_VERSION = 7;

  JString model_name;
  JString row_name;
  JString col_name;
  JString sec_name;          // the component has sections exactly when this is not empty
  JString comp_type;
  JString inlet_name;        // leg 1
  JString outlet_name;       // leg 0
  JString units_type;
  int draw_sec_labels;
  int use_tube_labels;
  int xorient;               // +1 or -1: direction of x on the map
  int yorient;               // +1: the map's y grows upward
  float baf_thickness;
  float tsp_thickness;
  float bw_thickness;
  float vs_thickness;
  float bw_angle;
  float bw_base;
  float bw_pos;
  float row1_rad;
  float square_bend_rad;
  int first_square_ubend;
  bool has_ubend;            // the tubes have u-bends whose lengths the model computes
  JArray<LandmarkSet> landmark_sets;
  JArray<StraightLength> straight_lens;
  JArray<Tube> tubes;
  JArray<MapSym> map_syms;
  JArray<MapTick> map_ticks;
  JArray<JString> row_lab;   // index = row number
  JArray<JString> col_lab;
  JArray<JString> sec_lab;
  JArray<TubeGroup> tube_groups;
  JArray<SecAttrib> sec_attribs;  // index = section number
  JString file_name;
  bool modified;
  // Working values, computed and never stored.
  float min_x, max_x, min_y, max_y;
  int row_width, col_width, sec_width, max_width;
  int last_selected;

  SteamGen();

  // Plain accessors; indices are not checked.
  int numTube() const { return tubes.getCount(); }
  int numGroup() const { return tube_groups.getCount(); }
  int numTick() const { return map_ticks.getCount(); }
  int numMapSym() const { return map_syms.getCount(); }
  int getNumLandmarkSet() const { return landmark_sets.getCount(); }
  Tube &operator[](int i) { return tubes[i]; }
  Tube const &operator[](int i) const { return tubes[i]; }
  TubeGroup getTubeGroup(int g) const { return tube_groups[g]; }
  void addTubeGroup(TubeGroup &group);
  // Stores the group at index g (from 0); the list grows with default groups up to it.
  void setTubeGroup(int g, TubeGroup const &group);
  // The tube diameter of the first group, the default group's without groups.
  double getFirstTubeOD() const;
  double getTubeOD(int g) const { return tube_groups[g].tube_od; }
  double getTubeID(int g) const { return tube_groups[g].tube_id; }
  double getTubePitch(int g) const { return tube_groups[g].pitch; }
  JString getTubeMaterial(int g) const { return tube_groups[g].material; }
  float rowPitch(int g) const { return static_cast<float>(tube_groups[g].rowPitch()); }
  float colOffset(int g) const { return static_cast<float>(tube_groups[g].colOffset()); }
  double getNearestDist(int g) const { return tube_groups[g].getNearestDist(); }
  double getLongestLeg(int g) const { return tube_groups[g].getLongestLeg(); }
  bool hasSecs() const { return sec_name.notNull(); }
  void setModified() { modified = true; }
  bool isModified() const { return modified; }
  JString getLegName(int leg) const;
  short getLegNum(JString const &name) const;
  int nameToLeg(JString name) const;
  LandmarkSet &getLandmarkSet(Tube const *tube);

  // The component file.
  bool load(JString path, bool setPath);
  bool store(JString path, bool setPath);
  bool store() { return store(file_name, true); }
  void IO(JFile &f);
  void IO(JFile &f, Landmark *landmark);
  void IO(JFile &f, LandmarkSet *set);
  void IO(JFile &f, Tube *tube);
  void IO(JFile &f, MapSym *sym);
  void IO(JFile &f, MapTick *tick);
  void IO(JFile &f, StraightLength *length);
  void IO(JFile &f, TubeGroup *group);
  void IO(JFile &f, SecAttrib *place);
  void IO(JFile &f, CompAttrib *attrib);

  // Identity texts and parsing; axis 0 row, 1 column, 2 section.
  JString tubeLabel(int axis, int id) const;
  JString rowLabel(int i) const { return tubeLabel(0, tubes[i].row); }
  JString colLabel(int i) const { return tubeLabel(1, tubes[i].col); }
  JString secLabel(int i) const { return tubeLabel(2, tubes[i].sec); }
  JString idToString(short row, short col, short sec) const;
  JString tickLabel(int i) const;
  int stringToID(int axis, JString text) const;
  int stringToRow(JString const &text) const { return stringToID(0, text); }
  int stringToCol(JString const &text) const { return stringToID(1, text); }
  int stringToSec(JString const &text) const { return stringToID(2, text); }
  Tube *stringToTube(JString const &row, JString const &col, JString const &sec);

  // Sorting and finding. The sort keys (0 row, 1 column, 2 section, 3 group)
  // are shared by every model of the process.
  void sortTubes(int k1, int k2, int k3);
  void sortRowCol() { sortTubes(2, 0, 1); }
  void sortColRow() { sortTubes(2, 1, 0); }
  static int cmp_tube(Tube const &a, Tube const &b);
  int findTube(int row, int col, int sec) const;

  // Points of the map.
  int nearestTube(JPoint<float> const &p, float *dist) const;
  int nearestTube(float x, float y, float *dist) const { return nearestTube(JPoint<float>(x, y), dist); }
  float nearestDist(JPoint<float> const &p) const;
  float nearestDist(float x, float y) const { return nearestDist(JPoint<float>(x, y)); }
  float nearestTickDist(JPoint<float> const &p) const;

  // Upkeep.
  void computeLimits();
  void computeFieldWidths();
  void computeTickGroups();
  void computeLengths();
  float getStraightLength(short row) const;
  void compactGroups();
  void deleteGroup(int g);
  void deleteEmptyGroups();
  void removeTubesInGroup(int g);
  int getMaxSec() const;
  int getMaxLandmarkSet() const;
  JArray<int> getUsedLandmarkSets() const;
  void truncateLandmarkSets();
  JArray<Landmark> getAllLandmark() const;
  void autoComputeSecLabel(int sec);
  void autoComputeSecLabels();

  // Selections of the map: select says whether tubes become selected or not,
  // add keeps the current selection when selecting.
  void clearSelected();
  void selectAllTubes();
  void selectAllSymbols(bool select, bool add);
  void selectSymbol(int i, bool select, bool add);
  void selectRow(int i, bool select, bool add);
  void selectOpenTubes(bool select, bool add);
  void selectSection(int sec, bool select, bool add);
  void selectGroup(int g, bool select, bool add);
  void selectPeriph(bool select, bool add);
  void clearMarks(short v);
  void clearSymbols();

  void print() const;

private:
  bool isTubeIndex(int i) const { return i >= 0 && i < numTube(); }
  void clearForSelect(bool select, bool add);
  template <class Test> int selectWhere(bool select, Test test);
  int ioCount(JFile &f, int count, int minRecordBytes, int limit, char const *what);
  template <class T> void ioList(JFile &f, JArray<T> &list, int minRecordBytes, int limit, char const *what);
  void ioTexts(JFile &f, JArray<JString> &list, char const *what);
  void ioOldSettings(JFile &f, int version);
  void ioAttributes(JFile &f);
  void ioLandmarkSets(JFile &f, int version);
  void checkTubes() const;
  void prepareForStore();
};

// The process's one component model.
extern COMPONENT_API SteamGen SG;
