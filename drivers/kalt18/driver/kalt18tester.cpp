// The 18-series tester: the bus connection, addressing and register images,
// the read loop and the channel layout.
#include <kalt18/kalt18tester.h>
#include <basislib/dataset.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/japp.h>
#include <tavik/jfile.h>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

long const TIMEOUT_MS = 1000;
int const MAX_UNITS = 64;      // a unit list longer than this is not believed
int const MAX_BUS_ADDRESS = 30;
int const SCAN_VALUE_BYTES = 4; // X and Y, 16 bits each
int const SPAN = 500;
int const ROTATION = 180;

uint8_t const UNTALK_UNLISTEN[] = {GPIB_UNT, GPIB_UNL};

// A text field of the unit record, which may fill its field without a NUL.
JString FieldText(char const *field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  return JString(std::string(field, n).c_str());
}

// The swap of the two bytes of every 16-bit value: the instrument sends them
// most significant byte first, the host reads them least significant first.
void SwapWords(unsigned char *bytes, int count) {
  // An odd last byte stays where it is. The bytes 01 F4 become F4 01, which the host reads as 500.
  for (int i = 0; i + 1 < count; i += 2) {
    unsigned char b = bytes[i];
    bytes[i] = bytes[i + 1];
    bytes[i + 1] = b;
  }
}

} // namespace

wchar_t const GpibBoard::NONE_SELECTED[] = L"None Selected";

// False means that the driver gave no unit list, and the array is then empty. On success a default
// entry follows the units, so the list has at least one entry even with no unit installed.
bool ListGpibBoards(JArray<GpibBoard> &boards) {
  boards.clear();
  int *units = nullptr;
  if (GpibUnitList(&units) != GPIB_OK || !units) return false;
  for (int i = 0; i < MAX_UNITS && units[i] != GPIB_END_OF_UNITS; ++i) {
    GpibUnitRecord record;
    // The result of the describe call is not looked at; the zeroed record makes the texts empty if
    // the call fills in nothing.
    std::memset(&record, 0, sizeof record);
    GpibDescribeUnit(units[i], &record);
    GpibBoard b;
    b.unit = units[i];
    b.name = FieldText(record.name, sizeof record.name);
    b.text = FieldText(record.text, sizeof record.text);
    b.value = record.value;
    boards.add(b);
  }
  boards.add(GpibBoard());
  return true;
}

Kalt18Tester::Kalt18Tester(TesterType *type, int probe, TesterCallbacks *callbacks)
    : Tester(type, probe, callbacks), link(nullptr) {}

Kalt18Tester::~Kalt18Tester() {
  // The tester is switched off before the link is closed, because the read loop works on that
  // link.
  turnOn(false, 0);
  closeLink();
}

void Kalt18Tester::closeLink() {
  if (link) GpibClose(link);
  // Clearing the pointer allows repeated calls: openInstrument closes first, and the destructor
  // closes again.
  link = nullptr;
}

void Kalt18Tester::report(ERRCODE code, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  // The message is formatted before posting and captured by value, since the arguments and the
  // local text are gone by the time the host may run the callback.
  postToHost([code, text](TesterCallbacks *, int) {
    if (App) App->err_printf(code, "%S", &text);
  });
}

JString Kalt18Tester::getConfigName() { return config.name; }

void Kalt18Tester::setConfigName(JString const &name) { config.load(name, true); }

// The interface's own bus address, from the low byte of the bus status.
int Kalt18Tester::ownAddress(int &own) {
  int status = 0;
  int e = GpibBusStatus(link, GPIB_STATUS_BUS_ADDRESS, &status);
  own = status & 0xFF;
  if (!e && own > MAX_BUS_ADDRESS) e = GPIB_ERR_BUS; // no address a command byte can carry
  // Callers build their command bytes before they test the error, so a failed query gives them
  // address 0 rather than an arbitrary number.
  if (e) own = 0;
  return e;
}

