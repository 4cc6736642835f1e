// Veld200Tester: the tester driver of the plug-in "lib\tester\veld200.dll"
// (type "VELD-200"). It owns the probe's configuration and the register image
// last computed from it, talks to the instrument (a connection of its own for
// every command, one for the whole acquisition stream on the kit's reader
// thread), fills the raw data header's channel list, and turns the rotating
// probe's motor through the instrument.
//
// Threads: readLoop runs on acqdevkit's reader thread; everything else on the
// user-interface thread. The motor's speed and settings cross to the reader
// under a lock, behind the atomic rpc_changed set after they were copied.
#pragma once
#include <acqdevkit/tester.h>
#include <basislib/rpcmotor.h>
#include <veld200/veld200config.h>
#include <veld200/veld200options.h>
#include <veld200/veld200records.h>
#include <veld200/virtexmemory.h>
#include <atomic>
#include <mutex>

class JSocket;
class JSocketException;
class TolvaranHeader;
class Veld200Header;

// What the motor words of a header carry for a speed: ok false when the speed
// is above the motor's maximum (the words then stay 0).
struct RpcWords {
  bool ok = true;
  uint16_t dac = 0; // 0..4095
  uint16_t ir = 0;
};
// v = rpm / maximum RPM * calibration factor * maximum volts / 10, within 0..1;
// the DAC gets v * 4095 rounded. No speed (or less) gives 0.
RpcWords RpcWordsFor(int rpm, RpcMotorParam const &rpc);

class Veld200TesterType : public TesterType {
public:
  bool doesRpc() override { return true; }
  JString name() override;
  // A tester of the probe with the configuration the plug-in's options name for it.
  Tester *makeTester(int probe, TesterCallbacks *callbacks) override;
};

class Veld200Tester : public Tester {
public:
  Veld200Config config;
  VirtexMemory image; // last computed for sending; verifyConfig compares against it
  JString address;    // dotted; the factory address until the registry names one
  int port;
  bool cal_mode;      // the image computed before each send also explains itself
  int air_first, air_second;
  RpcMotorParam rpc;
  std::atomic<bool> rpc_changed; // speed or motor changed while on

  // Comparisons of verifyConfig, in this process.
  static int num_bad;
  static int num_good;

  // The tester of a probe (0 to 3), with the address of the probe's setting.
  Veld200Tester(int probe, TesterCallbacks *callbacks);
  Veld200Tester(Veld200Tester const &src);
  // The base part, configuration, image, address, port, calibration mode, air positions and motor.
  Veld200Tester &operator=(Veld200Tester const &src);
  ~Veld200Tester() override;

  // Slots of the kit.
  void readLoop() override;
  bool configure(JWindow *parent, JToggleButton *button) override;
  JString getConfigName() override;
  void setConfigName(JString const &name) override;
  void setAirDetect(int first, int position) override;
  bool turnRpcOn(int rpm) override;
  void updateRpcSpeed(int rpm) override;
  void setRpcMotorParam(RpcMotorParam const &param) override;
  void setRpcCalFactor(double factor) override;
  void readerStarting() override;

  // Exchanges, each on a connection of its own; a failure is reported as the
  // instrument's error (sendError) or in the window's message area (showError).
  bool readStatus(TesterStatus &status);
  bool calibrate(JWindow *window);
  bool readGains(JWindow *window, GainCalTable &table);
  bool setMode(bool on, int scans);
  bool refNull(JWindow *window);
  bool powerDown();
  // count samples of the scope (its other settings from config.scope) into a
  // buffer that holds them; the number read, -1 on failure (count 0 fails too).
  int readScope(int16_t *samples, int count);
  bool balance(JToggleButton *toggle);
  bool sendConfig(JWindow *window);
  bool verifyConfig(JWindow *window);
  // The abort datagram; a failure shows "could not send abort".
  bool sendAbort(JWindow *window);

  // On an open connection; failures throw JSocketException.
  void connect(JSocket &socket);
  void writeMode(JSocket &socket, bool on, int scans);
  // Computes the image from the configuration (explained in calibration mode)
  // and sends it; on the reader thread it sends what readerStarting took.
  void writeConfig(JSocket &socket);
  void writeImage(JSocket &socket, VirtexMemory &sent);
  void writeRpcSpeed(JSocket &socket, int rpm);

  // The channel list, configuration name, sample rate and bytes per sample
  // into the header; the scan size with it.
  void fillHeader(TolvaranHeader &h);
  // fillHeader on the probe's data set's header, then the host's setConfig.
  void applyConfig();

  // "<CONFIG_SUBKEY>\VELD-200 <probe>", value "TCP_ADDR".
  JString registryKey() const;
  void loadAddress();
  void storeAddress();

  int blockLength() const { return block_len; }
  int scanSize() const { return scan_size; }
  int rpm();

private:
  // The configuration's words that go with an image.
  struct AirWords {
    int32_t chan = -1, x = 0, y = 0, thresh = 0;
  };
  std::mutex rpc_lock;     // rpc_speed and rpc between the two threads
  std::atomic<DWORD> reader_thread{0}; // the thread of the running read loop
  // What the read loop sends, taken on the interface thread before it started.
  VirtexMemory start_image;
  AirWords start_air;

  void copyFrom(Veld200Tester const &src);
  bool onReaderThread() const;
  static AirWords AirOf(Veld200Config const &c);
  void sendImage(JSocket &socket, VirtexMemory const &sent, AirWords const &air);
  void setRpcWords(Veld200Header &h, int rpm);
  bool rpmAllowed(int rpm, RpcMotorParam const &param);
  void stream(JSocket &socket);
};

// The plug-in's own type object.
Veld200TesterType &TheVeld200Type();
// The configuration file of each probe, read when the plug-in is loaded.
extern Veld200Options Veld200Opt;
