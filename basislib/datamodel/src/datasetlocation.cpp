// Landmarks, positions and locations of a data set, its screen window, the
// location-bar marks and its measurements.
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/currentscreen.h>
#include <basislib/meastype.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jfolder.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// A negative loc_index marks a landmark that has not been placed on a point of the data.
bool IsLocated(Landmark const &l) { return l.loc_index >= 0; }

bool NameIs(Landmark const &l, wchar_t const *type) { return l.type == type; }

void Warn(int number, char const *fmt, int value) {
  if (App) App->warn_printf(ERRCODE(2, number), fmt, value);
}

// Rows compared as unsigned 32-bit numbers: a last row of -1 sets no upper
// limit, a first row of -1 admits no row.
bool RowInRange(Landmark const &l, uint32_t row) {
  // A last row of -1 turns into 4294967295, so with rows 5 to -1 a tube in row 12 passes. As a
  // first row the same value exceeds real row numbers.
  uint32_t first = static_cast<uint32_t>(static_cast<int32_t>(l.first_row));
  uint32_t last = static_cast<uint32_t>(static_cast<int32_t>(l.last_row));
  return first <= row && row <= last;
}
} // namespace

// Landmarks

Tube *DataSet::lookupTube() {
  int i = SG.findTube(static_cast<int>(header.row), static_cast<int>(header.col), static_cast<int>(header.sec));
  Tube *t = i >= 0 ? &SG[i] : nullptr;
  // A missing tube or a landmark set number outside the known ones falls back to set 0.
  auto_loc_set = t && t->landmark_set >= 0 && t->landmark_set < SG.getNumLandmarkSet() ? t->landmark_set : 0;
  return t;
}

void DataSet::resetLandmarks() {
  cur_loc.clear();
  from_loc.clear();
  to_loc.clear();
  tube = lookupTube();
  // User landmarks do not come from the tube, so the list stays and merely loses its placements.
  // Otherwise it is rebuilt below, and remains empty when the tube is unknown.
  if (is_user_loc) {
    for (int i = 0; i < landmarks.getCount(); ++i) landmarks[i].loc_index = -1;
    return;
  }
  landmarks.clear();
  if (!tube || SG.getNumLandmarkSet() == 0) return;
  LandmarkSet &set = SG.getLandmarkSet(tube);
  for (int i = 0; i < set.numLand(); ++i) {
    if (!RowInRange(set[i], header.row)) continue;
    Landmark &l = landmarks.add(set[i]);
    l.loc_index = -1;
    l.setDist(tube);
  }
}

void DataSet::setUserLocMode(bool on, bool announce) {
  if (!on) {
    // The flag must drop before resetLandmarks runs, which would otherwise keep the user list
    // instead of loading the tube's landmarks.
    is_user_loc = false;
    resetLandmarks();
    if (announce) updateLocBar();
    return;
  }
  JArray<Landmark> const &user = UserLandmarks();
  // An empty user list leaves the current mode and landmarks as they are.
  if (user.getCount() == 0) {
    MessageAreaError(ERRCODE(2, 1040), "No user defined landmarks. Create them using Edit->Landmarks.");
    return;
  }
  is_user_loc = true;
  landmarks = user;
  for (int i = 0; i < landmarks.getCount(); ++i) {
    // The position code reads comp_dist, so the user's plain distance is copied there. A leg of -1
    // becomes 1, which is the leg that "H*" looks for.
    landmarks[i].comp_dist = landmarks[i].dist;
    if (landmarks[i].leg == -1) landmarks[i].leg = 1;
  }
  if (!announce) return;
  if (App) App->mprintf("Now using user-defined landmarks.");
  updateLocBar();
}

