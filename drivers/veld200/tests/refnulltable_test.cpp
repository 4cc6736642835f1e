// The reference-null table of a configuration, against the table's writer.
#include <veld200/refnulltable.h>
#include <gtest/gtest.h>
#include <testsupport/veld200bytes.h>

namespace {
std::vector<uint8_t> Bytes(RefNullTable const &t) {
  auto p = static_cast<uint8_t const *>(t.bytes());
  return std::vector<uint8_t>(p, p + sizeof t);
}
} // namespace

TEST(RefNullTable, ClearedWithNoDriversAndUnityWords) {
  RefNullTable t;
  EXPECT_EQ(HexDump(veld200bytes::RefNull().get()), HexDump(Bytes(t)));
  t.slots[4].slices[2].comp_gain = 3.0f;
  t.clear();
  EXPECT_EQ(veld200bytes::RefNull().get(), Bytes(t));
}

TEST(RefNullTable, FilledWithTheMaskTheGainsAndTheUsedSlices) {
  Veld200Config c;
  c.coils[0].mode = VELD_COIL_ABS;
  c.coils[2].mode = VELD_COIL_DIF;
  c.coils[5].mode = VELD_COIL_ABS;
  Veld200Slot &a = c.slots[0];
  a.gain_index[0] = 3;
  a.gain_index[2] = 0x105; // the table keeps the low byte
  a.slices[0].freq = 10000;
  a.slices[0].drive_phase = 12.5;
  a.slices[0].coil_on[0] = a.slices[0].coil_on[2] = true;
  a.slices[1].freq = 20000; // no coil: not filled
  a.slices[2].coil_on[5] = true; // no frequency: not filled, and coil 6 is not in the mask
  Veld200Slot &b = c.slots[3];
  b.slices[3].freq = 300000;
  b.slices[3].driver = 2;
  b.slices[3].drive_gain = 0.5;
  b.slices[3].drive_phase = -45;
  b.slices[3].coil_on[5] = true;
  b.gain_index[7] = 6;

  RefNullTable t;
  c.fillRefNullTable(t);
  veld200bytes::RefNull expected;
  expected.mask(0, 1).gainIndex(0, 0, 3).gainIndex(0, 2, 5).slice(0, 0, 10000.0f, 0, 0.75f, 12.5f);
  expected.mask(3, 1 << 5).gainIndex(3, 7, 6).slice(3, 3, 300000.0f, 2, 0.5f, -45.0f);
  EXPECT_EQ(HexDump(expected.get()), HexDump(Bytes(t)));
}
