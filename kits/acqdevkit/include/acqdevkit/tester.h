// Tester access: the driver base Tester, its self-registering kind
// TesterType, the host interface TesterCallbacks and the two block guards.
// A driver's readLoop runs on a thread of the library and fills the tester's
// block buffer; the host drains it on the user-interface thread after the
// wake-up message. Every callback reaches the host on that thread.
#pragma once
#include <acqdevkit/acqdevkit.h>
#include <tavik/jarray.h>
#include <tavik/jstring.h>
#include <atomic>
#include <functional>
#include <memory>

class JSocket;
class JSocketException;
class JToggleButton;
class JWindow;
class RpcMotorParam;
class Tester;
class TesterType;
class TolvaranHeader;

// Posted to the host's window when a block is ready or an error is pending; wParam is the probe index.
UINT const TESTER_WAKEUP_MSG = WM_USER + 1;

// What failed in an exchange with the instrument.
enum TesterErrorCode {
  TESTER_ERR_NONE = 0,
  TESTER_ERR_RPC = 2,          // turning the rotating probe
  TESTER_ERR_POWER = 3,        // powering down
  TESTER_ERR_SCOPE = 4,        // reading the scope
  TESTER_ERR_STATUS = 5,       // reading the status
  TESTER_ERR_READER = 6,       // the read loop
  TESTER_ERR_BALANCE = 7,      // balancing
  TESTER_ERR_SEND_MODE = 8,    // sending the mode
  TESTER_ERR_SEND_CONFIG = 9,  // sending the configuration
  TESTER_ERR_READ_CONFIG = 10  // reading the configuration
};

class ACQDEVKIT_API TesterCallbacks {
public:
  virtual void setConfig(int probe, TolvaranHeader const &header) = 0;
  virtual HWND getMsgWin() = 0;
  virtual void setTesterCalMode(int probe, bool on, double radius, int segments) = 0;
  virtual void testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) = 0;

protected:
  ~TesterCallbacks() = default;
};

class ACQDEVKIT_API TesterType {
public:
  virtual bool doesRpc();
  virtual JString name() = 0;
  virtual Tester *makeTester(int probe, TesterCallbacks *callbacks) = 0;

  TesterType(TesterType const &) = delete;
  TesterType &operator=(TesterType const &) = delete;

  // Loads every "*.dll" of "[TOLVARAN_DIR]\lib\tester" once; each registers its type.
  static void LoadDLL();
  static bool TypeExists(JString const &type);
  // A new driver of the first type of that name; null when none has it.
  static Tester *MakeTester(JString const &type, int probe, TesterCallbacks *callbacks);
  static int NumType();
  static JString GetName(int index);
  static bool DoesRpc(int index);

protected:
  TesterType();
  ~TesterType();
};

// The block buffer's size: blocks of BLOCK_SCANS scans, BUFFER_BLOCKS of them.
// When every block is taken the buffer overflows: the block being read is
// dropped (counted by lostBlocks), the error "Buffer overflow" is set, and
// the blocks already buffered stay as they are.
int const TESTER_BLOCK_SCANS = 64;
int const TESTER_BUFFER_BLOCKS = 2048;

class ACQDEVKIT_API Tester {
public:
  Tester(TesterType *type, int probe, TesterCallbacks *callbacks);
  Tester(Tester const &src);
  // The base part only: the dialog's copy of a driver has no thread or blocks.
  Tester &operator=(Tester const &src);

  // Slot order is part of the drivers' interface. A driver's destructor turns
  // the tester off first, so its readLoop never runs on a half-destroyed object.
  virtual ~Tester();
  virtual void readLoop() = 0;
  virtual bool configure(JWindow *parent, JToggleButton *button);
  virtual JString getConfigName();
  virtual void setConfigName(JString const &name);
  virtual void setAirDetect(int on, int position);
  virtual bool turnRpcOn(int rpm);
  virtual void updateRpcSpeed(int rpm);
  virtual void setRpcMotorParam(RpcMotorParam const &param);
  virtual void setRpcCalFactor(double factor);
  // On the user-interface thread, just before readLoop starts: a driver takes
  // here what its loop sends, so that the loop reads nothing this thread may
  // change while it runs.
  virtual void readerStarting();

