// The component file: the toolkit's file header "GenFile" (version 1, sub-version 0)
// followed by the model. One IO routine per record serves both directions; the
// reader takes model versions 1 to 7 and the writer writes version 7.
#include <component/steamgen.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jmacro.h>
#include <tavik/jsafestore.h>
#include <initializer_list>

namespace {
wchar_t const kFileType[] = L"GenFile";

// The smallest number of bytes each record can take in a file: counts are
// checked against what is left of the file before anything is allocated.
int const kMinText = 6;          // int32 length, no units, the terminator
int const kMinLandmarkSet = 8;   // set version, landmark count
int const kMinLandmark = 32;     // version, two empty texts, leg, distance, angle, two rows
int const kMinTube = 28;         // version-1 record
int const kMinSymbol = 18;
int const kMinTick = 42;         // record before version 3
int const kMinSecAttrib = 28;
int const kMinGroup = 32;        // version-1 record
int const kMinStraight = 28;
int const kMinAttrib = 4 + kMinText + 8;
// Group indices are kept in a table of this size by the programs.
int const kMaxGroups = 1000;
int const kNoLimit = 0x7FFFFFFF;

bool Reading(JFile const &f) { return f.IOMode() == 1; }

// A bool is one byte in the file; any byte other than 0 reads as true.
void IOBool(JFile &f, bool *value) {
  unsigned char byte = *value ? 1 : 0;
  f.IO(&byte);
  *value = byte != 0;
}

// The version of a record: the newest when writing, the file's when reading.
int IOVersion(JFile &f, int newest) {
  int version = newest;
  f.IO(&version);
  return version;
}

// A version-4 named number that sets a field of the model.
void ApplyAttribute(SteamGen &sg, CompAttrib const &a) {
  struct Named {
    char const *name;
    float SteamGen::*field;
  };
  static Named const floats[] = {
      {"bw_base", &SteamGen::bw_base},           {"bw_angle", &SteamGen::bw_angle},
      {"bw_pos", &SteamGen::bw_pos},             {"bw_thickness", &SteamGen::bw_thickness},
      {"baf_thickness", &SteamGen::baf_thickness}, {"tsp_thickness", &SteamGen::tsp_thickness},
      {"vs_thickness", &SteamGen::vs_thickness}, {"row1_rad", &SteamGen::row1_rad},
      {"square_bend_rad", &SteamGen::square_bend_rad},
  };
  for (Named const &n : floats)
    if (a.name == n.name) sg.*n.field = static_cast<float>(a.value);
  if (a.name == "first_square_ubend") sg.first_square_ubend = static_cast<int>(a.value);
}
} // namespace

// Counts

int SteamGen::ioCount(JFile &f, int count, int minRecordBytes, int limit, char const *what) {
  f.IO(&count);
  if (!Reading(f)) return count;
  int left = f.getSize() - f.getPos();
  if (count < 0 || count > limit || (left >= 0 && count > left / minRecordBytes))
    throw TavikException(1, "Invalid %s count=%d.\nFile %S offset=%d.", what, count, &f.getPath(), f.getPos() - 4);
  return count;
}

template <class T>
void SteamGen::ioList(JFile &f, JArray<T> &list, int minRecordBytes, int limit, char const *what) {
  int n = ioCount(f, list.getCount(), minRecordBytes, limit, what);
  if (Reading(f)) list.resize(n, true);
  for (int i = 0; i < n; ++i) IO(f, &list[i]);
}

void SteamGen::ioTexts(JFile &f, JArray<JString> &list, char const *what) {
  int n = ioCount(f, list.getCount(), kMinText, kNoLimit, what);
  if (Reading(f)) list.resize(n, true);
  for (int i = 0; i < n; ++i) f.IO(&list[i]);
}

// Records

void SteamGen::IO(JFile &f, Landmark *l) {
  int version = IOVersion(f, 4);
  f.IO(&l->type);
  f.IO(&l->name);
  if (version >= 2) {
    f.IO(&l->leg);
  } else {
    // The first records named the leg; the names are those of the model being read.
    JString legName;
    f.IO(&legName);
    l->leg = nameToLeg(legName);
  }
  f.IO(&l->dist);
  f.IO(&l->angle);
  f.IO(&l->first_row);
  f.IO(&l->last_row);
  if (version >= 3) f.IO(&l->offset);
  if (version >= 4) {
    f.IO(&l->sub_type);
    IOBool(f, &l->required);
  }
}