void DataSet::setLandmark(int k) {
  if (k < 0 || k >= landmarks.getCount()) return;
  if (center_point < 0 || center_point >= numPoint()) {
    // A centre outside the data removes the placement instead of keeping an old one.
    landmarks[k].loc_index = -1;
    MessageAreaError(ERRCODE(2, 1041), "Point %D out of range.", center_point);
  } else {
    // A point carries at most one landmark: whichever sat here gives way. Two on the same point
    // would leave pointToPos without a distance in points to divide by.
    for (int i = 0; i < landmarks.getCount(); ++i)
      if (landmarks[i].loc_index == center_point) landmarks[i].loc_index = -1;
    landmarks[k].loc_index = center_point;
    computeExtent();
  }
  // Moving a landmark changes the rate and thus the location of the current point, so it is worked
  // out again before the bar is redrawn.
  computeLoc();
  updateLocBar();
}

int DataSet::landNameToIndex(JString const &landName) const {
  // The two starred names stand for the landmark with the greatest positive dist on leg 1 or leg
  // 0: with 10, 50 and 30 on leg 1, "H*" finds the 50. Other names must match exactly, and the
  // first match counts.
  if (landName == L"H*" || landName == L"C*") {
    int leg = landName == L"H*" ? 1 : 0, found = -1;
    for (int i = 0; i < landmarks.getCount(); ++i) {
      Landmark const &l = landmarks[i];
      if (l.leg == leg && l.dist > 0 && (found < 0 || l.dist > landmarks[found].dist)) found = i;
    }
    return found;
  }
  for (int i = 0; i < landmarks.getCount(); ++i)
    if (landmarks[i].name == landName) return i;
  return -1;
}

int DataSet::countMissingLandmarks(JString const &a, JString const &b) const {
  int ia = landNameToIndex(a), ib = landNameToIndex(b);
  if (ia < 0 || ib < 0) return -1;
  // The names may come in either order. Both ends are included in the count, and landmarks with a
  // negative comp_dist are left out; -1 means that a name was not found.
  if (ia > ib) std::swap(ia, ib);
  int n = 0;
  for (int i = ia; i <= ib; ++i)
    if (!IsLocated(landmarks[i]) && landmarks[i].comp_dist >= 0) ++n;
  return n;
}

bool DataSet::allowableClosest(Landmark const &l) {
  // These four types are kept out of the pair that sets the rate in pointToPos, yet once located
  // they can still serve there as the closest reference.
  return IsLocated(l) && !NameIs(l, L"AVB") && !NameIs(l, L"BW") && !NameIs(l, L"FB") && !NameIs(l, L"RB");
}

// Positions: landmarks' distances are along the whole tube.

double DataSet::pointToPos(int p) {
  int a = -1, b = -1; // nearest counting landmark at or above p, below p
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    if (!allowableClosest(l)) continue;
    // Gets its result in two steps: two counting landmarks around p set the rate, then the closest
    // located landmark of whichever type anchors the position. pos_per_point changes as a side
    // effect, and keeps its earlier value when NO_POSITION is returned.
    int &best = l.loc_index >= p ? a : b;
    if (best < 0 || std::abs(l.loc_index - p) < std::abs(landmarks[best].loc_index - p)) best = i;
  }
  if (a < 0 && b < 0) return NO_POSITION;
  // With counting landmarks on one side of p alone, the partner is taken from the front of the
  // list and the rate is extrapolated.
  if (a < 0 || b < 0) {
    int found = a < 0 ? b : a, first = -1;
    for (int i = 0; i < landmarks.getCount() && first < 0; ++i)
      if (allowableClosest(landmarks[i])) first = i;
    if (first != found) (a < 0 ? a : b) = first;
  }
  if (a < 0 || b < 0 || landmarks[a].loc_index == landmarks[b].loc_index) return NO_POSITION;
  Landmark const &la = landmarks[a], &lb = landmarks[b];
  // Landmarks at point 1000, distance 20 and point 500, distance 10 give 0.02 per point. The rate
  // is negative when distance falls as points rise.
  pos_per_point = (static_cast<double>(lb.comp_dist) - la.comp_dist) / (lb.loc_index - la.loc_index);
  int closest = -1;
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    if (IsLocated(l) && (closest < 0 || std::abs(l.loc_index - p) < std::abs(landmarks[closest].loc_index - p))) closest = i;
  }
  // With those two landmarks and p = 900 the closest is at 1000, so the position is (900 - 1000) *
  // 0.02 + 20 = 18. A landmark is sure to be found, as la itself is located.
  return (p - landmarks[closest].loc_index) * pos_per_point + landmarks[closest].comp_dist;
}

