// The frequency table and the two register images of the 18-series.
//
// The instrument makes a frequency from a reference clock X (25, 24 or
// 20 MHz) as X * R / (512 * D), with R from the entry's second byte (its
// bits reversed, low seven bits) and D = 256 - the third byte. The first
// byte selects the clock (bits 2-3) and a band (bits 0-1); the fourth is
// the count value of instruments that are not the A model.
#include <kalt18/kalt18config.h>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

int const TABLE_SIZE = 181;
uint8_t const CLOCK_BITS[] = {0x00, 0x04, 0x08};

// Rows of the instrument's own documentation, taken as they stand.
struct KnownRow {
  int khz;
  Kalt18FreqEntry entry;
};
KnownRow const KNOWN_ROWS[] = {{10, {{0x00, 0x81, 0xFB, 0xFE}}},
                               {20, {{0x04, 0xC1, 0xF9, 0xFD}}},
                               {100, {{0x05, 0x05, 0xF1, 0xEB}}},
                               {1000, {{0x07, 0x03, 0xFD, 0x37}}}};

int KhzOfIndex(int index) { return index < 90 ? index + 10 : 100 + (index - 90) * 10; }

uint8_t BandBits(int khz) { return khz < 50 ? 0 : khz < 200 ? 1 : khz < 500 ? 2 : 3; }

// The closest clock, R and D; ties go to the smaller R, then the clock listed first.
Kalt18FreqEntry Synthesize(int khz) {
  double wanted = khz * 1000.0;
  double bestError = 1e300, bestFreq = wanted;
  int bestClock = 0, bestR = 1, bestD = 1;
  for (int c = 0; c < 3; ++c) {
    double clock = Kalt18ReferenceClock(CLOCK_BITS[c]);
    for (int r = 1; r <= 127; ++r) {
      long d = std::lround(clock * r / (512.0 * wanted));
      if (d < 1) d = 1;
      if (d > 255) d = 255;
      double made = clock * r / (512.0 * d);
      double error = std::fabs(made - wanted);
      if (error < bestError) {
        bestError = error;
        bestFreq = made;
        bestClock = c;
        bestR = r;
        bestD = static_cast<int>(d);
      }
    }
  }
  Kalt18FreqEntry e;
  e.b[0] = static_cast<uint8_t>(CLOCK_BITS[bestClock] | BandBits(khz));
  e.b[1] = ReverseBits(static_cast<uint8_t>(bestR | 0x80));
  e.b[2] = static_cast<uint8_t>(256 - bestD);
  int count = static_cast<int>(0.000185 * bestFreq);
  e.b[3] = static_cast<uint8_t>(0xFF - (count > 0xFF ? 0xFF : count));
  return e;
}

std::array<Kalt18FreqEntry, TABLE_SIZE> MakeTable() {
  std::array<Kalt18FreqEntry, TABLE_SIZE> table;
  for (int i = 0; i < TABLE_SIZE; ++i) table[i] = Synthesize(KhzOfIndex(i));
  for (KnownRow const &row : KNOWN_ROWS) table[Kalt18FreqTableIndex(row.khz)] = row.entry;
  return table;
}

