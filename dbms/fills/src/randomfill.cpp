/*
 * Fills a random share or a fixed number of the tubes that match a region and kind. apply gathers
 * the candidates, seeds the shared FillRandom generator and draws indexes until the target is met
 * or the attempts run out. The same seed and candidates give the same pick.
 */
#include <dbms/randomfill.h>
#include <dbms/daoaccess.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>
#include <windows.h>
#include <algorithm>
#include <vector>

namespace {
ERRCODE const NOT_ENOUGH_TUBES(DBMS_MODULE, 1089);
int const OWN_VERSION = 3;
} // namespace

unsigned FillRandom::state = 1;

int FillRandom::below(int n) {
  if (n <= 0) return 0;
  if (n <= static_cast<int>(MAX_DRAW) + 1) return next() % n;
  // 30 bits from two draws; the top remainder of 2^30 by n is thrown back.
  unsigned const span = 1u << 30;
  // For n = 40000 the limit is 26843 * 40000 = 1073720000. The 21824 values from there up would
  // favour the low results, so they are drawn again. n must not exceed 2^30, or no draw could
  // pass.
  unsigned const limit = span - span % static_cast<unsigned>(n);
  for (;;) {
    unsigned high = static_cast<unsigned>(next());
    unsigned v = (high << 15) | static_cast<unsigned>(next());
    if (v < limit) return static_cast<int>(v % static_cast<unsigned>(n));
  }
}

// ---------------------------------------------------------------- PcntFill

PcntFill::PcntFill()
    : MapFill(JString(L"RAND FILL")), percent(0), tubeCount(0), region(REGION_ENTIRE_MAP),
      tubeKind(TUBES_SYMBOLS_AND_OPEN), percentMode(1), randomSeed(1), seed(1) {}

void PcntFill::IO(JFile &f, int entryVersion) {
  MapFill::IO(f, entryVersion);
  int own = OWN_VERSION;
  f.IO(&own);
  f.IO(&percent);
  // Records below version 3 end after percent, and the other fields keep their current values.
  if (own < 3) return;
  f.IO(&tubeCount);
  f.IO(&region);
  f.IO(&tubeKind);
  f.IO(&percentMode);
  f.IO(&randomSeed);
  f.IO(&seed);
}

void PcntFill::readOldFormat(JFile &f) { f.IO(&percent); }

void PcntFill::takeValues(PcntFill const &from) {
  percent = from.percent;
  tubeCount = from.tubeCount;
  region = from.region;
  tubeKind = from.tubeKind;
  percentMode = from.percentMode;
  randomSeed = from.randomSeed;
  seed = from.seed;
}

JString PcntFill::describe() const {
  JString text;
  if (percentMode)
    text.set("%3d%% Fill", percent);
  else
    text.set("%d Tubes Fill", tubeCount);
  return text;
}

bool PcntFill::apply(DBase *) {
  std::vector<int> candidates;
  for (int i = 0; i < SG.numTube(); ++i)
    if (tubeMatches(SG[i], region, tubeKind)) candidates.push_back(i);
  tubes.clear();
  if (candidates.empty()) {
    hits = 0;
    return false;
  }
  if (randomSeed) {
    LARGE_INTEGER counter;
    if (QueryPerformanceCounter(&counter)) {
      // The drawn seed is kept in the fill, so the pick can be repeated once randomSeed is off.
      seed = counter.LowPart;
      FillRandom::seed(seed);
    }
  } else {
    FillRandom::seed(seed);
  }
  int count = static_cast<int>(candidates.size());
  // long long keeps the product from overflowing, and the division rounds down: 33 percent of 10
  // candidates is 3, 10 percent of 9 is 0.
  long long target = percentMode ? static_cast<long long>(percent) * count / 100 : tubeCount;
  // Room for the pick, but never more than the candidates (a stored count may be anything).
  tubes.resize(static_cast<int>(std::max(0LL, std::min<long long>(target, count))), false);
  std::vector<char> picked(candidates.size(), 0);
  // A repeated draw costs an attempt too. The cap ends the loop when tubeCount is above the number
  // of candidates, a target that can't be reached.
  for (int attempts = 0; tubes.getCount() < target && attempts < MAX_ATTEMPTS; ++attempts) {
    int r = FillRandom::below(count);
    if (picked[r]) continue;
    picked[r] = 1;
    tubes.add(candidates[r]);
  }
  hits = tubes.getCount();
  if (hits < target) ErrorBox(NOT_ENOUGH_TUBES, "Not enough open tubes to do a full fill!");
  return true;
}

// ---------------------------------------------------------------- the option file

PcntFillOptions PcntFillOpt;

PcntFillOptions::PcntFillOptions() {
  fileName = L"config\\dbms\\random_fill.opt";
  typeName = L"PcntFill Options";
  version = 1;
  // The first dialog offers 10 percent, while a plain PcntFill starts at 0.
  values.percent = 10;
}

void PcntFillOptions::IO(JFile &f, int) {
  // Read into a copy: a file cut short changes nothing.
  PcntFill read = values;
  f.IO(&read.percent);
  f.IO(&read.tubeCount);
  f.IO(&read.region);
  f.IO(&read.tubeKind);
  f.IO(&read.percentMode);
  f.IO(&read.randomSeed);
  f.IO(&read.seed);
  if (Reading(f)) values.takeValues(read);
}