int DataSet::posToPoint(double x) const {
  if (x < 0) return -1;
  int a = -1, b = -1;
  auto distanceTo = [this, x](int i) { return fabs(landmarks[i].comp_dist - x); };
  for (int i = 0; i < landmarks.getCount(); ++i)
    if (IsLocated(landmarks[i]) && (a < 0 || distanceTo(i) < distanceTo(a))) a = i;
  // The second nearest landmark must differ from the first, or the interpolation would have no
  // length.
  for (int i = 0; i < landmarks.getCount(); ++i)
    if (i != a && IsLocated(landmarks[i]) && (b < 0 || distanceTo(i) < distanceTo(b))) b = i;
  if (a < 0) return -1;
  Landmark const &la = landmarks[a];
  if (b >= 0) {
    Landmark const &lb = landmarks[b];
    // Equal distances would divide by zero below, so they give no point.
    if (fabsf(la.comp_dist - lb.comp_dist) < 0.00001f) return -1;
    // Interpolates, or extrapolates, from the nearest landmark: distance 10 at point 500 and 20 at
    // point 1000 put x = 12 at 500 + 2 * 500 / 10 = 600. The result is not cut to the data, so
    // callers must check it.
    return nint(la.loc_index + (x - la.comp_dist) * (lb.loc_index - la.loc_index) / (lb.comp_dist - la.comp_dist));
  }
  // A single located landmark needs the rate that an earlier pointToPos left behind; a rate near
  // zero cannot be divided by.
  if (fabs(pos_per_point) < 1e-10) return -1;
  return nint((x - la.comp_dist) / pos_per_point + la.loc_index);
}

TubeLoc DataSet::pointToLoc(int p) {
  double b = pointToPos(p);
  // The rate is read after pointToPos has run. If no position came out but a rate remains from
  // before, the point is placed by that rate; with no rate it must sit on a landmark.
  if (b == NO_POSITION) return pos_per_point != 0 ? computeRpcLoc(p) : locationOnLandmark(p);
  int e = -1, q = -1; // the nearest located landmarks at or below b, at or above b
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    if (!IsLocated(l) || l.comp_dist < 0) continue;
    double below = b - l.comp_dist;
    if (below >= 0 && (e < 0 || below < b - landmarks[e].comp_dist)) e = i;
  }
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    // A landmark exactly at b is already taken as e, and must not serve as the upper neighbour
    // too.
    if (i == e || !IsLocated(l) || l.comp_dist < 0) continue;
    double above = l.comp_dist - b;
    if (above >= 0 && (q < 0 || above < landmarks[q].comp_dist - b)) q = i;
  }
  if (e < 0 && q < 0) return TubeLoc();
  // By the searches above d1 is zero or positive and d2 is zero or negative.
  double d1 = e >= 0 ? b - landmarks[e].comp_dist : 0, d2 = q >= 0 ? b - landmarks[q].comp_dist : 0;
  int from = -1;
  double offset = 0;
  if (e < 0) {
    from = q;
    // Offsets on leg 0 count against the direction of comp_dist. With q at 100 and b = 98, d2 is
    // -2 and the offset +2; locToPos reverses this as 100 - 2 = 98.
    offset = landmarks[q].leg == 0 ? -d2 : d2;
  } else if (q < 0) {
    from = e;
    offset = landmarks[e].leg == 0 ? -d1 : d1;
  } else {
    // With user landmarks the proximity is 0, so the neighbour that is not preferred is chosen on
    // an exact hit alone.
    double c = is_user_loc ? 0 : OptionLocProx();
    bool coldSide = (landmarks[e].leg == 0 && landmarks[q].leg == 0) || (landmarks[q].leg == 0 && fabs(d2) < c);
    if (coldSide) {
      // On the cold side the upper landmark is the usual reference and the lower one wins within
      // c. Between 100 and 110 with c = 0.5, b = 105 gives the landmark at 110 with offset 5.
      from = fabs(d1) <= c ? e : q;
      offset = fabs(d1) <= c ? -d1 : -d2;
    } else {
      // On the other side the roles are reversed. Between 10 and 20 with c = 0.5, b = 15 is 5 past
      // the lower landmark, while b = 19.8 is -0.2 from the upper one.
      from = fabs(d2) <= c ? q : e;
      offset = fabs(d2) <= c ? d2 : d1;
    }
  }
  TubeLoc loc;
  loc.landmark = landmarks[from].name;
  loc.offset = static_cast<float>(offset);
  loc.point = p;
  loc.pos = static_cast<float>(b);
  return loc;
}

