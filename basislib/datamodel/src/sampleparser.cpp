/*
 * Turns raw sample records into a data set's channel arrays. The constructor makes a slot for each
 * header channel that is parsed and fits the record. bind() points the slots at the data set's
 * arrays, drops those without one and groups the others for the fast path. Then parse() takes one
 * record, parseBlock() a block slot by slot, and parseFast() many records in cache-sized chunks.
 * bind() must come first, as targets are null until then, and the arrays must not be reallocated
 * afterwards, as the slots hold bare pointers.
 */
#include "sampleparser.h"
#include <basislib/vectorunit.h>
#include <tavik/jexception.h>
#include <cstring>
#include <emmintrin.h>

namespace {

// The bytes a kind's value takes in a sample record; 0 for kinds that are not parsed.
int ValueBytes(int type) {
  // These widths must match what the parse methods read: CHAN_DATA16 is two 16-bit values,
  // CHAN_DATA32 two 32-bit ones. With too small a width, the constructor would accept a slot whose
  // read runs past the record.
  switch (type) {
  case CHAN_IDX:
  case CHAN_ENC:
  case CHAN_STAT:
  case CHAN_FLAGS: return 4;
  case CHAN_TIME:
  case CHAN_DATA32: return 8;
  case CHAN_DATA16: return 4;
  case CHAN_GAIN: return 2;
  default: return 0; // RMS, INPUT, OVER and unknown codes are skipped
  }
}

// How many channels of the header's own counts a kind's index must stay below; -1 for no limit.
int IndexLimit(TolvaranHeader const &h, int type) {
  switch (type) {
  case CHAN_DATA16:
  case CHAN_DATA32: return h.num_data_chan;
  case CHAN_GAIN: return h.num_gain_chan;
  case CHAN_ENC: return h.num_enc_chan;
  case CHAN_STAT: return h.num_stat_chan;
  // Flags, time and index channels have no limit, since targetOf() does not look at their index.
  default: return -1;
  }
}

int16_t Int16At(unsigned char const *p) {
  int16_t v;
  // Copied bytewise because a value may lie at any offset, aligned or not.
  std::memcpy(&v, p, 2);
  return v;
}

int32_t Int32At(unsigned char const *p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Records a fast parse takes at a time: their bytes stay in the first-level
// cache while every channel is taken from them.
int const FAST_CHUNK_BYTES = 8192;

// Four neighbouring 16-bit x,y values of each record into four point arrays,
// with the over-range test of all eight: 16 bytes a record, widened with
// their sign. The stack is aligned here for the vector registers.
__attribute__((target("sse2"), force_align_arg_pointer)) void ParseQuadVector(unsigned char const *v, int bytes,
                                                                            int count, JPoint<int> *const *targets,
                                                                            int first, char *over) {
  JPoint<int> *p0 = targets[0] + first, *p1 = targets[1] + first, *p2 = targets[2] + first,
              *p3 = targets[3] + first;
  // The compares are strict, so a value is over range from 24576 up and from -24577 down.
  // ParseQuadScalar() asks IsOverRange() instead, and both paths must agree.
  __m128i const high = _mm_set1_epi16(0x5FFF), low = _mm_set1_epi16(-0x6000);
  for (int r = 0; r < count; ++r, v += bytes) {
    __m128i w = _mm_loadu_si128(reinterpret_cast<__m128i const *>(v));
    // Unpacking w with itself puts each 16-bit value in both halves of a 32-bit lane, and the
    // arithmetic shift keeps the upper copy with its sign: 0xFFFE becomes 0xFFFEFFFE, then -2.
    __m128i a = _mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16), b = _mm_srai_epi32(_mm_unpackhi_epi16(w, w), 16);
    // Each 8-byte store writes a whole point, so this relies on JPoint<int> being x then y with
    // nothing between.
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p0 + r), a);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p1 + r), _mm_srli_si128(a, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p2 + r), b);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p3 + r), _mm_srli_si128(b, 8));
    // One flag serves the whole record: any of the eight values out of range sets it.
    if (over && _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi16(w, high), _mm_cmplt_epi16(w, low))))
      over[first + r] = 1;
  }
}

