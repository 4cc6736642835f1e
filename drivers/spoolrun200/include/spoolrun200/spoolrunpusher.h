// The 200-series probe pusher "SpoolRun-200": a drive motor with its encoder,
// a second ("poly") encoder on the probe's travel, air clamping, torque and
// software travel limits, driven through its motion controller. Positions in
// inches, speeds in inches a second; the controller counts, converted with
// the drive and poly counts per inch. Everything runs on the user-interface
// thread: the operations, the configuration dialog and the 50 ms poll of the
// controller's own messages.
#pragma once
#include <spoolrun200/dmclink.h>
#include <feedkit/pusher.h>
#include <tavik/jtimer.h>
#include <tavik/optionfile.h>
#include <memory>
#include <vector>

class PusherConfigDlg;

// One probe's settings: "config\test\spoolrun200-<probe>.opt".
class PusherParam : public OptionFile {
public:
  static constexpr double DEFAULT_CLOSE_PSI = 5.0;
  static constexpr int DEFAULT_POLY_SPI = 2374;
  static constexpr int DEFAULT_DRIVE_SPI = 5134;
  static constexpr int DEFAULT_ACCEL = 500;
  static constexpr int DEFAULT_DECEL = 500;
  static constexpr double DEFAULT_JOG_SPEED = 10.0;

  double closePsi = DEFAULT_CLOSE_PSI; // air pressure for closing
  int polySpi = DEFAULT_POLY_SPI;      // poly counts per inch
  int driveSpi = DEFAULT_DRIVE_SPI;    // drive counts per inch
  int driveAccel = DEFAULT_ACCEL;      // in/s^2
  int driveDecel = DEFAULT_DECEL;      // in/s^2
  double jogSpeed = DEFAULT_JOG_SPEED; // in/s

  explicit PusherParam(int probe);
  // A file of an older version lacks the newer fields, which keep their
  // defaults; counts per inch, acceleration and deceleration of 0 or less
  // become their defaults, said in one line of the message area. A file that
  // cannot be read whole changes nothing.
  void IO(JFile &f, int version) override;
};

// Which encoder, which torque limit.
enum DmcAxis { DMC_DRIVE = 0, DMC_POLY = 1 };
enum DmcLimit { DMC_TORQUE = 0, DMC_PEAK = 1 };

// What a profile sends: per segment the turn point (poly counts) and the
// signed speed (drive counts a second).
struct ProfilePlan {
  std::vector<int> turnPoints;
  std::vector<int> speeds;
};
// Segment 0 of a relative profile counts from the poly position; every
// segment's turn point lies where the controller must begin to slow down.
ProfilePlan PlanProfile(PusherProfile const &profile, float polyPosition, PusherParam const &param);
// The analog output of an air pressure: 0 PSI gives 0x00, 135 PSI 0xFF.
int AirOutput(double psi);

class SpoolRunPusher : public Pusher {
public:
  SpoolRunPusher(PusherType *type, int probe, PusherCallbacks *callbacks);
  ~SpoolRunPusher() override;

  // The pusher's slots.
  bool configure(JWindow *parent, JToggleButton *button) override;
  bool move(float speed, PusherDir dir, float distance) override;
  bool stopPusher() override;
  float getMinSpeed() override;
  float getMaxSpeed() override;
  float getThirdSpeed() override;
  bool startSlide() override;
  bool endSlide() override;
  bool slide(float inches) override;
  bool isSlidingSupported() override;
  bool isProfileValid(PusherProfile &profile) override;
  bool runProfile(PusherProfile &profile) override;

  // What the configuration dialog uses, in this slot order.
  virtual void clearLimits();
  virtual bool markReverseLimit();
  virtual void nullEncoder();
  virtual bool setTorqueLimit(float limit);
  virtual bool setPeakLimit(float limit);
  virtual bool getFirmwareRev(unsigned *month, unsigned *day, unsigned *year);
  virtual bool getTorqueLimit(float *limit);
  virtual bool getLimit(float *limit, int which);
  virtual bool getPeakLimit(float *limit);
  virtual bool getEncoderCount(int *count, int which);
  virtual bool getMotorEncoder(int *count);
  virtual bool getPolyEncoder(int *count);
  virtual bool setEncoderCount(int count, int which);
  virtual bool setMotorEncoder(int count);
  virtual bool setPolyEncoder(int count);
  virtual bool getMotorPosition(float *inches);
  virtual bool getPolyPosition(float *inches);
  virtual bool setMotorPosition(float inches);
  virtual bool setPolyPosition(float inches);
  virtual bool moveTo(float position, float speed);
  // The result of the profile: false when it did not go out.
  virtual bool moveSegment(float position, float speed, bool relative);
  virtual bool moveBy(float offset, float speed);
  // The probe's true position in inches: the counts per inch become the
  // encoder count by it (also returned); -1, keeping the old value, when the
  // count cannot be read, the position is below 0.0000001 or the result would
  // be 0 or less.
  virtual float calibratePoly(float inches);
  virtual float calibrateMotor(float inches);
  virtual void openAir();
  virtual void closeAir();

  bool setAirPressure(double psi);
  // Halts the controller, downloads the program file, stores it and starts it.
  bool updateFirmware(JString const &path);

  PusherParam &param() { return options; }
  JString const &getAddress() const { return address; }
  void setAddress(JString const &a) { address = a; }
  DmcLink &link() { return dmc; }
  bool isPolling() const { return poll.isRunning(); }
  // "TCP_ADDR" and "DISABLED" of the probe's key under CONFIG_SUBKEY: loading
  // keeps what is missing; storing throws the registry's TavikException.
  void loadRegistry();
  void storeRegistry();
  // The options from their file and the registry values, as if nothing had
  // been copied into the pusher since (defaults where there are none).
  void reloadSettings();
  static JString RegistryKey(int probe);
  // The open dialog that shows the controller's messages (null: none).
  void setDialog(PusherConfigDlg *dialog) { dlg = dialog; }
  PusherConfigDlg *getDialog() const { return dlg; }

  void pollTimer(JTimer *timer);
  void pollUnsolicited();

private:
  PusherParam options;
  DmcLink dmc;
  int slideOrigin;
  JString address;
  PusherConfigDlg *dlg;
  JTimer poll;
  std::shared_ptr<bool> alive; // false once the pusher is gone, for the poll's callbacks

  void reconnect();
  void reconnectWhenNeeded();
  // Sends a command (formatted, at most 999 characters); failures throw.
  void sendCommand(char const *format, ...);
  // True when the answer is an int followed by ":"; failures throw.
  bool queryInt(char const *command, int *value);
  bool setLimit(float limit, char const *command, PusherErrorCode code, char const *what);
  float calibrate(float inches, int which);
};

class SpoolRunPusherType : public PusherType {
public:
  JString name() override;
  Pusher *makePusher(int probe, PusherCallbacks *callbacks) override;
};