// Without a rate a point still lies on a located landmark of its own (the
// first tube end, where a file opens on its first signal): that landmark,
// offset 0; elsewhere no location.
TubeLoc DataSet::locationOnLandmark(int p) const {
  TubeLoc on;
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    if (!IsLocated(l) || l.loc_index != p) continue;
    on.landmark = l.name;
    on.offset = 0.0f;
    on.point = p;
    on.pos = l.comp_dist;
    break;
  }
  return on;
}

TubeLoc DataSet::computeRpcLoc(int p) const {
  TubeLoc loc;
  loc.point = p;
  for (int i = 0; i < landmarks.getCount(); ++i) {
    if (!IsLocated(landmarks[i])) continue;
    loc.landmark = landmarks[i].name;
    // Measures from the first located landmark in list order with the rate left by an earlier
    // pointToPos. pos is not filled in, as no position along the tube is known.
    loc.offset = static_cast<float>((p - landmarks[i].loc_index) * pos_per_point);
    break;
  }
  return loc;
}

double DataSet::locToPos(JString const &landName, double offset) const {
  int i = landNameToIndex(landName);
  if (i < 0) return -1.0;
  Landmark const &l = landmarks[i];
  // Mirrors the sign rule of pointToLoc: offsets on leg 0 are subtracted, on other legs added.
  return l.leg != 0 ? l.comp_dist + offset : l.comp_dist - offset;
}

int DataSet::locToPoint(JString const &landName, double offset) const {
  double pos = locToPos(landName, offset);
  // A negative position doubles as the mark for an unknown landmark, so it yields no point.
  return pos < 0 ? -1 : posToPoint(pos);
}

void DataSet::computeLoc() {
  cur_loc = pointToLoc(center_point);
  DataAccessor::labelAllLoc(dset, -1);
}

JString DataSet::fromToStatusText() const {
  JString from = from_loc.to_string(), to = to_loc.to_string(), s;
  if (to_loc.isValid())
    s.set("From %S to %S", &from, &to);
  else
    s.set("From %S to ---", &from);
  return s;
}

void DataSet::setFromLoc() {
  from_loc = cur_loc;
  DataAccessor::labelAllLoc(dset, -1);
  JString s = fromToStatusText();
  if (App) App->mprintf("%S", &s);
}

void DataSet::setToLoc() {
  to_loc = cur_loc;
  DataAccessor::labelAllLoc(dset, -1);
  JString s = fromToStatusText();
  if (App) App->mprintf("%S", &s);
}

void DataSet::setExtent(TubeLoc const &begin, TubeLoc const &end) {
  begin_loc = begin;
  end_loc = end;
  // Both ends are stored before the message goes out, so receivers read a matching pair.
  sendDataSetMsg(DSET_MSG_EXTENT_CHANGE);
}

void DataSet::computeExtent() {
  TubeLoc begin, end;
  int lowest = -1, highest = -1;
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    if (!IsLocated(l)) continue;
    // Order here is by point, not by distance along the tube. A single located landmark becomes
    // both ends, and with none both stay empty.
    if (lowest < 0 || l.loc_index < landmarks[lowest].loc_index) lowest = i;
    if (highest < 0 || l.loc_index > landmarks[highest].loc_index) highest = i;
  }
  if (lowest >= 0) {
    begin.landmark = landmarks[lowest].name;
    begin.point = landmarks[lowest].loc_index;
    end.landmark = landmarks[highest].name;
    end.point = landmarks[highest].loc_index;
  }
  if (begin.landmark == begin_loc.landmark && end.landmark == end_loc.landmark) return;
  if (App) App->warn_printf(ERRCODE(2, 1042), "Extent change.");
  setExtent(begin, end);
}