void ParseQuadScalar(unsigned char const *v, int bytes, int count, JPoint<int> *const *targets, int first,
                     char *over) {
  // Goes down the records one channel at a time. Channel k starts 4 * k bytes in, the size of one
  // 16-bit x,y pair.
  for (int k = 0; k < 4; ++k) {
    JPoint<int> *points = targets[k] + first;
    unsigned char const *at = v + 4 * k;
    for (int r = 0; r < count; ++r, at += bytes) {
      int x = Int16At(at), y = Int16At(at + 2);
      points[r] = JPoint<int>(x, y);
      if (over && (IsOverRange(x) || IsOverRange(y))) over[first + r] = 1;
    }
  }
}

} // namespace

SampleParser::SampleParser(TolvaranHeader const &h, bool strict) : bytes(static_cast<int>(h.bytes_per_sample)) {
  if (strict && h.num_sample > 0 && (h.bytes_per_sample == 0 || h.bytes_per_sample > SAMPLE_BLOCK_BYTES))
    throw TavikException(1, "Invalid bytes per sample=%u.", h.bytes_per_sample);
  // Values that share bytes would let a small file claim many channels,
  // each with arrays of its own: a file's values lie apart.
  std::vector<bool> used(strict && bytes > 0 ? static_cast<size_t>(bytes) : 0);
  for (int i = 0; i < UsedChannels(h); ++i) {
    ChannelInfo const &c = h.chan[i];
    int width = ValueBytes(c.type);
    if (!width) continue;
    int limit = IndexLimit(h, c.type);
    // In a 20-byte record an 8-byte value fits at offset 12 but not at 13. A channel that does not
    // fit throws when strict and is otherwise left out.
    bool fits = c.offset + width <= bytes && (limit < 0 || c.index < limit);
    if (!fits && strict)
      throw TavikException(1, "Channel %d (type %d, index %d) at offset %d does not fit a sample of %d bytes.", i + 1,
                           c.type, c.index, c.offset, bytes);
    if (!fits) continue;
    // Must follow the fit test, which keeps the channel's last byte within `used`.
    if (strict) takeBytes(used, c, i, width);
    slots.push_back(Slot{c.type, c.offset, c.index, nullptr});
  }
}

void SampleParser::bind(DataSet &ds, int points) {
  // With fewer flags than points there is no marking at all: a null `over` turns off each
  // over-range test.
  over = ds.over_range.getCount() >= points ? ds.over_range.items : nullptr;
  std::vector<Slot> bound;
  for (Slot s : slots) {
    s.target = targetOf(ds, s, points);
    // CHAN_IDX is kept without a target, because parse() hands its value to the caller instead of
    // storing it in an array.
    if (s.target || s.type == CHAN_IDX) bound.push_back(s);
  }
  // Slots dropped here do not come back: a second bind() starts from those this one kept.
  slots = bound;
  findQuads();
}

// Quads are taken only where the result cannot depend on the order of the
// slots: their four channels are filled by no other slot.
void SampleParser::findQuads() {
  quads.clear();
  rest.clear();
  std::vector<bool> taken(slots.size(), false);
  auto sharesTarget = [&](size_t i) {
    for (size_t j = 0; j < slots.size(); ++j)
      if (j != i && slots[j].target == slots[i].target) return true;
    return false;
  };
  for (size_t i = 0; i + 3 < slots.size(); ++i) {
    bool quad = true;
    for (size_t k = 0; k < 4 && quad; ++k) {
      Slot const &s = slots[i + k];
      // Offsets such as 8, 12, 16 and 20 make 16 unbroken bytes, which the vector path reads in
      // one load.
      quad = !taken[i + k] && s.type == CHAN_DATA16 && s.offset == slots[i].offset + 4 * static_cast<int>(k) &&
             !sharesTarget(i + k);
    }
    if (!quad) continue;
    Quad q;
    q.offset = slots[i].offset;
    for (size_t k = 0; k < 4; ++k) {
      q.targets[k] = static_cast<JPoint<int> *>(slots[i + k].target);
      taken[i + k] = true;
    }
    quads.push_back(q);
    // Together with the loop's own step this passes over the four slots just taken.
    i += 3;
  }
  // Keeps the slots' order, which decides the result where two of them fill the same array.
  // CHAN_IDX is left out, as parseFast() returns no index.
  for (size_t i = 0; i < slots.size(); ++i)
    if (!taken[i] && slots[i].type != CHAN_IDX) rest.push_back(slots[i]);
}

