// The simulated pusher: see simpusher/simpusher.h.
#include <simpusher/simpusher.h>
#include <feedkit/pusher.h>
#include <tavik/jtimer.h>
#include <cmath>
#include <string>

using namespace simpusher;

namespace {

int const NUM_PROBES = 4;

class SimPusher;
// The latest pusher made for each probe, or null when there is none; SimPusherCommand looks its
// target up here.
SimPusher *newest[NUM_PROBES] = {};

// A run is a profile worked off by the timer: move wraps one distance in a profile, runProfile
// checks it and starts the timer, and tick steps position toward target, segment after segment.
// Every ending goes through stopPusher, whether by request, at a limit switch or after the last
// segment.
class SimPusher : public Pusher {
public:
  SimPusher(PusherType *type, int probe, PusherCallbacks *cb) : Pusher(type, probe, cb) {
    timer.setHandler(new TimerEventHandler<SimPusher>(this, &SimPusher::tick));
    if (probe >= 0 && probe < NUM_PROBES) newest[probe] = this;
  }
  ~SimPusher() override {
    callbacks = nullptr;
    timer.stop();
    // A newer pusher for the same probe may hold the slot by now and must stay reachable.
    if (probe >= 0 && probe < NUM_PROBES && newest[probe] == this) newest[probe] = nullptr;
  }

  bool configure(JWindow *, JToggleButton *) override {
    enableTestPanel();
    return true;
  }
  bool move(float speed, PusherDir dir, float distance) override {
    profile = PusherProfile();
    if (dir == PUSHER_STOP) return stopPusher();
    profile.relative = true;
    // dir acts as the sign of the distance, which startSegment then adds to the current position.
    profile.addSeg(static_cast<float>(dir) * distance, speed, 0.0f, 0, false);
    return runProfile(profile);
  }
  bool stopPusher() override {
    timer.stop();
    speed = 0;
    return true;
  }
  bool getEncoder(int *count) override {
    *count = static_cast<int>(std::lround(position * COUNTS_PER_INCH));
    return true;
  }
  bool getPosition(float *inches) override {
    *inches = position;
    return true;
  }
  bool turnRpcOn(int value) override {
    rpm = value;
    return true;
  }
  float getMinSpeed() override { return 0.1f; }
  float getMaxSpeed() override { return 80.0f; }
  bool startSlide() override {
    sliding = true;
    return true;
  }
  bool endSlide() override {
    sliding = false;
    return stopPusher();
  }
  // Jumps at once, without the timer, and refuses outside startSlide and endSlide. The track's end
  // cuts the jump but trips no switch: 995 + 10 gives 1000.
  bool slide(float inches) override {
    if (!sliding) return false;
    position = clampToTrack(position + inches);
    return true;
  }
  bool isSlidingSupported() override { return true; }
  bool isProfileValid(PusherProfile &p) override {
    // startSegment reads segment 0 without asking, so an empty profile has to fail here.
    if (p.numSeg() == 0) return false;
    for (int i = 0; i < p.numSeg(); ++i)
      if (p[i].speed < 0 || p[i].third != 0) return false;
    return true;
  }
  bool runProfile(PusherProfile &p) override {
    if (!isProfileValid(p)) return false;
    // move passes the member itself, which needs no copy.
    if (&p != &profile) profile = p;
    segment = 0;
    startSegment();
    timer.start(TICK_MS);
    return true;
  }

  void command(std::string const &what, int value) {
    // 12500 puts the probe at 12.5 inches. The target stays, so a running segment goes on from the
    // new place.
    if (what == "position") position = value / 1000.0f;
    else if (what == "error")
      postToHost([value](PusherCallbacks *cb, int p) {
        cb->pusherErrorHandler(p, static_cast<PusherErrorCode>(value), JString("simulated failure"), JString());
      });
    else if (what == "limit") tripLimit(value ? LIMIT_FORWARD : LIMIT_REVERSE);
  }

  int rpm = 0;

private:
  JTimer timer;
  PusherProfile profile;
  int segment = 0;
  float position = 0;
  // Inches from the track's reverse end, even when the profile is relative.
  float target = 0;
  float speed = 0;
  bool sliding = false;

  static float clampToTrack(float x) { return x < 0 ? 0 : x > TRACK_LENGTH ? TRACK_LENGTH : x; }

  void startSegment() {
    ProfileSegment const &s = profile[segment];
    // Only the first segment can be relative: from 100 inches, a first position of 5 gives target
    // 105, while later segments name places on the track.
    target = (segment == 0 && profile.relative) ? position + s.position : s.position;
    speed = s.speed;
  }

  void tripLimit(LimitSwitchType kind) {
    stopPusher();
    postToHost([kind](PusherCallbacks *cb, int p) { cb->limitSwitchHandler(p, kind); });
  }

  // One step toward the segment's target; the track's ends trip their switches.
  void tick(JTimer *) {
    float step = speed * TICK_MS / 1000.0f;
    float left = target - position;
    // At 80 inches a second a step is 1.6 inches; with 1 inch left the probe moves just that inch,
    // so it does not overshoot.
    position += std::fabs(left) <= step ? left : (left > 0 ? step : -step);
    // The sign of left lets a probe resting at 0 start forward without tripping the switch. A
    // segment that comes down to 0 ends here, with a limit report and no profileDoneHandler.
    if (position <= 0 && left < 0) {
      position = 0;
      tripLimit(LIMIT_REVERSE);
      return;
    }
    if (position >= TRACK_LENGTH && left > 0) {
      position = TRACK_LENGTH;
      tripLimit(LIMIT_FORWARD);
      return;
    }
    if (position != target) return;
    if (++segment < profile.numSeg()) {
      startSegment();
      return;
    }
    // Stopping comes before the report, so a run started in answer to it is not stopped here.
    stopPusher();
    postToHost([](PusherCallbacks *cb, int p) { cb->profileDoneHandler(p); });
  }
};

class SimPusherType : public PusherType {
public:
  bool doesRpc() override { return true; }
  JString name() override { return JString(TYPE_NAME); }
  Pusher *makePusher(int probe, PusherCallbacks *cb) override { return new SimPusher(this, probe, cb); }
};

SimPusherType sim_pusher_type;

} // namespace

// Runs on the user-interface thread, as everything of the simulated pusher.
extern "C" __declspec(dllexport) void SimPusherCommand(int probe, char const *command, int value) {
  if (probe < 0 || probe >= NUM_PROBES || !newest[probe]) return;
  newest[probe]->command(command, value);
}