bool DataSet::computeSpeed(int p, double &speed, double &spi) const {
  // Both results stay -1 unless the function returns true, so a caller that ignores the return
  // value can still recognise them.
  speed = spi = -1;
  int a = -1, b = -1; // nearest located landmark after p, at or before p
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    if (!IsLocated(l)) continue;
    int &best = l.loc_index > p ? a : b;
    if (best < 0 || std::abs(l.loc_index - p) < std::abs(landmarks[best].loc_index - p)) best = i;
  }
  // Unlike pointToPos this does not extrapolate: p needs a located landmark on either side.
  if (a < 0 || b < 0) return false;
  Landmark const &la = landmarks[a], &lb = landmarks[b];
  double points = static_cast<double>(la.loc_index) - lb.loc_index;
  double dist = static_cast<double>(la.comp_dist) - lb.comp_dist;
  if (points == 0 || dist == 0 || header.sample_rate == 0) return false;
  // With 500 points over a distance of 10 at a sample rate of 400, spi is 50 and the speed is 10 /
  // (500 / 400) = 8. The test above keeps these divisions from meeting a zero.
  spi = fabs(points) / fabs(dist);
  speed = fabs(dist / (points / header.sample_rate));
  return true;
}

// The screen window

JString DataSet::speedStatusText(int p, bool &tooSlow) const {
  double speed, spi;
  JString s;
  tooSlow = false;
  if (!computeSpeed(p, speed, spi)) {
    s = L"Speed ???";
    return s;
  }
  s.set("Speed=%.2f SPI=%.1f", speed, spi);
  // The flag depends on spi, not on speed: 20 against a minimum of 25 sets it. An unknown speed
  // leaves it false.
  tooSlow = spi < OptionMinSPI();
  return s;
}

void DataSet::scrollTo(int p, int flags) {
  // The point is checked before anything changes, so a refused scroll keeps the centre and the
  // measurements.
  if (!isScrollPointAccepted(p)) {
    Warn(1043, "Point %D is out of range.", p);
    return;
  }
  clearMeas((flags & 1) != 0);
  // The centre is stored before the views scroll and before pointToLoc uses it.
  center_point = p;
  if (!is_auto_mode) DataAccessor::scrollAllTo(dset, -1, flags);
  // While samples are being acquired the location is not recomputed; the message area shows the
  // sample count instead. Auto mode updates the location but skips drawing and text.
  if (acq_count == 0) cur_loc = pointToLoc(center_point);
  if (is_auto_mode) return;
  if (acq_count >= 1) {
    if (App) App->mprintf(2, "Samples=%D", acq_count);
    return;
  }
  DataAccessor::labelAllLoc(dset, -1);
  bool tooSlow = false;
  JString speed = speedStatusText(center_point, tooSlow), center = centerStatusText();
  if (!App) return;
  if (tooSlow)
    App->mprintf(2, RGB(255, 255, 255), RGB(255, 0, 0), "%S", &speed);
  else
    App->mprintf(2, "%S", &speed);
  App->mprintf("%S", &center);
}


// Auto-locate

namespace {
// A data set number outside the options gives an empty name, which both callers take as having no
// file.
JString AutoLocFile(int dset) { return dset >= 0 && dset < NUM_DSET ? DataSetOpt[dset].auto_loc_file : JString(); }
} // namespace

void DataSet::loadAutoLocParam() {
  JString file = AutoLocFile(dset);
  // A file that does not exist leaves the parameters as they are.
  if (file.notNull() && FileExists(file)) auto_loc_param.load(file);
}

void DataSet::storeAutoLocParam() {
  JString file = AutoLocFile(dset);
  if (file.notNull()) auto_loc_param.store(file);
}

// The first file of a cal is a file like every other.
bool DataSet::isAutoLocatable() const {
  // The index tests come first because cal[cur_file] may be read only for a valid entry.
  return cur_file >= 0 && cur_file < cal.numEntry() && cal[cur_file].row < 990 && !ScreenHasRpc();
}