// Slots run in header order, so of two that fill the same array the later one wins. Nothing checks
// p here: it must be below the `points` given to bind().
void SampleParser::parse(unsigned char const *rec, int p, long long *index) const {
  for (Slot const &s : slots) {
    unsigned char const *v = rec + s.offset;
    switch (s.type) {
    case CHAN_DATA16: store(s, p, Int16At(v), Int16At(v + 2)); break;
    case CHAN_DATA32: store(s, p, Int32At(v), Int32At(v + 4)); break;
    case CHAN_GAIN: static_cast<short *>(s.target)[p] = Int16At(v); break;
    case CHAN_ENC: static_cast<long *>(s.target)[p] = Int32At(v); break;
    case CHAN_STAT: static_cast<SlotStatus2 *>(s.target)[p].word = static_cast<uint32_t>(Int32At(v)); break;
    case CHAN_FLAGS: static_cast<int *>(s.target)[p] = Int32At(v); break;
    case CHAN_TIME: std::memcpy(static_cast<long long *>(s.target) + p, v, 8); break;
    case CHAN_IDX:
      if (index) *index = Int32At(v);
      break;
    }
  }
}

// Leaves the same values as calling parse() for each record, but finishes one slot before starting
// the next. `first` is the point that the block's first record fills, and first + records must not
// pass the bound number of points.
void SampleParser::parseBlock(unsigned char const *block, int records, int first) const {
  for (Slot const &s : slots) blockSlot(s, block, records, first);
}

void SampleParser::blockSlot(Slot const &s, unsigned char const *block, int records, int first) const {
  unsigned char const *v = block + s.offset;
  switch (s.type) {
  case CHAN_DATA16: {
    JPoint<int> *points = static_cast<JPoint<int> *>(s.target) + first;
    for (int r = 0; r < records; ++r, v += bytes) points[r] = JPoint<int>(Int16At(v), Int16At(v + 2));
    // A second pass, over the points just stored; parseSlot() tests while it stores.
    markOverRange(points, records, first);
    break;
  }
  case CHAN_DATA32: {
    JPoint<int> *points = static_cast<JPoint<int> *>(s.target) + first;
    for (int r = 0; r < records; ++r, v += bytes) points[r] = JPoint<int>(Int32At(v), Int32At(v + 4));
    markOverRange(points, records, first);
    break;
  }
  case CHAN_GAIN: {
    short *gains = static_cast<short *>(s.target) + first;
    for (int r = 0; r < records; ++r, v += bytes) gains[r] = Int16At(v);
    break;
  }
  case CHAN_ENC: {
    long *counts = static_cast<long *>(s.target) + first;
    for (int r = 0; r < records; ++r, v += bytes) counts[r] = Int32At(v);
    break;
  }
  case CHAN_STAT: {
    SlotStatus2 *status = static_cast<SlotStatus2 *>(s.target) + first;
    for (int r = 0; r < records; ++r, v += bytes) status[r].word = static_cast<uint32_t>(Int32At(v));
    break;
  }
  case CHAN_FLAGS: {
    int *flags = static_cast<int *>(s.target) + first;
    for (int r = 0; r < records; ++r, v += bytes) flags[r] = Int32At(v);
    break;
  }
  case CHAN_TIME: {
    long long *times = static_cast<long long *>(s.target) + first;
    for (int r = 0; r < records; ++r, v += bytes) std::memcpy(times + r, v, 8);
    break;
  }
  default: break;
  }
}

// One slot over `count` records; 16- and 32-bit x,y values take the over-range test in the same pass.
void SampleParser::parseSlot(Slot const &s, unsigned char const *records, int count, int first) const {
  unsigned char const *v = records + s.offset;
  switch (s.type) {
  case CHAN_DATA16: {
    JPoint<int> *points = static_cast<JPoint<int> *>(s.target) + first;
    for (int r = 0; r < count; ++r, v += bytes) {
      int x = Int16At(v), y = Int16At(v + 2);
      points[r] = JPoint<int>(x, y);
      if (over && (IsOverRange(x) || IsOverRange(y))) over[first + r] = 1;
    }
    break;
  }
  case CHAN_DATA32: {
    JPoint<int> *points = static_cast<JPoint<int> *>(s.target) + first;
    for (int r = 0; r < count; ++r, v += bytes) {
      int x = Int32At(v), y = Int32At(v + 4);
      points[r] = JPoint<int>(x, y);
      if (over && (IsOverRange(x) || IsOverRange(y))) over[first + r] = 1;
    }
    break;
  }
  // The other kinds have no over-range test, so blockSlot()'s loops serve them unchanged.
  default: blockSlot(s, records, count, first); break;
  }
}

