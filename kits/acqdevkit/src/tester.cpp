#include <acqdevkit/tester.h>
#include <kitsupport/pluginfolder.h>
#include <kitsupport/uicalls.h>
#include <socket/jsocket.h>
#include <tavik/jexception.h>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <mutex>
#include <thread>
#include <vector>

namespace {

wchar_t const TESTER_DIR[] = L"[TOLVARAN_DIR]\\lib\\tester";
ERRCODE const TESTER_DLL_ERROR(2, 1130);

UiCalls &Calls() {
  static UiCalls calls(L"AcqDevKitCalls");
  return calls;
}

JArray<TesterType *> &Types() {
  static JArray<TesterType *> types;
  return types;
}

TesterType *FindType(JString const &name) {
  JArray<TesterType *> &types = Types();
  for (int i = 0; i < types.getCount(); ++i)
    if (types[i]->name() == name) return types[i];
  return nullptr;
}

} // namespace

// The ring of blocks between the reader thread and the host, and what the
// two sides tell each other. Indices and flags change under the lock only;
// the bytes of a block are written by the reader while the block is not
// counted, and read by the host while it is, so they need no lock.
struct Tester::Buffer {
  std::mutex lock;
  std::vector<unsigned char> blocks;
  std::vector<unsigned char> spare; // where a block goes that finds no room
  int head = 0;  // next block to fill
  int tail = 0;  // oldest filled block
  int count = 0;
  bool block_ready = false; // the driver called dataAvail for the block being read
  bool wake_pending = false;
  bool held = false; // the host looks for blocks itself: no wake-ups
  bool has_error = false;
  JString error;
  int lost = 0;
  HWND window = nullptr;
  std::thread reader;
  DWORD reader_id = 0;
  std::chrono::steady_clock::time_point stop_asked; // when the loop was asked to stop
  bool reading = false;         // the read loop has not returned yet
  std::condition_variable done; // it returned
  JSocket *socket = nullptr;    // the one it blocks on (ReaderSocket)
  bool interrupted = false;     // stopping interrupted it: its failure is ours

  void reset(int blockBytes) {
    size_t bytes = static_cast<size_t>(blockBytes > 0 ? blockBytes : 1);
    blocks.assign(bytes * TESTER_BUFFER_BLOCKS, 0);
    spare.assign(bytes, 0);
    head = tail = count = lost = 0;
    block_ready = wake_pending = has_error = held = interrupted = false;
    error.clear();
  }
};

// Types.

TesterType::TesterType() { Types().add(this); }
TesterType::~TesterType() { Types().removeItem(this); }
bool TesterType::doesRpc() { return false; }

void TesterType::LoadDLL() {
  JArray<JString> failed = LoadPluginFolder(TESTER_DIR);
  for (int i = 0; i < failed.getCount(); ++i)
    ErrorBox(TESTER_DLL_ERROR, "Could not load tester DLL '%S'.", &failed[i]);
}

bool TesterType::TypeExists(JString const &type) { return FindType(type) != nullptr; }

Tester *TesterType::MakeTester(JString const &type, int probe, TesterCallbacks *callbacks) {
  TesterType *t = FindType(type);
  if (!t) return nullptr;
  Calls().attach();
  return t->makeTester(probe, callbacks);
}

int TesterType::NumType() { return Types().getCount(); }
JString TesterType::GetName(int index) { return Types()[index]->name(); }
bool TesterType::DoesRpc(int index) { return Types()[index]->doesRpc(); }

// Testers.

Tester::Tester(TesterType *t, int p, TesterCallbacks *cb)
    : type(t), probe(p), callbacks(cb), is_on(false), block_len(TESTER_BLOCK_SCANS), scan_size(0), rpc_speed(0),
      strip_scale(1), buffer(new Buffer) {}

Tester::Tester(Tester const &src) : is_on(false), buffer(new Buffer) { *this = src; }

Tester &Tester::operator=(Tester const &src) {
  if (this == &src) return *this;
  type = src.type;
  probe = src.probe;
  callbacks = src.callbacks;
  block_len = src.block_len;
  scan_size = src.scan_size;
  rpc_speed = src.rpc_speed;
  strip_scale = src.strip_scale;
  return *this;
}

Tester::~Tester() {
  stopThread();
  Calls().cancel(this);
}

bool Tester::configure(JWindow *, JToggleButton *) { return false; }
JString Tester::getConfigName() { return JString(); }
void Tester::setConfigName(JString const &) {}
void Tester::setAirDetect(int, int) {}
bool Tester::turnRpcOn(int) { return false; }
void Tester::updateRpcSpeed(int rpm) { rpc_speed = rpm; }
void Tester::setRpcMotorParam(RpcMotorParam const &) {}
void Tester::setRpcCalFactor(double) {}
void Tester::readerStarting() {}

bool Tester::doesRpc() const { return type && type->doesRpc(); }

// The loop sees the cleared flag at its next block and stops the instrument
// itself; one blocked on a silent or dripping instrument is interrupted, as
// often as it takes, until it returns.
void Tester::askToStop() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  if (is_on.exchange(false)) buffer->stop_asked = std::chrono::steady_clock::now();
}

void Tester::stopThread() {
  askToStop();
  Buffer &b = *buffer;
  if (!b.reader.joinable()) return;
  {
    std::unique_lock<std::mutex> hold(b.lock);
    auto returned = [&b] { return !b.reading; };
    auto graceEnds = b.stop_asked + std::chrono::milliseconds(TESTER_STOP_GRACE_MS);
    if (!b.done.wait_until(hold, graceEnds, returned)) {
      while (!returned()) {
        if (b.socket) {
          b.interrupted = true;
          b.socket->interrupt();
        }
        b.done.wait_for(hold, std::chrono::milliseconds(50), returned);
      }
    }
  }
  b.reader.join();
}

