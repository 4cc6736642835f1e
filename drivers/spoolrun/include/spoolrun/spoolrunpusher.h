// The first-generation probe pusher "SpoolRun-100": a network device whose
// speed output and rotating-probe motor output are 16-bit registers written
// over TCP. The connection opens at the first register write and is kept
// alive every 500 ms while the pusher moves or the motor turns.
#pragma once
#include <spoolrun/registerwire.h>
#include <basislib/rpcmotor.h>
#include <feedkit/pusher.h>
#include <socket/jsocket.h>
#include <tavik/jtimer.h>
#include <tavik/optionfile.h>

// One probe's record: its mode and speed range.
struct SpoolRunProbeOptions {
  enum Mode { USER_DEFINED = 0, SPOOLRUN = 1, R6 = 2 };
  int mode = SPOOLRUN;
  double minSpeed = 0.01; // in/s
  double maxSpeed = 48.0; // in/s
};

// "config\test\spoolrun.opt", one for all probes. A file of version 1 or
// less is not read (the defaults stay); a file that cannot be read whole
// changes nothing.
class PusherOptions : public OptionFile {
public:
  static constexpr int NUM_PROBES = 4;
  bool advanced = false; // of the configuration dialog
  SpoolRunProbeOptions probes[NUM_PROBES];

  PusherOptions();
  void IO(JFile &f, int version) override;
};

// Loaded when the plug-in loads.
extern PusherOptions PusherOpt;

// Register 0 for a speed in a direction, with the probe's maximum speed; false
// when the speed is above the maximum (truncated to hundredths, both). A
// maximum of 0 takes only the speed 0.
bool SpeedRegister(float speed, int direction, double maxSpeed, uint16_t *value);
// Register 1 for a motor speed with the motor's parameters; false when rpm is
// above the maximum. A maximum of 0 takes only 0 (and gives 0).
bool RpmRegister(int rpm, RpcMotorParam const &motor, uint16_t *value);
// A 16-byte answer that acknowledges a write.
bool IsAcknowledgement(uint8_t const *answer);

class SpoolRunPusher : public Pusher {
public:
  enum Activity { MOVING = 1, TURNING = 2 };

  SpoolRunPusher(PusherType *type, int probe, PusherCallbacks *callbacks);
  ~SpoolRunPusher() override;

  bool configure(JWindow *parent, JToggleButton *button) override;
  bool move(float speed, PusherDir dir, float distance) override;
  void setRpcMotorParam(RpcMotorParam const &param) override;
  bool turnRpcOn(int rpm) override;
  float getMinSpeed() override;
  float getMaxSpeed() override;
  float getThirdSpeed() override;

  // One register written (the pusher acknowledges) or read (on a connection
  // of its own); failures are shown in the main window's message area.
  bool writeRegister(int reg, uint16_t value);
  bool readRegister(int reg, uint16_t *value);
  void setActive(int bit, bool on);
  void keepAlive(JTimer *timer);

  JString const &getAddress() const { return address; }
  void setAddress(JString const &a) { address = a; }
  int getRpm() const { return rpm; }
  int getActivity() const { return activity; }
  bool isConnected() const { return connection.isOpen(); }
  bool isKeepingAlive() const { return keepAliveTimer.isRunning(); }
  // "TCP_ADDR" and "DISABLED" of the probe's key under CONFIG_SUBKEY:
  // loading keeps what is missing; storing throws the registry's TavikException.
  void loadRegistry();
  void storeRegistry();
  static JString RegistryKey(int probe);

private:
  JString address;
  int rpm;
  RpcMotorParam motor;
  JSocket connection;
  JTimer keepAliveTimer;
  int activity;

  void openConnection(JSocket &socket);
  SpoolRunProbeOptions const &record() const;
};

class SpoolRunPusherType : public PusherType {
public:
  bool doesRpc() override;
  JString name() override;
  Pusher *makePusher(int probe, PusherCallbacks *callbacks) override;
};
