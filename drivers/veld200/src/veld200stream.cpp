// The acquisition stream, on the kit's reader thread: the configuration and
// the start on one connection kept for the whole acquisition, then blocks of
// samples into the kit's buffer, each behind a header of command 1; a new
// motor speed goes out on the same connection after the next header.
#include <veld200/veld200header.h>
#include <veld200/veld200tester.h>
#include <socket/jsocket.h>

using namespace veld200wire;

void Veld200Tester::readLoop() {
  reader_thread = GetCurrentThreadId();
  JSocket s;
  ReaderSocket unblock(this, s);
  try {
    connect(s);
    writeConfig(s);
    writeMode(s, true, block_len);
    stream(s);
  } catch (JSocketException &e) {
    setError(JString("Could not read tester."));
    sendError(TESTER_ERR_READER, e, "reader error");
  }
  reader_thread = 0;
}

void Veld200Tester::stream(JSocket &s) {
  int sampleBytes = image.sampleLayout().bytes_per_sample;
  // The kit's blocks were sized by the layout the host was given: a
  // configuration changed since then would not fit them.
  if (sampleBytes != scan_size)
    throw JSocketException(s, "the configuration sent has %d bytes a sample, the host was given %d", sampleBytes,
                           scan_size);
  int blockBytes = block_len * sampleBytes;
  rpc_changed = false;
  Veld200Header h;
  while (is_on) {
    h.receive(s);
    if (h.command == CMD_DATA_BLOCK) {
      if (hasOverflow()) throw JSocketException(s, "Buffer overflow");
      TestReadData block(this);
      s.sread(block.address(), blockBytes);
      dataAvail();
    }
    // The speed was copied before the flag was set; it is copied back under the same lock.
    if (rpc_changed.exchange(false)) writeRpcSpeed(s, rpm());
  }
  writeMode(s, false, 0);
  s.disconnectHost();
}