void SampleParser::parseFast(unsigned char const *records, int count, int first) const {
  bool useVector = UseVectorUnit();
  // Records of 100 bytes go 81 at a time. Records of 8192 bytes or more go singly, since a chunk
  // of 0 would keep the loop below from advancing.
  int chunk = bytes > 0 && bytes < FAST_CHUNK_BYTES ? FAST_CHUNK_BYTES / bytes : 1;
  for (int done = 0; done < count; done += chunk) {
    int n = count - done < chunk ? count - done : chunk;
    // Multiplied in 64 bits, as a long run of records can pass the range of int.
    unsigned char const *at = records + static_cast<long long>(done) * bytes;
    for (Quad const &q : quads) {
      if (useVector)
        ParseQuadVector(at + q.offset, bytes, n, q.targets, first + done, over);
      else
        ParseQuadScalar(at + q.offset, bytes, n, q.targets, first + done, over);
    }
    // Running these after the quads cannot change the result: no slot here fills a quad's array,
    // and the shared flags are only ever set to 1.
    for (Slot const &s : rest) parseSlot(s, at, n, first + done);
  }
}

// Answers from the slots as they stand: before bind() what the header describes, afterwards only
// what also has an array.
bool SampleParser::fills(int chan) const {
  for (Slot const &s : slots)
    if ((s.type == CHAN_DATA16 || s.type == CHAN_DATA32) && s.index == chan) return true;
  return false;
}

// Flags and time have one array for the whole data set, so their index is not compared.
bool SampleParser::fillsSide(int type, int index) const {
  for (Slot const &s : slots)
    if (s.type == type && (type == CHAN_FLAGS || type == CHAN_TIME || s.index == index)) return true;
  return false;
}

bool SampleParser::hasIndex() const {
  for (Slot const &s : slots)
    if (s.type == CHAN_IDX) return true;
  return false;
}

void SampleParser::takeBytes(std::vector<bool> &used, ChannelInfo const &c, int i, int width) {
  // Each byte can be claimed once: a CHAN_DATA16 at offset 4 takes bytes 4 to 7, so a CHAN_GAIN at
  // 6 throws while one at 8 passes.
  for (int b = c.offset; b < c.offset + width; ++b) {
    if (used[static_cast<size_t>(b)])
      throw TavikException(1, "Channel %d (type %d) at offset %d shares bytes with another channel.", i + 1, c.type,
                           c.offset);
    used[static_cast<size_t>(b)] = true;
  }
}

void SampleParser::markOverRange(JPoint<int> const *points, int records, int first) const {
  if (!over) return;
  // Flags are set but not cleared here, because all channels share them and clearing would lose
  // another channel's mark.
  char *flags = over + first;
  for (int r = 0; r < records; ++r)
    if (IsOverRange(points[r].x) || IsOverRange(points[r].y)) flags[r] = 1;
}

void SampleParser::store(Slot const &s, int p, int x, int y) const {
  static_cast<JPoint<int> *>(s.target)[p] = JPoint<int>(x, y);
  if (over && (IsOverRange(x) || IsOverRange(y))) over[p] = 1;
}

void *SampleParser::targetOf(DataSet &ds, Slot const &s, int points) {
  // An array shorter than `points` counts as no array, and bind() then drops the slot. The parse
  // loops rely on this, having no bounds checks of their own.
  switch (s.type) {
  case CHAN_DATA16:
  case CHAN_DATA32:
    return s.index < ds.numChan() && ds.chans[s.index].numPoint() >= points ? ds.chans[s.index].points.items
                                                                              : nullptr;
  case CHAN_GAIN:
    return s.index < ds.gain_chans.getCount() && ds.gain_chans[s.index].gains.getCount() >= points
               ? ds.gain_chans[s.index].gains.items
               : nullptr;
  case CHAN_ENC:
    return s.index < ds.encoder_chans.getCount() && ds.encoder_chans[s.index].counts.getCount() >= points
               ? ds.encoder_chans[s.index].counts.items
               : nullptr;
  case CHAN_STAT:
    return s.index < ds.status_chans.getCount() && ds.status_chans[s.index].status.getCount() >= points
               ? ds.status_chans[s.index].status.items
               : nullptr;
  case CHAN_FLAGS: return ds.flag_words.getCount() >= points ? ds.flag_words.items : nullptr;
  case CHAN_TIME: return ds.time_stamps.getCount() >= points ? ds.time_stamps.items : nullptr;
  default: return nullptr;
  }
}
