// Pusher access: the probe pusher driver base Pusher, its self-registering
// kind PusherType, the host interface PusherCallbacks, motion profiles and
// their progress record. The host calls a pusher on the user-interface
// thread; callbacks reach the host on that thread (postToHost hands over the
// ones a driver raises on another thread).
#pragma once
#include <feedkit/feedkit.h>
#include <tavik/jarray.h>
#include <tavik/jstring.h>
#include <functional>

class JSocketException;
class JToggleButton;
class JWindow;
class Pusher;
class PusherType;
class RpcMotorParam;

// Pusher directions.
enum PusherDir { PUSHER_PULL = -1, PUSHER_STOP = 0, PUSHER_PUSH = 1 };

// 0 the reverse switch; any other value the forward one.
enum LimitSwitchType { LIMIT_REVERSE = 0, LIMIT_FORWARD = 1 };

// What failed in an exchange with the pusher's controller.
enum PusherErrorCode {
  PUSHER_ERR_NONE = 0,
  PUSHER_ERR_STOP = 1,
  PUSHER_ERR_GET_TORQUE = 2,
  PUSHER_ERR_SET_TORQUE = 3,
  PUSHER_ERR_SET_PEAK = 4,
  PUSHER_ERR_GET_ENCODER = 5,
  PUSHER_ERR_SET_ENCODER = 6,
  PUSHER_ERR_NULL_ENCODER = 7,
  PUSHER_ERR_START_SLIDE = 8,
  PUSHER_ERR_END_SLIDE = 9,
  PUSHER_ERR_SLIDE = 10,
  PUSHER_ERR_PROFILE = 11,
  PUSHER_ERR_POLL = 12,
  PUSHER_ERR_FIRMWARE = 13,
  PUSHER_ERR_FIRMWARE_REV = 14,
  PUSHER_ERR_CLEAR_LIMIT = 15,
  PUSHER_ERR_MARK_LIMIT = 16,
  PUSHER_ERR_MOVE_TO = 17,
  PUSHER_ERR_MOVE = 18,
  PUSHER_ERR_AIR = 19
};

// One segment of a motion profile.
struct FEEDKIT_API ProfileSegment {
  float position; // inches; the first of a relative profile counts from where the probe is
  float speed;    // inches a second
  float third;    // kept for the controller; 0 in every profile the suite runs
  int mode;
  bool wait;
};

class FEEDKIT_API PusherProfile {
public:
  bool relative = false;

  PusherProfile();
  virtual ~PusherProfile();
  void addSeg(float position, float speed, float third, int mode, bool wait);
  int numSeg() const { return segs.getCount(); }
  ProfileSegment &operator[](int i) { return segs[i]; }
  ProfileSegment const &operator[](int i) const { return segs[i]; }

private:
  JArray<ProfileSegment> segs;
};

// Progress of a running profile, as the controller reports it: the segment
// running and how many the profile has, six values in controller counts that
// scaleValues turns into inches, and five state flags.
class FEEDKIT_API ProfileProgressMsg {
public:
  int segment = 0;
  int segments = 0;
  float drivePosition = 0, polyPosition = 0, driveSpeed = 0, polySpeed = 0, target = 0, error = 0;
  bool moving = false, inProfile = false, atSpeed = false, forwardLimit = false, reverseLimit = false;

  // Drive values (drive position, drive speed, error) by the drive counts per
  // inch, the others by the poly counts; a count of 0 leaves its values as they are.
  void scaleValues(int driveCountsPerInch, int polyCountsPerInch);
};

class FEEDKIT_API PusherCallbacks {
public:
  virtual void enablePusher(int probe) = 0;
  virtual void profileDoneHandler(int probe) = 0;
  virtual void profileProgressHandler(int probe, ProfileProgressMsg const &msg) = 0;
  virtual void limitSwitchHandler(int probe, LimitSwitchType kind) = 0;
  virtual void pusherErrorHandler(int probe, PusherErrorCode code, JString const &a, JString const &b) = 0;

protected:
  ~PusherCallbacks() = default;
};

class FEEDKIT_API PusherType {
public:
  virtual bool doesRpc();
  virtual JString name() = 0;
  virtual Pusher *makePusher(int probe, PusherCallbacks *callbacks) = 0;

  PusherType(PusherType const &) = delete;
  PusherType &operator=(PusherType const &) = delete;

  // Loads every "*.dll" of "[TOLVARAN_DIR]\lib\pusher" once; each registers its type.
  static void LoadDLL();
  // Null when no registered type has that name (a probe without pusher, "<No Pusher>").
  static Pusher *MakePusher(JString const &type, int probe, PusherCallbacks *callbacks);
  static int NumType();
  static JString GetName(int index);
  static bool DoesRpc(int index);

protected:
  PusherType();
  ~PusherType();
};

class FEEDKIT_API Pusher {
public:
  Pusher(PusherType *type, int probe, PusherCallbacks *callbacks);
  Pusher(Pusher const &) = delete;
  Pusher &operator=(Pusher const &) = delete;

  // Slot order is part of the drivers' interface; the base answers false
  // (0.0 for speeds) and does nothing.
  virtual ~Pusher();
  virtual bool configure(JWindow *parent, JToggleButton *button);
  virtual bool move(float speed, PusherDir dir, float distance);
  virtual bool stopPusher();
  virtual bool getEncoder(int *count);
  virtual bool getPosition(float *inches);
  virtual void setRpcMotorParam(RpcMotorParam const &param);
  virtual bool turnRpcOn(int rpm);
  virtual float getMinSpeed();
  virtual float getMaxSpeed();
  virtual float getThirdSpeed();
  virtual bool startSlide();
  virtual bool endSlide();
  virtual bool slide(float speed);
  virtual bool isSlidingSupported();
  virtual bool isProfileValid(PusherProfile &profile);
  virtual bool runProfile(PusherProfile &profile);

  bool doesRpc() const;
  PusherType *getType() const { return type; }

  // Driver side.
  int probeNum() const { return probe; }
  bool isDisabled() const { return disabled; }
  void setDisabled(bool on) { disabled = on; }
  void enableTestPanel();
  // A failed operation: the host's pusherErrorHandler gets the code, the
  // formatted text and the exception's text, on the user-interface thread.
  void sendError(PusherErrorCode code, JSocketException &e, char const *format, ...);
  // Runs the call on the user-interface thread (at once when already there);
  // dropped when the pusher goes first.
  void postToHost(std::function<void(PusherCallbacks *, int probe)> fn);

protected:
  PusherType *type;
  int probe;
  PusherCallbacks *callbacks;
  bool disabled;
};
