/*
 * Builds a binary export of a tester configuration in memory and writes it to disk in one piece.
 * The buffer has its full size from the start and is zero-filled, so bytes that are not set stay
 * zero. The header, the computed memory image, the reference null table and the channel table each
 * go to a fixed offset, and compile-time checks hold these sections back to back. The result tells
 * whether the file was stored and how many channels did not fit.
 */
#include <veld200/refnulltable.h>
#include <veld200/veld200bits.h>
#include <veld200/veld200channels.h>
#include <veld200/virtexmemory.h>
#include <sampleio/datatree.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <cstring>
#include <vector>

namespace {

// Bytes of the three words that stand before the first channel entry.
int const CHANNELS_HEAD_SIZE = 12;
static_assert(VELD200_BITS_IMAGE_OFFSET + sizeof(VirtexMemory) == VELD200_BITS_REFNULL_OFFSET, "image then table");
static_assert(VELD200_BITS_REFNULL_OFFSET + sizeof(RefNullTable) == VELD200_BITS_CHANNELS_OFFSET,
              "table then channels");
static_assert(VELD200_BITS_CHANNELS_OFFSET + CHANNELS_HEAD_SIZE + VELD200_BITS_MAX_CHAN * VELD200_BITS_ENTRY_SIZE ==
                  VELD200_BITS_FILE_SIZE,
              "the channel table ends the file");

// A fixed-size buffer filled by offset. The offsets are not range-checked, so a caller must keep
// each write inside the size given at construction.
class Bytes {
public:
  explicit Bytes(size_t size) : data(size, 0) {}
  void i32(size_t at, int32_t v) { std::memcpy(&data[at], &v, 4); }
  void f32(size_t at, float v) { std::memcpy(&data[at], &v, 4); }
  void copy(size_t at, void const *from, size_t n) { std::memcpy(&data[at], from, n); }
  // A narrow text NUL-padded (or cut) to the field.
  void text(size_t at, wchar_t const *text, size_t field) {
    // The last byte of the field is left alone, so the zero from construction ends the text: a
    // field of 8 holds at most 7 characters.
    for (size_t i = 0; i < field - 1 && text[i]; ++i) data[at + i] = static_cast<uint8_t>(text[i] & 0xFF);
  }
  std::vector<uint8_t> data;
};

void Head(Bytes &b) {
  b.i32(0, 0x12345678);
  b.text(4, L"VELD-200 HP-UX Bits File", 32);
  b.i32(36, 1);
}

void ChannelEntry(Bytes &b, size_t at, ChannelInfo const &c) {
  b.i32(at, c.isDataChan() ? 1 : 0);
  b.text(at + 4, ChanTypeName(c.type), 8);
  b.i32(at + 12, c.offset);
  b.i32(at + 16, static_cast<int32_t>(c.freq));
  b.f32(at + 20, c.drive_gain);
  b.i32(at + 24, c.tester_coil);
  b.text(at + 28, GetCoilModeText(c.coil_mode), 8);
  // The entry holds the gain in decibels, not the stage index the channel carries.
  b.i32(at + 36, GainStageDb(c.coil_gain));
  b.i32(at + 40, c.slot);
}

// The channel table: a zero word, the count, the sample rate and 512 entries.
int ChannelTable(Bytes &b, Veld200Config const &cfg) {
  Veld200ChannelList list = Veld200Channels(cfg);
  // The stored count is the kept one, so a reader stays inside the table. The rest is returned:
  // with room for 512, a list of 600 gives 88.
  int kept = list.count() < VELD200_BITS_MAX_CHAN ? list.count() : VELD200_BITS_MAX_CHAN;
  size_t at = VELD200_BITS_CHANNELS_OFFSET;
  b.i32(at + 4, kept);
  b.i32(at + 8, cfg.sample_rate);
  for (int i = 0; i < kept; ++i)
    ChannelEntry(b, at + CHANNELS_HEAD_SIZE + static_cast<size_t>(i) * VELD200_BITS_ENTRY_SIZE, list.channels[i]);
  return list.count() - kept;
}

} // namespace

Veld200BitsResult ExportVeld200Bits(Veld200Config const &cfg, JString const &path) {
  Bytes b(VELD200_BITS_FILE_SIZE);
  Head(b);
  // The image is computed from a copy, which leaves the caller's configuration as it was.
  Veld200Config computed(cfg);
  VirtexMemory image;
  image.compute(computed, false, false);
  b.copy(VELD200_BITS_IMAGE_OFFSET, image.bytes(), sizeof image);
  RefNullTable table;
  cfg.fillRefNullTable(table);
  b.copy(VELD200_BITS_REFNULL_OFFSET, table.bytes(), sizeof table);
  Veld200BitsResult result;
  // Set before the file is written, so the count is there even when storing fails.
  result.left_out = ChannelTable(b, cfg);
  try {
    JSafeStore out(path);
    out.open(L"wb");
    out.file().write(b.data.data(), static_cast<unsigned>(b.data.size()));
    // An exception from the open or the write skips the commit.
    out.commit();
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(16, 1022), "Could not export bits.");
    return result;
  }
  result.stored = true;
  result.message.set("Saved bits to %S", &path);
  if (result.left_out > 0)
    result.message.append(" (%d channels left out: the file holds the first %d)", result.left_out,
                          VELD200_BITS_MAX_CHAN);
  return result;
}
