// The pusher kit with the simulated pusher of the run tree: types by name
// ("<No Pusher>" gives none), the slots drivers are built against, moves,
// limit switches and errors reaching the host on the user-interface thread,
// profiles and their progress record.
#include <feedkit/pusher.h>
#include <simpusher/simpusher.h>
#include <socket/jsocket.h>
#include <testsupport/boxes.h>
#include <testsupport/vtable.h>
#include <type_traits>
#include <testsupport/windowtest.h>
#include <gmock/gmock.h>
#include <thread>
#include <vector>

namespace {

// What one callback brought. kind points to a string literal, so waitFor compares it by its text
// and not by its address; value stays 0 for callbacks that carry no code.
struct Event {
  char const *kind;
  int probe;
  int value;
  DWORD thread;
};

class Host : public PusherCallbacks {
public:
  std::vector<Event> events;

  void enablePusher(int probe) override { note("enable", probe, 0); }
  void profileDoneHandler(int probe) override { note("done", probe, 0); }
  void profileProgressHandler(int probe, ProfileProgressMsg const &) override { note("progress", probe, 0); }
  void limitSwitchHandler(int probe, LimitSwitchType kind) override { note("limit", probe, kind); }
  // Adds to both lists, but texts grows with errors alone: texts[0] belongs to the first error,
  // which need not be events[0].
  void pusherErrorHandler(int probe, PusherErrorCode code, JString const &a, JString const &b) override {
    note("error", probe, code);
    texts.push_back(Narrow(a) + " / " + Narrow(b));
  }
  std::vector<std::string> texts;

private:
  // Runs inside the callback, so the thread id is that of whoever delivered it. The vector has no
  // lock: a callback from a second thread would race with the test that reads it.
  void note(char const *kind, int probe, int value) { events.push_back({kind, probe, value, GetCurrentThreadId()}); }
};

class PusherKit : public testing::Test {
protected:
  // Once for the whole suite and before its first test, since make looks the type up by name.
  static void SetUpTestSuite() { PusherType::LoadDLL(); }
  Host host;
  // Declared after host and so destroyed before it: the pusher was given host's address and must
  // not outlive it.
  std::unique_ptr<Pusher> pusher;

