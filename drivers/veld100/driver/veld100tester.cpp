// The VELD-100 tester: its connections, the exchanges of the wire protocol,
// the read loop and the channel layout.
#include <veld100/veld100tester.h>
#include <basislib/dataset.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jregistry.h>
#include <tavik/tavik.h>
#include <climits>

using namespace veld100;

namespace {
int const BUFFER_KB = 256;
int const VALUE_BYTES = 4; // X and Y, 16 bits each
} // namespace

// Links.

void Veld100Link::writeHeader(Header const &h) {
  uint8_t bytes[HEADER_BYTES];
  h.encode(bytes);
  write(bytes, sizeof bytes);
}

Header Veld100Link::readHeader() {
  uint8_t bytes[HEADER_BYTES];
  read(bytes, sizeof bytes);
  return Header::decode(bytes);
}

Veld100SocketLink::Veld100SocketLink(JString const &address, int port, Tester *reader) {
  // The reader is registered before connectHost, because the connect itself may block and must
  // already be open to interruption.
  if (reader) unblock.reset(new ReaderSocket(reader, socket));
  socket.connectHost(static_cast<char const *>(address), port, BUFFER_KB, BUFFER_KB);
}

void Veld100SocketLink::write(void const *data, int length) { socket.swrite(data, length); }

void Veld100SocketLink::read(void *buffer, int length) { socket.sread(buffer, length); }

// The text goes through "%s", so a percent sign in it is not taken as a format.
JSocketException Veld100SocketLink::failure(char const *text) { return JSocketException(socket, "%s", text); }

// The tester.

Veld100Tester::Veld100Tester(TesterType *type, int probe, TesterCallbacks *callbacks)
    : Tester(type, probe, callbacks), address(FACTORY_ADDRESS), port(PORT), cal_mode(false) {
  loadAddress();
}

Veld100Tester &Veld100Tester::operator=(Veld100Tester const &src) {
  if (this == &src) return *this;
  Tester::operator=(src);
  config = src.config;
  last_sent = src.last_sent;
  address = src.address;
  port = src.port;
  cal_mode = src.cal_mode;
  return *this;
}

// readLoop uses config and address, which are gone once this body ends, so the tester is turned
// off while they still exist.
Veld100Tester::~Veld100Tester() { turnOn(false, 0); }

JString Veld100Tester::getConfigName() { return config.name; }

void Veld100Tester::setConfigName(JString const &name) {
  // The name is set first because load reads the file that it names.
  config.name = GetRelPath(name);
  config.load();
}

static JString AddressKey(int probe) {
  JString key;
  key.set("%U\\VELD-100 %d", CONFIG_SUBKEY, probe);
  return key;
}

bool Veld100Tester::loadAddress() {
  try {
    JRegistry registry;
    registry.openKey(HKEY_CURRENT_USER, AddressKey(probe), KEY_READ);
    // Read into a local first, so that a failed load leaves address as it was: the constructor
    // relies on this to keep the factory address.
    JString value;
    registry.loadValue(L"TCP_ADDR", &value);
    address = value;
    return true;
  } catch (TavikException &) {
    return false;
  }
}

bool Veld100Tester::storeAddress() {
  try {
    JRegistry registry;
    registry.createKey(HKEY_CURRENT_USER, AddressKey(probe));
    registry.storeValue(L"TCP_ADDR", address);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(15, 1004), "Could not store %U to registry.", L"TCP_ADDR");
    return false;
  }
}

// Exchanges.

void Veld100Tester::sendConfigOn(Veld100Link &link) {
  // Kept before the exchange, so last_sent holds this block even if the write or the
  // acknowledgement fails.
  last_sent = config.buildBlock(cal_mode);
  link.writeHeader(ConfigCommand(CMD_WRITE_CONFIG));
  link.write(last_sent.bytes, static_cast<int>(BLOCK_BYTES));
  if (!link.readHeader().isAck()) throw link.failure("Invalid Ack Packet");
}

void Veld100Tester::streamOn(Veld100Link &link, int blockBytes) {
  while (is_on) {
    // Only the 20 header bytes of another command are consumed, so such a message must have no
    // body or the next header would be read out of step.
    if (link.readHeader().command != CMD_DATA) continue;
    // Checked before the block is read, so a full buffer ends the stream with an exception that
    // readLoop reports.
    if (hasOverflow()) throw link.failure("Buffer overflow");
    TestReadData block(this);
    link.read(block.address(), blockBytes);
    dataAvail();
  }
}

bool Veld100Tester::sendConfig() {
  try {
    Veld100SocketLink link(address, port);
    sendConfigOn(link);
    return true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_SEND_CONFIG, e, "send config failed");
    return false;
  }
}