int Kalt18Tester::addressInstrument(uint8_t const *bytes, unsigned long count) {
  return GpibCommand(link, bytes, count);
}

// Opens the board and sends both register images, the 50-byte one first. Returns 0 or the error it
// has already reported. After a failure past the open, the link stays open until the next call or
// the destructor closes it.
int Kalt18Tester::openInstrument() {
  closeLink();
  char name[100];
  std::string narrow(static_cast<char const *>(board.name));
  std::strncpy(name, narrow.c_str(), sizeof name - 1);
  // strncpy adds no terminator when it cuts a name of 100 or more characters.
  name[sizeof name - 1] = 0;
  link = GpibOpen(name);
  if (!link) {
    report(ERRCODE(14, 1004), "Cannot open board at Logical address 7, %d ", 0);
    return GPIB_ERR_NO_INTERFACE;
  }
  GpibSetTimeout(link, TIMEOUT_MS);
  GpibClearDevice(link);
  int own = 0;
  int e = ownAddress(own);
  // Old talkers and listeners are dismissed first; then the instrument is made listener and the
  // interface talker, the direction needed for writing registers.
  uint8_t listen[] = {GPIB_UNT, GPIB_UNL, GPIB_LISTEN + INSTRUMENT_ADDRESS, static_cast<uint8_t>(GPIB_TALK + own)};
  if (!e) e = addressInstrument(listen, sizeof listen);
  if (e) {
    report(ERRCODE(14, 1005), "Tester listen error=(%s).", GpibErrorText(e));
    return e;
  }
  unsigned long written = 0;
  if ((e = GpibWrite(link, config.r50, sizeof config.r50, 0, &written))) {
    report(ERRCODE(14, 1006), "Tester write error (%s) cnt=%d.", GpibErrorText(e), static_cast<int>(written));
    return e;
  }
  // The instrument is addressed again before the second image, so each image is a transfer of its
  // own.
  if ((e = addressInstrument(listen, sizeof listen))) {
    report(ERRCODE(14, 1007), "Tester listen error (%s).", GpibErrorText(e));
    return e;
  }
  if ((e = GpibWrite(link, config.r10, sizeof config.r10, 0, &written))) {
    report(ERRCODE(14, 1008), "Tester write error (%s) cnt=%d.", GpibErrorText(e), static_cast<int>(written));
    return e;
  }
  return 0;
}

void Kalt18Tester::readLoop() {
  // The blocks go into the host's buffer, laid out by the header the last
  // configuration announced: a record that reads another size would overrun it.
  long long bytes = static_cast<long long>(config.chan_count) * block_len * SCAN_VALUE_BYTES;
  // Eight channels and a block length of 10 give 8 * 10 * 4 = 320 bytes. The product is formed in
  // 64 bits, so a large block length cannot wrap round to a size that happens to match.
  if (bytes <= 0 || bytes != blockBytes()) {
    setError(JString("Tester config not set."));
    return;
  }
  if (openInstrument() != 0) return;
  int own = 0;
  int e = ownAddress(own);
  // The roles are now reversed: the instrument talks and the interface listens.
  uint8_t talk[] = {GPIB_UNT, GPIB_UNL, static_cast<uint8_t>(GPIB_LISTEN + own), GPIB_TALK + INSTRUMENT_ADDRESS};
  if (!e) e = addressInstrument(talk, sizeof talk);
  if (e) {
    report(ERRCODE(14, 1002), "Kalt18 not responding (%s).", GpibErrorText(e));
    return;
  }
  int clear = config.clear_count > 0 ? config.clear_count : 0;
  // These bytes precede the first scan and are thrown away; left unread, they would shift every
  // later value. The extra byte keeps the vector from being empty when the count is 0.
  std::vector<unsigned char> scratch(static_cast<size_t>(clear) + 1);
  unsigned long got = 0;
  e = clear ? GpibRead(link, scratch.data(), static_cast<unsigned long>(clear), nullptr, &got) : 0;
  if (e || static_cast<int>(got) < clear) {
    report(ERRCODE(14, 1003), "Unable to read clr count [%d](%s).", static_cast<int>(got), GpibErrorText(e));
    return;
  }
  if (!readBlocks(static_cast<int>(bytes))) return;
  if ((e = addressInstrument(UNTALK_UNLISTEN, sizeof UNTALK_UNLISTEN)))
    report(ERRCODE(14, 1009), "Tester UNT/UNL error=(%s).", GpibErrorText(e));
}