  void make(int probe) {
    // The new pusher is made before reset deletes the old one, so in a test that calls make again
    // both exist for a moment.
    pusher.reset(PusherType::MakePusher(JString(simpusher::TYPE_NAME), probe, &host));
    ASSERT_NE(nullptr, pusher);
  }
  // Searches the whole record and not just new events, so an event of that kind from earlier
  // satisfies it at once. Clear host.events before waiting for a second one.
  bool waitFor(char const *kind) {
    return PumpUntil([&] {
      for (Event const &e : host.events)
        if (std::string(e.kind) == kind) return true;
      return false;
    });
  }
};

TEST_F(PusherKit, TypesAreFoundByNameAndAProbeWithoutPusherHasNone) {
  EXPECT_EQ(nullptr, PusherType::MakePusher(JString("<No Pusher>"), 0, &host));
  bool listed = false;
  // The flag needs both: an entry with the simulator's name, and that entry's own yes to RPC.
  for (int i = 0; i < PusherType::NumType(); ++i)
    if (PusherType::GetName(i) == JString(simpusher::TYPE_NAME)) listed = PusherType::DoesRpc(i);
  EXPECT_TRUE(listed);
  make(2);
  EXPECT_EQ(2, pusher->probeNum());
  EXPECT_TRUE(pusher->doesRpc());
  EXPECT_TRUE(pusher->turnRpcOn(300));
}

TEST_F(PusherKit, AMoveEndsAtItsDistanceWithProfileDoneOnTheHostsThread) {
  make(1);
  // The position is in thousandths of an inch, so 10000 puts the probe at 10 inches. It has to be
  // set before the move: a push of 2 inches then ends at 12.
  simpusher::Command()(1, "position", 10000);
  ASSERT_TRUE(pusher->move(50.0f, PUSHER_PUSH, 2.0f));
  ASSERT_TRUE(waitFor("done"));
  EXPECT_EQ(1, host.events.back().probe);
  EXPECT_EQ(GetCurrentThreadId(), host.events.back().thread);
  float at = 0;
  int count = 0;
  ASSERT_TRUE(pusher->getPosition(&at));
  ASSERT_TRUE(pusher->getEncoder(&count));
  EXPECT_FLOAT_EQ(12.0f, at);
  // The encoder counts from the same zero as the position, so 12 inches are 12 times the counts of
  // one inch.
  EXPECT_EQ(12 * simpusher::COUNTS_PER_INCH, count);
}

TEST_F(PusherKit, TheTracksEndsTripTheirLimitSwitches) {
  struct Case {
    int start; // inches × 1000
    PusherDir dir;
    // A pull from 1 inch and a push from 999 inches, both over 2000 inches, so the switch is
    // reached before the distance is.
    int kind;
  } const cases[] = {{1000, PUSHER_PULL, LIMIT_REVERSE}, {999000, PUSHER_PUSH, LIMIT_FORWARD}};
  for (Case const &c : cases) {
    // Without this the second round's wait would be met by the first round's limit event.
    host.events.clear();
    make(0);
    simpusher::Command()(0, "position", c.start);
    pusher->move(80.0f, c.dir, 2000.0f);
    ASSERT_TRUE(waitFor("limit"));
    EXPECT_EQ(c.kind, host.events.back().value);
  }
}

TEST_F(PusherKit, ErrorsAndTheConfigurationsOkReachTheHost) {
  make(3);
  simpusher::Command()(3, "error", PUSHER_ERR_MOVE);
  EXPECT_TRUE(pusher->configure(nullptr, nullptr));
  // The two waits leave the order of the callbacks open, because each looks through everything
  // recorded so far.
  ASSERT_TRUE(waitFor("enable"));
  ASSERT_TRUE(waitFor("error"));
  for (Event const &e : host.events) EXPECT_EQ(3, e.probe);
}

TEST_F(PusherKit, CallsFromAnotherThreadWaitForTheHostsThreadOrGoWithThePusher) {
  make(0);
  std::thread([&] { pusher->enableTestPanel(); }).join();
  // The other thread has ended, but this one has not pumped messages since, so nothing may have
  // been delivered yet.
  EXPECT_TRUE(host.events.empty());
  ASSERT_TRUE(waitFor("enable"));
  EXPECT_EQ(GetCurrentThreadId(), host.events[0].thread);
  host.events.clear();
  std::thread([&] { pusher->enableTestPanel(); }).join();
  // The second call is still waiting when its pusher goes; pumping afterwards must not bring it to
  // the host.
  pusher.reset();
  PumpPending();
  EXPECT_TRUE(host.events.empty());
}

TEST(PusherProfile, SegmentsKeepTheirFieldsInOrder) {
  PusherProfile p;
  // The arguments are position, speed, third, mode and wait. The values differ from each other, so
  // two swapped fields would show.
  p.addSeg(1.5f, 20.0f, 0.0f, 2, true);
  p.addSeg(-3.0f, 5.0f, 0.25f, 0, false);
  ASSERT_EQ(2, p.numSeg());
  EXPECT_FLOAT_EQ(1.5f, p[0].position);
  EXPECT_FLOAT_EQ(20.0f, p[0].speed);
  EXPECT_EQ(2, p[0].mode);
  EXPECT_TRUE(p[0].wait);
  EXPECT_FLOAT_EQ(0.25f, p[1].third);
}

TEST(ProfileProgressMsg, ScaleValuesTurnsCountsIntoInches) {
  struct Case {
    int drive, poly;
    // 2000 counts at 1000 per inch give 2 inches, at 500 they give 4. A scale of 0 leaves its own
    // value at 2000 and does not disturb the other axis.
    float drivePos, polyPos;
  } const cases[] = {{1000, 500, 2.0f, 4.0f}, {0, 500, 2000.0f, 4.0f}, {1000, 0, 2.0f, 2000.0f}};
  for (Case const &c : cases) {
    ProfileProgressMsg m;
    m.drivePosition = 2000.0f;
    m.polyPosition = 2000.0f;
    m.scaleValues(c.drive, c.poly);
    EXPECT_FLOAT_EQ(c.drivePos, m.drivePosition);
    EXPECT_FLOAT_EQ(c.polyPos, m.polyPosition);
  }
}

TEST(Pusher, TheBaseAnswersNoToEveryOperation) {
  // Adds nothing but a constructor, so it compiles only while Pusher has no pure virtual method.
  struct Bare : Pusher {
    Bare() : Pusher(nullptr, 0, nullptr) {}
  } bare;
  PusherProfile p;
  float f = 0;
  int n = 0;
  EXPECT_FALSE(bare.move(1, PUSHER_PUSH, 1) || bare.stopPusher() || bare.getEncoder(&n) || bare.getPosition(&f) ||
               bare.turnRpcOn(1) || bare.startSlide() || bare.endSlide() || bare.slide(1) ||
               bare.isSlidingSupported() || bare.isProfileValid(p) || bare.runProfile(p) || bare.doesRpc());
  EXPECT_EQ(0.0f, bare.getMaxSpeed());
}

// A pusher's failed operation reaches the host with its code, its text and the socket's error.
TEST_F(PusherKit, SendErrorHandsTheHostTheCodeTheTextAndTheSocketsError) {
  make(1);
  std::thread([&] {
    JSocket socket;
    // Set right before the exception is built, on the same thread: the last error is kept per
    // thread, and creating the socket could have changed it.
    WSASetLastError(WSAECONNREFUSED);
    JSocketException e(socket, "connect");
    // The exception lives on this thread's stack and is gone after the join, while the host hears
    // of the error later; its text has to be taken during the call.
    pusher->sendError(PUSHER_ERR_MOVE, e, "move %.1f", 2.5);
  }).join();
  ASSERT_TRUE(waitFor("error"));
  EXPECT_EQ(PUSHER_ERR_MOVE, host.events.back().value);
  EXPECT_EQ(1, host.events.back().probe);
  EXPECT_EQ(GetCurrentThreadId(), host.events.back().thread);
  ASSERT_EQ(1u, host.texts.size());
  EXPECT_EQ("move 2.5 / JSocket Error: connect WSAECONNREFUSED", host.texts[0]);
}

// A driver built apart calls the kit's classes by slot: the order is the drivers' interface.
TEST(PusherInterface, SlotsInTheDriversOrder) {
  EXPECT_EQ(0, VirtualSlot(&PusherType::doesRpc));
  EXPECT_EQ(1, VirtualSlot(&PusherType::name));
  EXPECT_EQ(2, VirtualSlot(&PusherType::makePusher));
  // The destructor takes slots 0 and 1.
  int const pusher[] = {VirtualSlot(&Pusher::configure),      VirtualSlot(&Pusher::move),
                        VirtualSlot(&Pusher::stopPusher),     VirtualSlot(&Pusher::getEncoder),
                        VirtualSlot(&Pusher::getPosition),    VirtualSlot(&Pusher::setRpcMotorParam),
                        VirtualSlot(&Pusher::turnRpcOn),      VirtualSlot(&Pusher::getMinSpeed),
                        VirtualSlot(&Pusher::getMaxSpeed),    VirtualSlot(&Pusher::getThirdSpeed),
                        VirtualSlot(&Pusher::startSlide),     VirtualSlot(&Pusher::endSlide),
                        VirtualSlot(&Pusher::slide),          VirtualSlot(&Pusher::isSlidingSupported),
                        VirtualSlot(&Pusher::isProfileValid), VirtualSlot(&Pusher::runProfile)};
  // configure is expected in slot 2 and runProfile in slot 17. The index is printed on failure to
  // tell which method moved.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(2 + i, pusher[i]) << i;
  int const callbacks[] = {VirtualSlot(&PusherCallbacks::enablePusher), VirtualSlot(&PusherCallbacks::profileDoneHandler),
                           VirtualSlot(&PusherCallbacks::profileProgressHandler),
                           VirtualSlot(&PusherCallbacks::limitSwitchHandler),
                           VirtualSlot(&PusherCallbacks::pusherErrorHandler)};
  // These count from 0, so a virtual destructor declared ahead of the callbacks would shift them
  // all.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i, callbacks[i]) << i;
  EXPECT_TRUE(std::has_virtual_destructor<PusherProfile>::value);
}

} // namespace
