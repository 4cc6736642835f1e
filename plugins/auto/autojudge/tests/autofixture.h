// Synthetic data sets for the rule engine's tests: RAW channels of a given
// length whose points the tests draw, landmarks placed at known points, and a
// tube with or without a U-bend.
#pragma once
#include <autojudge/autosort.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <component/tube.h>
#include <memory>
#include <ostream>
#include <vector>

namespace autofixture {

inline void LoadTypes() {
  if (ChanType::numChanType() && CurveType::numCurveType()) return;
  CurveType::LoadDLL();
  ChanType::LoadDLL();
}

class Synthetic {
public:
  std::unique_ptr<DataSet> ds;
  std::unique_ptr<Tube> tube;

  explicit Synthetic(int n, int numChan = 1) : ds(new DataSet(0)), tube(new Tube) {
    LoadTypes();
    ds->chans.clear();
    ds->header.num_sample = n;
    ds->header.leg = 0;
    for (int c = 0; c < numChan; ++c) {
      Channel &ch = ds->chans.add(Channel(JString(L"RAW")));
      ch.number = ch.type_number = c;
      ch.volts_per_unit = 0.1;
      ch.setNumPoint(n);
      for (int i = 0; i < n; ++i) ch.points[i] = JPoint<int>(0, 0);
    }
    ds->setBalFlagSize(n);
    ds->tube = nullptr;
  }
  Synthetic(Synthetic &&) = default;
  ~Synthetic() {
    if (ds) ds->tube = nullptr;
  }

  JArray<JPoint<int>> &points(int chan = 0) { return ds->chans[chan].points; }
  // y jumps by `height` at point `at` (and stays).
  void step(int at, int height, int chan = 0) {
    for (int i = at; i < ds->numPoint(); ++i) points(chan)[i].y += height;
  }
  void setY(std::vector<int> const &y, int chan = 0) {
    for (size_t i = 0; i < y.size(); ++i) points(chan)[static_cast<int>(i)].y = y[i];
  }
  // A located landmark (leg 1 unless given).
  void landmark(wchar_t const *name, int point, float dist, int leg = 1) {
    Landmark l;
    l.name = name;
    l.type = name;
    l.leg = leg;
    l.dist = l.comp_dist = dist;
    l.loc_index = point;
    ds->landmarks.add(l);
  }
  void setTube(float straight, float ubend) {
    tube->st_len = straight;
    tube->ubend_len = ubend;
    tube->landmark_set = 0;
    ds->tube = tube.get();
  }
};

// A category over the whole data: From and To at the first and the last landmark.
inline AutoCategory Category(wchar_t const *from, wchar_t const *to, int type, int thresh) {
  AutoCategory c;
  c.from.landmark = from;
  c.from.offset = 0;
  c.to.landmark = to;
  c.to.offset = 0;
  c.type = type;
  c.thresh = thresh;
  c.ubend = 1;
  return c;
}

inline std::vector<AutoSignal> Signals(AutoCategory const &c) {
  std::vector<AutoSignal> out;
  for (int i = 0; i < c.signals.getCount(); ++i) out.push_back(c.signals[i]);
  return out;
}

inline std::vector<AutoSignal> List(AutoRegions const &r) {
  std::vector<AutoSignal> out;
  for (int i = 0; i < r.getCount(); ++i) out.push_back(AutoSignal(r[i].first, r[i].last));
  return out;
}

} // namespace autofixture

inline std::ostream &operator<<(std::ostream &o, AutoSignal const &s) {
  return o << "[" << s.first << "," << s.last << (s.keep ? ",keep" : "") << "]";
}