void SteamGen::IO(JFile &f, LandmarkSet *set) {
  IOVersion(f, 1);
  ioList(f, set->land, kMinLandmark, kNoLimit, "landmark");
}

void SteamGen::IO(JFile &f, Tube *t) {
  int version = IOVersion(f, 4);
  f.IO(&t->row);
  f.IO(&t->col);
  f.IO(&t->sec);
  f.IO(&t->group);
  f.IO(&t->center);
  if (version >= 4) f.IO(&t->offset);
  f.IO(&t->st_len);
  f.IO(&t->ubend_len);
  if (version >= 2) {
    f.IO(&t->grid_row);
    f.IO(&t->grid_col);
  } else {
    t->grid_row = t->row;
    t->grid_col = t->col;
  }
  if (version >= 3) IOBool(f, &t->periph);
  if (version >= 4) f.IO(&t->landmark_set);
}

void SteamGen::IO(JFile &f, MapSym *s) {
  IOVersion(f, 1);
  f.IO(&s->pt);
  f.IO(&s->sym);
  f.IO(&s->color);
}

void SteamGen::IO(JFile &f, MapTick *t) {
  int version = IOVersion(f, 3);
  f.IO(&t->axis);
  f.IO(&t->bracket);
  f.IO(&t->row);
  f.IO(&t->col);
  f.IO(&t->sec);
  if (version >= 3) f.IO(&t->group);
  for (JPoint<float> &p : t->pts) f.IO(&p);
}

void SteamGen::IO(JFile &f, StraightLength *s) {
  IOVersion(f, 1);
  f.IO(&s->first_row);
  f.IO(&s->last_row);
  f.IO(&s->base_len);
  f.IO(&s->len_per_row);
}

void SteamGen::IO(JFile &f, TubeGroup *g) {
  int version = IOVersion(f, 3);
  int pitchKind = 0;
  f.IO(&g->angle);
  f.IO(&g->offset);
  f.IO(&pitchKind);
  f.IO(&g->xorient);
  f.IO(&g->yorient);
  f.IO(&g->num_mode);
  if (version >= 2) {
    f.IO(&g->sec);
    f.IO(&g->num_rows);
    f.IO(&g->num_cols);
    f.IO(&g->first_row);
    f.IO(&g->pitch);
    f.IO(&g->pitch_angle1);
    f.IO(&g->pitch_angle2);
    f.IO(&g->tube_id);
    f.IO(&g->tube_od);
    f.IO(&g->material);
  } else if (Reading(f)) {
    g->sec = 0;
    g->num_rows = g->num_cols = 100;
    g->first_row = 1;
    g->pitch = 1.0;
    g->tube_id = 1.0;
    g->material.clear();
    if (pitchKind == 1) {
      g->pitch_angle1 = g->pitch_angle2 = 30;
    } else if (pitchKind == 0) {
      g->pitch_angle1 = 90;
      g->pitch_angle2 = 45;
    }
  }
  if (version >= 3) f.IO(&g->landmark_set);
}

void SteamGen::IO(JFile &f, SecAttrib *s) {
  IOVersion(f, 1);
  f.IO(&s->x);
  f.IO(&s->y);
  f.IO(&s->size);
}

void SteamGen::IO(JFile &f, CompAttrib *a) {
  IOVersion(f, 1);
  f.IO(&a->name);
  f.IO(&a->value);
}

// The model

// Settings of the first versions that later ones dropped, then the shape settings.
void SteamGen::ioOldSettings(JFile &f, int version) {
  int skipInt = 0;
  float skipFloat = 0;
  if (version <= 3) {
    f.IO(&skipInt);
    for (int i = 0; i < 4; ++i) f.IO(&skipFloat);
  }
  if (version < 7) {
    f.IO(&skipInt);
    f.IO(&skipInt);
  }
  if (version <= 3) f.IO(&skipInt);
  if (version != 4) {
    for (float *v : {&baf_thickness, &tsp_thickness, &bw_thickness, &vs_thickness, &bw_angle, &bw_base, &bw_pos,
                     &row1_rad, &square_bend_rad})
      f.IO(v);
    f.IO(&first_square_ubend);
  } else {
    // Version 4 kept these as named numbers, read below.
    baf_thickness = tsp_thickness = bw_thickness = vs_thickness = 0;
    bw_angle = bw_base = bw_pos = row1_rad = 0;
    square_bend_rad = 10.0f;
    first_square_ubend = 999;
  }
  if (version >= 4) {
    f.IO(&xorient);
    f.IO(&yorient);
  } else {
    xorient = yorient = 1;
  }
}