int SetBits(unsigned v) {
  int n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

uint8_t Complement(unsigned v) { return static_cast<uint8_t>(~v & 0xFF); }

// Register values sit in the odd bytes of an image.
uint8_t &Value(uint8_t *image, int pair) { return image[2 * pair + 1]; }

int const R10_PAIR_LOW = 0, R10_PAIR_HIGH = 1, R10_CLASS = 2, R10_RATE = 3;
int const R50_FREQ0 = 0, R50_FREQ1 = 4, R50_FREQ2 = 8, R50_FREQ3 = 12, R50_ODD = 16, R50_TIMING = 20,
          R50_CLASS = 24;

void SetRateDivider(Kalt18Config &c) {
  int top = c.a_model ? KALT18_A_MAX_RATE : KALT18_MAX_RATE;
  if (c.sample_rate < KALT18_MIN_RATE) c.sample_rate = KALT18_MIN_RATE;
  if (c.sample_rate > top) c.sample_rate = top;
  int n = 10000 / c.sample_rate - 1;
  Value(c.r10, R10_RATE) = static_cast<uint8_t>((n % 16) * 16 + n / 16);
}

uint8_t OddDriverValue(uint8_t mask) {
  unsigned s = 0;
  for (int j = 1; j <= 7; j += 2) {
    bool on = (mask >> (j - 1)) & 1;
    s += (on ? 0x10u : 0x01u) << ((j - 1) / 2);
  }
  return Complement(s);
}

void SetDriverClass(Kalt18Config &c) {
  if (c.a_model) {
    Value(c.r50, R50_CLASS) = 3;
    Value(c.r10, R10_CLASS) = 0xFC;
    return;
  }
  int cls = 1, used = 0;
  for (Kalt18Freq const &f : c.freqs) {
    int m = f.mask;
    int k = m <= 2 ? 1 : m <= 8 ? 2 : m <= 32 ? 3 : 4;
    if (k > cls) cls = k;
    if (m) ++used;
  }
  Value(c.r50, R50_CLASS) = static_cast<uint8_t>(cls - 1);
  Value(c.r10, R10_CLASS) = static_cast<uint8_t>(0xFF - used);
}

void SetPairMask(Kalt18Config &c) {
  if (c.freqs[0].mask == 0) {
    Value(c.r10, R10_PAIR_LOW) = Value(c.r10, R10_PAIR_HIGH) = 0xFF;
    return;
  }
  unsigned s = 0;
  for (int k = 0; k < NUM_KALT18_FREQ; ++k)
    for (int p = 0; p < 4; ++p)
      if ((c.freqs[k].mask >> (2 * p)) & 3) s |= 1u << (4 * k + p);
  unsigned w = ((s >> 3) | (s << 13)) & 0xFFFF;
  Value(c.r10, R10_PAIR_LOW) = Complement(w & 0xFF);
  Value(c.r10, R10_PAIR_HIGH) = Complement(w >> 8);
}

// The A model's timing and count values of frequency k, in single
// precision step by step as the instrument's firmware computes them.
void SetAModelTiming(Kalt18Config &c, int k) {
  float X = Kalt18ReferenceClock(Value(c.r50, R50_FREQ0 + k));
  float M = 1 / X;
  float O = 0.00005 / (16 * M);
  int R = ReverseBits(Value(c.r50, R50_FREQ1 + k)) & 0x7F;
  float P = 512.0f / (R ? R : 1);
  float U = M * P * (256 - Value(c.r50, R50_FREQ2 + k));
  float V = 0.00005 / U;
  if (V < 1) V = 0;
  float G = (V - static_cast<int>(V)) * U;
  float timing = O - G / (16 * M) - 2;
  Value(c.r50, R50_TIMING + k) = static_cast<uint8_t>(0xFF - static_cast<int>(timing));
  float spare = G + 0.000185;
  Value(c.r50, R50_FREQ3 + k) = static_cast<uint8_t>(0xFF - static_cast<int>(spare / U));
}

} // namespace

uint8_t ReverseBits(uint8_t b) {
  uint8_t r = 0;
  for (int k = 0; k < 8; ++k)
    if ((b >> (7 - k)) & 1) r |= static_cast<uint8_t>(1u << k);
  return r;
}

int Kalt18FreqTableIndex(int khz) {
  if (khz < KALT18_MIN_KHZ) khz = KALT18_MIN_KHZ;
  if (khz > KALT18_MAX_KHZ) khz = KALT18_MAX_KHZ;
  return khz < 100 ? khz - 10 : 90 + (khz - 100) / 10;
}

Kalt18FreqEntry Kalt18FreqTableEntry(int khz) {
  static std::array<Kalt18FreqEntry, TABLE_SIZE> const table = MakeTable();
  return table[Kalt18FreqTableIndex(khz)];
}

float Kalt18ReferenceClock(uint8_t b0) {
  switch (b0 & 0x0C) {
  case 0: return 25000000.0f;
  case 4: return 24000000.0f;
  default: return 20000000.0f;
  }
}

int Kalt18ClearCount(uint8_t const masks[NUM_KALT18_FREQ]) {
  return 4 * (SetBits(masks[3]) + ((masks[2] & 0xC0) ? 1 : 0));
}

void Kalt18Config::countChannels() {
  chan_count = 0;
  driver_union = 0;
  for (Kalt18Freq const &f : freqs) {
    chan_count += SetBits(f.mask);
    driver_union |= f.mask;
  }
  drivers_used = SetBits(driver_union);
}

void Kalt18Config::computeRegisters() {
  for (int k = 0; k < NUM_KALT18_FREQ; ++k) {
    Kalt18FreqEntry e = Kalt18FreqTableEntry(freqs[k].khz);
    Value(r50, R50_FREQ0 + k) = e.b[0] & 0x0C;
    Value(r50, R50_FREQ1 + k) = e.b[1];
    Value(r50, R50_FREQ2 + k) = e.b[2];
    Value(r50, R50_FREQ3 + k) = e.b[3];
  }
  SetRateDivider(*this);
  for (int k = 0; k < NUM_KALT18_FREQ; ++k) Value(r50, R50_ODD + k) = OddDriverValue(freqs[k].mask);
  SetDriverClass(*this);
  SetPairMask(*this);
  for (int k = 0; k < NUM_KALT18_FREQ; ++k) {
    if (a_model)
      SetAModelTiming(*this, k);
    else
      Value(r50, R50_TIMING + k) = freqs[k].khz >= 15 ? 0x96 : 0x82;
  }
  countChannels();
  uint8_t masks[NUM_KALT18_FREQ];
  for (int k = 0; k < NUM_KALT18_FREQ; ++k) masks[k] = freqs[k].mask;
  clear_count = Kalt18ClearCount(masks);
}
