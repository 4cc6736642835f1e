// The layout of a header's sample records: for each channel that is parsed,
// its kind, place and index, bound to the array of a data set it fills. Used
// by reading files (a block at a time, or a mapped file by several threads)
// and by live acquisition (a record at a time, into the ring).
#pragma once
#include <basislib/dataset.h>
#include <vector>

// The largest block of records read at a time, and the largest record.
int const SAMPLE_BLOCK_BYTES = 16384;

// v < -0x6000 or v > 0x5FFF, in one comparison.
inline bool IsOverRange(int v) { return static_cast<unsigned>(v + 0x6000) > 0xBFFFu; }

// The channel records of the header that are used.
inline int UsedChannels(TolvaranHeader const &h) {
  return h.num_chan <= TolvaranHeader::MAX_CHAN ? static_cast<int>(h.num_chan) : TolvaranHeader::MAX_CHAN;
}

class SampleParser {
public:
  // Strict: a parsed channel that does not fit the record or its kind's count
  // is refused with a TavikException; otherwise it is left out.
  SampleParser(TolvaranHeader const &h, bool strict);

  // Binds every slot to its array of the data set; slots whose array holds
  // fewer than `points` entries are left out.
  void bind(DataSet &ds, int points);

  // One record into point p; the sample index of an IDX channel goes to `index`.
  void parse(unsigned char const *rec, int p, long long *index) const;

  // `records` consecutive records into points first.. (no ring), one channel
  // at a time: the block stays in the cache while each array is filled in
  // order. The over-range flags are only set: they start cleared.
  void parseBlock(unsigned char const *block, int records, int first) const;

  // The same as parseBlock, faster: a few hundred records at a time, four
  // neighbouring 16-bit x,y channels at once with the processor's vector
  // instructions (<basislib/vectorunit.h>), the over-range test within the
  // same pass. Safe to call from several threads at once on distinct points.
  void parseFast(unsigned char const *records, int count, int first) const;

  // Whether the records fill every point of raw channel `chan`.
  bool fills(int chan) const;
  // Whether the records fill every value of the side array of that kind and index
  // (GAIN, ENC and STAT by index; FLAGS and TIME with any index).
  bool fillsSide(int type, int index) const;
  bool hasIndex() const;

  int bytes;
  char *over = nullptr;

private:
  struct Slot {
    int type;
    int offset;
    int index;
    void *target;
  };
  // Four DATA16 slots of neighbouring offsets whose channels no other slot fills.
  struct Quad {
    int offset;
    JPoint<int> *targets[4];
  };

  static void takeBytes(std::vector<bool> &used, ChannelInfo const &c, int i, int width);
  static void *targetOf(DataSet &ds, Slot const &s, int points);
  void markOverRange(JPoint<int> const *points, int records, int first) const;
  void store(Slot const &s, int p, int x, int y) const;
  void blockSlot(Slot const &s, unsigned char const *block, int records, int first) const;
  void parseSlot(Slot const &s, unsigned char const *records, int count, int first) const;
  void findQuads();

  std::vector<Slot> slots;
  std::vector<Quad> quads;
  std::vector<Slot> rest; // the slots no quad takes, in list order
};