// What the read loop reports once stopping interrupted it.
bool Tester::droppedAfterStop() { return buffer->interrupted && GetCurrentThreadId() == buffer->reader_id; }

bool Tester::turnOn(bool on, int stripScale) {
  if (!on) {
    stopThread();
    return true;
  }
  if (is_on) return true;
  stopThread(); // a loop that ended by itself
  Calls().attach();
  strip_scale = stripScale;
  {
    std::lock_guard<std::mutex> hold(buffer->lock);
    buffer->reset(blockBytes());
    buffer->window = callbacks ? callbacks->getMsgWin() : nullptr;
  }
  readerStarting();
  is_on = true;
  buffer->reading = true;
  buffer->reader = std::thread([this] {
    {
      std::lock_guard<std::mutex> hold(buffer->lock);
      buffer->reader_id = GetCurrentThreadId();
    }
    readLoop();
    std::lock_guard<std::mutex> hold(buffer->lock);
    buffer->reading = false;
    buffer->done.notify_all();
  });
  return true;
}

// Posts the wake-up unless one is on its way: the host drains everything at
// each wake-up and, having found nothing more, clears the flag.
void Tester::wake(bool always) {
  if (!always && (buffer->wake_pending || buffer->held)) return;
  buffer->wake_pending = true;
  if (buffer->window) PostMessageW(buffer->window, TESTER_WAKEUP_MSG, static_cast<WPARAM>(probe), 0);
}

bool Tester::hasData() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  if (buffer->count > 0) return true;
  buffer->wake_pending = false;
  return false;
}

bool Tester::hasError() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  return buffer->has_error;
}

JString Tester::errorMsg() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  return buffer->error;
}

// The blocks of the wake-up that brought the error were not drained: another wake-up fetches them.
void Tester::clearError() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  buffer->has_error = false;
  buffer->error.clear();
  buffer->wake_pending = false;
  if (buffer->count > 0) wake(true);
}

int Tester::lostBlocks() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  return buffer->lost;
}

void Tester::holdWakeUps(bool held) {
  std::lock_guard<std::mutex> hold(buffer->lock);
  buffer->held = held;
  if (!held && buffer->count > 0) wake(false);
}

unsigned long Tester::readerThreadId() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  return buffer->reader_id;
}

void Tester::dataAvail() { buffer->block_ready = true; }

bool Tester::hasOverflow() {
  std::lock_guard<std::mutex> hold(buffer->lock);
  return buffer->count >= TESTER_BUFFER_BLOCKS;
}

void Tester::setError(JString const &text) {
  std::lock_guard<std::mutex> hold(buffer->lock);
  if (droppedAfterStop()) return;
  buffer->has_error = true;
  buffer->error = text;
  wake(true);
}

void Tester::sendError(TesterErrorCode code, JSocketException &e, char const *format, ...) {
  {
    std::lock_guard<std::mutex> hold(buffer->lock);
    if (droppedAfterStop()) return;
  }
  JString a;
  va_list args;
  va_start(args, format);
  a._vsprint(format, args);
  va_end(args);
  JString b = e.getErrorText();
  Calls().call(this, [this, code, a, b] {
    if (callbacks) callbacks->testerErrorHandler(probe, code, a, b);
  });
}

void Tester::postToHost(std::function<void(TesterCallbacks *, int)> fn) {
  Calls().call(this, [this, fn] {
    if (callbacks) fn(callbacks, probe);
  }, true);
}

// Guards.

ReaderSocket::ReaderSocket(Tester *t, JSocket &socket) : tester(t) {
  std::lock_guard<std::mutex> hold(tester->buffer->lock);
  tester->buffer->socket = &socket;
}

ReaderSocket::~ReaderSocket() {
  std::lock_guard<std::mutex> hold(tester->buffer->lock);
  tester->buffer->socket = nullptr;
}

TestReadData::TestReadData(Tester *t) : tester(t), data(nullptr), overflow(false) {
  Tester::Buffer &b = *tester->buffer;
  std::lock_guard<std::mutex> hold(b.lock);
  b.block_ready = false;
  overflow = b.count >= TESTER_BUFFER_BLOCKS || b.blocks.empty();
  data = overflow ? b.spare.data() : b.blocks.data() + static_cast<size_t>(b.head) * b.spare.size();
}

TestReadData::~TestReadData() {
  Tester::Buffer &b = *tester->buffer;
  std::lock_guard<std::mutex> hold(b.lock);
  if (!b.block_ready) return;
  b.block_ready = false;
  if (overflow) {
    ++b.lost;
    b.has_error = true;
    b.error = JString("Buffer overflow");
    tester->wake(true);
    return;
  }
  b.head = (b.head + 1) % TESTER_BUFFER_BLOCKS;
  ++b.count;
  tester->wake(false);
}

TestProcData::TestProcData(Tester *t) : tester(t), bytes(nullptr), count(0) {
  Tester::Buffer &b = *tester->buffer;
  std::lock_guard<std::mutex> hold(b.lock);
  if (b.count == 0) return;
  bytes = b.blocks.data() + static_cast<size_t>(b.tail) * b.spare.size();
  count = tester->block_len;
}

TestProcData::~TestProcData() {
  if (!bytes) return;
  Tester::Buffer &b = *tester->buffer;
  std::lock_guard<std::mutex> hold(b.lock);
  b.tail = (b.tail + 1) % TESTER_BUFFER_BLOCKS;
  --b.count;
}