  // Host side, user-interface thread. turnOn starts (or stops and joins) the
  // read loop. Stopping does not wait on the instrument: a loop still running
  // after TESTER_STOP_GRACE_MS is interrupted on the socket it named
  // (ReaderSocket), and its failure then is not reported.
  bool turnOn(bool on, int stripScale);
  // Asks the read loop to stop without waiting for it: a host stopping several
  // testers asks them all first, so that their graces run side by side.
  void askToStop();
  bool doesRpc() const;
  bool hasData();
  bool hasError();
  JString errorMsg();
  void clearError();
  bool isOn() const { return is_on; }
  TesterType *getType() const { return type; }
  // Blocks dropped for want of room since the tester was last turned on.
  int lostBlocks();
  // The system's id of the thread running readLoop; 0 before it first ran.
  unsigned long readerThreadId();
  // While held, blocks post no wake-ups: the host looks for them on its own
  // (as it does while they keep coming fast). Letting go posts one at once
  // when blocks wait. Turning on lets go; errors post whatever the hold.
  void holdWakeUps(bool held);

  // Driver side.
  int probeNum() const { return probe; }
  void dataAvail();
  bool hasOverflow();
  void setError(JString const &text);
  // A failed exchange: the host's testerErrorHandler gets the code, the
  // formatted text and the exception's text, on the user-interface thread.
  void sendError(TesterErrorCode code, JSocketException &e, char const *format, ...);
  void setCallbacks(TesterCallbacks *cb) { callbacks = cb; }
  // Calls the host on the user-interface thread once the current message is
  // done (from any thread); dropped when the tester goes first.
  void postToHost(std::function<void(TesterCallbacks *, int probe)> fn);
  TesterCallbacks *getCallbacks() const { return callbacks; }
  int blockBytes() const { return block_len * scan_size; }

protected:
  TesterType *type;
  int probe;
  TesterCallbacks *callbacks;
  std::atomic<bool> is_on;
  int block_len;  // scans per block (the library's)
  int scan_size;  // bytes per scan (the driver's, set before setConfig)
  int rpc_speed;  // rpm
  int strip_scale;

private:
  friend class TestReadData;
  friend class TestProcData;
  friend class ReaderSocket;
  struct Buffer;
  std::unique_ptr<Buffer> buffer;

  void wake(bool always);
  void stopThread();
  bool droppedAfterStop();
};

// How long stopping waits for the read loop to stop the instrument itself, in milliseconds.
int const TESTER_STOP_GRACE_MS = 500;

// Names, while it lives, the socket a driver's read loop blocks on (made
// before it connects), so that stopping the tester can interrupt it.
class ACQDEVKIT_API ReaderSocket {
public:
  ReaderSocket(Tester *tester, JSocket &socket);
  ~ReaderSocket();
  ReaderSocket(ReaderSocket const &) = delete;
  ReaderSocket &operator=(ReaderSocket const &) = delete;

private:
  Tester *tester;
};

// Guards one block read in a driver: the bytes go to address(); the block
// joins the buffer when the guard goes, if dataAvail was called meanwhile.
class ACQDEVKIT_API TestReadData {
public:
  explicit TestReadData(Tester *tester);
  ~TestReadData();
  TestReadData(TestReadData const &) = delete;
  TestReadData &operator=(TestReadData const &) = delete;
  unsigned char *address() const { return data; }

private:
  Tester *tester;
  unsigned char *data;
  bool overflow;
};

// While it lives, the oldest buffered block (none: scans 0 and no data); its destructor releases it.
class ACQDEVKIT_API TestProcData {
public:
  explicit TestProcData(Tester *tester);
  ~TestProcData();
  TestProcData(TestProcData const &) = delete;
  TestProcData &operator=(TestProcData const &) = delete;
  unsigned char const *data() const { return bytes; }
  int scans() const { return count; }
  int size() const { return count * tester->scan_size; }

private:
  Tester *tester;
  unsigned char const *bytes;
  int count;
};