// Blocks while the tester is on; false when a block failed (the loop ends
// without untalk and unlisten).
bool Kalt18Tester::readBlocks(int bytes) {
  while (is_on) {
    // Overflow is tested before a block is taken from the host's buffer, so no read starts into a
    // full one.
    if (hasOverflow()) {
      setError(JString("Buffer overflow"));
      return false;
    }
    TestReadData block(this);
    unsigned long got = 0;
    int reason = 0;
    int e = GpibRead(link, block.address(), static_cast<unsigned long>(bytes), &reason, &got);
    // A short read counts as a failure too, since the rest of the block would hold no new data.
    if (e || got != static_cast<unsigned long>(bytes)) {
      setError(JString("error reading kalt18"));
      return false;
    }
    // The bytes are swapped in place before dataAvail announces the block, so the host sees values
    // in its own order.
    SwapWords(block.address(), bytes);
    dataAvail();
  }
  return true;
}

void Kalt18Tester::fillHeader(Kalt18Config const &record) {
  config = record;
  // The register images and counts are recomputed from the fields here, so openInstrument and
  // readLoop work with values that match the header built below.
  config.computeRegisters();
  TolvaranHeader own;
  // Without a data set for the probe, a local header is filled instead, and the callback still
  // receives a complete one.
  TolvaranHeader &h = probe >= 0 && probe < NUM_DSET && Dset[probe] ? Dset[probe]->header : own;
  h.config_name = GetRelPath(config.name);
  h.sample_rate = static_cast<uint32_t>(config.sample_rate);
  h.clearChanCounts();
  int n = 0;
  for (int k = 0; k < NUM_KALT18_FREQ; ++k) {
    for (int i = 0; i < NUM_KALT18_DRIVER; ++i) {
      if (!config.usesDriver(k, i)) continue;
      // Channels are numbered by frequency first, then by driver. With mask 0x11 on the first
      // frequency, drivers 0 and 4 become channels 0 and 1 at offsets 0 and 4, and the next
      // frequency starts at offset 8.
      ChannelInfo &c = h.chan[n];
      c.clear();
      c.num = c.index = static_cast<uint16_t>(n);
      c.type = CHAN_DATA16;
      c.offset = static_cast<uint16_t>(SCAN_VALUE_BYTES * n);
      c.size = SCAN_VALUE_BYTES;
      // The header holds Hz, so 100 kHz becomes 100000. A negative value becomes 0 before the
      // conversion to unsigned, which would otherwise make it huge.
      c.freq = static_cast<uint32_t>(config.freqs[k].khz > 0 ? config.freqs[k].khz : 0) * 1000u;
      c.span = SPAN;
      c.rot = ROTATION;
      c.tester_coil = c.probe_coil = static_cast<uint16_t>(i + 1);
      c.coil_mode = static_cast<uint16_t>(config.drivers[i].mode);
      c.slot = static_cast<uint16_t>(k);
      ++n;
    }
  }
  h.num_data_chan = n;
  h.num_chan = static_cast<uint32_t>(n);
  h.bytes_per_sample = static_cast<uint32_t>(SCAN_VALUE_BYTES * n);
  scan_size = SCAN_VALUE_BYTES * n;
  // The callback comes last, when the channel list, its counts and the scan size agree.
  if (callbacks) callbacks->setConfig(probe, h);
}