void SteamGen::ioAttributes(JFile &f) {
  JArray<CompAttrib> attributes;
  ioList(f, attributes, kMinAttrib, kNoLimit, "attribute");
  for (int i = 0; i < attributes.getCount(); ++i) ApplyAttribute(*this, attributes[i]);
}

void SteamGen::ioLandmarkSets(JFile &f, int version) {
  if (version >= 7) {
    ioList(f, landmark_sets, kMinLandmarkSet, kNoLimit, "landmark set");
  } else {
    // One set, without a set version.
    landmark_sets.resize(1, true);
    ioList(f, landmark_sets[0].land, kMinLandmark, kNoLimit, "landmark");
  }
  // A model always has a set for tubes to fall back on.
  if (Reading(f) && landmark_sets.getCount() == 0) landmark_sets.add(LandmarkSet());
}

void SteamGen::IO(JFile &f) {
  int version = MODEL_VERSION;
  f.IO(&version);
  if (Reading(f)) {
    if (version < 1) throw TavikException(1, "Invalid component version=%d.\nFile %S.", version, &f.getPath());
    if (version > MODEL_VERSION) version = MODEL_VERSION;
  }
  for (JString *text : {&model_name, &row_name, &col_name, &sec_name, &comp_type, &inlet_name, &outlet_name,
                        &units_type})
    f.IO(text);
  ioOldSettings(f, version);
  if (version == 4) ioAttributes(f);
  ioLandmarkSets(f, version);
  ioList(f, tubes, kMinTube, kNoLimit, "tube");
  ioList(f, map_syms, kMinSymbol, kNoLimit, "symbol");
  ioList(f, map_ticks, kMinTick, kNoLimit, "tick");
  ioTexts(f, row_lab, "row label");
  ioTexts(f, col_lab, "column label");
  ioTexts(f, sec_lab, "section label");
  if (version >= 7) ioList(f, sec_attribs, kMinSecAttrib, kNoLimit, "section label place");
  if (version >= 3) {
    f.IO(&draw_sec_labels);
    f.IO(&use_tube_labels);
  } else {
    draw_sec_labels = use_tube_labels = 0;
  }
  if (version >= 2) {
    ioList(f, tube_groups, kMinGroup, kMaxGroups, "group");
  } else {
    tube_groups.resize(1, true);
  }
  if (version >= 6) {
    ioList(f, straight_lens, kMinStraight, kNoLimit, "straight length");
    IOBool(f, &has_ubend);
  }
  if (Reading(f)) checkTubes();
}

// Tubes name their group by index into a table of at most kMaxGroups groups.
void SteamGen::checkTubes() const {
  for (int i = 0; i < numTube(); ++i) {
    int g = tubes[i].group;
    if (g < 0 || g >= kMaxGroups)
      throw TavikException(1, "Invalid group=%d of tube %d.", g, i);
  }
}

// Load and store

bool SteamGen::load(JString path, bool setPath) {
  if (path.isNull()) return false;
  try {
    JString fullPath = ReplaceMacros(path);
    // Read into a copy, so that a bad file leaves this model as it was and
    // what an older version does not hold keeps this model's values.
    SteamGen loaded(*this);
    JFile f(fullPath);
    JFileHeader header;
    ReadHeader(f, header, JString(kFileType));
    loaded.IO(f);
    f.close();
    loaded.compactGroups();
    loaded.computeLimits();
    loaded.computeFieldWidths();
    loaded.computeTickGroups();
    loaded.file_name = setPath ? fullPath : file_name;
    loaded.modified = false;
    loaded.last_selected = -1; // the selection was one of the tubes the file replaced
    *this = loaded;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1109), "Could not load component.");
    return false;
  }
  return true;
}

void SteamGen::prepareForStore() {
  sortTubes(2, 0, 1);
  deleteEmptyGroups();
  truncateLandmarkSets();
  computeLengths();
  if (draw_sec_labels != 0 && sec_attribs.getCount() == 0) autoComputeSecLabels();
}

bool SteamGen::store(JString path, bool setPath) {
  if (path.isNull()) return false;
  try {
    JString fullPath = ReplaceMacros(path);
    if (setPath) file_name = fullPath;
    prepareForStore();
    // Written beside the old file, which it replaces only when complete.
    JSafeStore out(fullPath);
    WriteHeader(out.file(), JString(kFileType), 1, 0);
    IO(out.file());
    out.commit();
    modified = false;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1110), "Could not store component.");
    return false;
  }
  return true;
}