bool Veld100Tester::readConfig() {
  Veld100Block read;
  try {
    Veld100SocketLink link(address, port);
    // The reply is the bare block: no header or acknowledgement is read ahead of its 118 bytes.
    link.writeHeader(ConfigCommand(CMD_READ_CONFIG));
    link.read(read.bytes, static_cast<int>(BLOCK_BYTES));
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_READ_CONFIG, e, "read config failed");
    return false;
  }
  // The comparison is with the last block sent, not with the present config, so edits made since
  // then do not count as a difference.
  return CompareReadBack(read, last_sent);
}

bool Veld100Tester::sendMode(int mode) {
  try {
    Veld100SocketLink link(address, port);
    // No reply is awaited, so true means that the header was written, not that the instrument took
    // the mode.
    link.writeHeader(ModeCommand(static_cast<uint32_t>(mode), 0));
    return true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_SEND_MODE, e, "send mode failed");
    return false;
  }
}

void Veld100Tester::readLoop() {
  // The blocks go into the host's buffer, laid out by the header the last
  // configuration announced: a record that reads another size would overrun it.
  long long values = static_cast<long long>(config.activeChannels()) * block_len;
  // With 5 active channels and a block_len of 100 there are 500 values, and blockBytes() must be
  // exactly 2000. A record without active channels gives 0 and is refused as well.
  if (values <= 0 || values * VALUE_BYTES != blockBytes()) {
    setError(JString("Tester config not set."));
    return;
  }
  try {
    Veld100SocketLink link(address, port, this);
    sendConfigOn(link);
    // The start command counts X/Y pairs, not bytes: 500 in the example above, while streamOn is
    // given 2000. It follows the acknowledged configuration on the same connection.
    link.writeHeader(ModeCommand(MODE_ON, static_cast<uint32_t>(values)));
    streamOn(link, static_cast<int>(values * VALUE_BYTES));
    // Reached only when streamOn returns because is_on has cleared; an exception skips it.
    link.writeHeader(ModeCommand(MODE_OFF, 0));
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_READER, e, "reader failed");
    setError(JString("Could not read tester."));
  }
}

void Veld100Tester::fillHeader() {
  TolvaranHeader own;
  // Without a data set for the probe the layout is built in a local header, so scan_size and the
  // callbacks still get it.
  TolvaranHeader &h = probe >= 0 && probe < NUM_DSET && Dset[probe] ? Dset[probe]->header : own;
  h.config_name = GetRelPath(config.name);
  h.sample_rate = static_cast<uint32_t>(config.sample_rate);
  h.clearChanCounts();
  int n = 0;
  for (Veld100Slot const &s : config.slots) {
    if (!s.isActive()) continue;
    double f = s.freq();
    // Zero, negative and NaN frequencies become 0 and too large ones UINT_MAX, since converting
    // them directly would be undefined. Others are truncated: 1000.7 gives 1000.
    uint32_t freq = f <= 0 || !(f == f) ? 0 : f >= 4294967295.0 ? UINT_MAX : static_cast<uint32_t>(f);
    for (int k = 0; k < NUM_BLOCK_COIL; ++k) {
      if (!s.coilOn(k)) continue;
      // Channels are numbered by slot, then coil, without gaps. Coils 1 and 3 on in the first
      // active slot and coil 1 in the next give channels 0, 1 and 2 at offsets 0, 4 and 8, with a
      // scan of 12 bytes. A coil on in two slots gets two channels.
      ChannelInfo &c = h.chan[n];
      c.clear();
      c.num = c.index = static_cast<uint16_t>(n);
      c.type = CHAN_DATA16;
      c.offset = static_cast<uint16_t>(VALUE_BYTES * n);
      c.size = VALUE_BYTES;
      c.freq = freq;
      c.tester_coil = c.probe_coil = static_cast<uint16_t>(k + 1);
      c.coil_mode = static_cast<uint16_t>(config.coil_mode[k]);
      ++n;
    }
  }
  h.num_data_chan = n;
  h.num_chan = static_cast<uint32_t>(n);
  h.bytes_per_sample = static_cast<uint32_t>(VALUE_BYTES * n);
  scan_size = VALUE_BYTES * n;
  if (!callbacks) return;
  callbacks->setConfig(probe, h);
  // A full turn is 16384 = 2^14 phase units and a step is 2^phase_exp of them, so a phase_exp of
  // 10 gives 2^4 = 16 segments of 22.5 degrees.
  int segments = cal_mode ? PowerOfTwo(14 - config.phase_exp) : 0;
  callbacks->setTesterCalMode(probe, cal_mode, config.radius, segments);
}
