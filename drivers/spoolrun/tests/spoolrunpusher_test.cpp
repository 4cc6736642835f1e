// The first-generation pusher "SpoolRun-100": the speed and motor registers,
// their packets byte for byte, the acknowledgement, the keep-alive while it
// moves or turns and none after, lost connections and the registry values;
// against the simulated pusher (fixture "spoolrun_spoolrunpusher_sim").
#include "../../testing/pusherhost.h"
#include <spoolrun/spoolrunpusher.h>
#include <simclient/simcontrol.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jregistry.h>
#include <testsupport/boxes.h>
#include <testsupport/pusherbytes.h>
#include <testsupport/windowtest.h>
#include <gmock/gmock.h>
#include <memory>

// Checks the pusher's arithmetic first, as plain function calls, then a real SpoolRunPusher
// talking over TCP to a simulator. The fixture Pushing writes the simulator's address to the
// registry, builds the pusher from it and afterwards reads three witnesses: the simulator's
// transcript, the main window's message text and the recorded boxes. Keep-alives need the message
// loop, so tests that wait for them pump it with PumpUntil. The options in PusherOpt and the
// registry keys are shared by the tests, which is why the fixture sets them anew and removes its
// key.
static TestApplication app("SpoolRun-100 Test");

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Three doubles in a row are easily swapped: the speed limit comes first, then the volts, then the
// calibration factor.
RpcMotorParam Motor(double maxRpm, double maxVolts, double calFactor) {
  RpcMotorParam m;
  m.maxRpm = maxRpm;
  m.maxVolts = maxVolts;
  m.calFactor = calFactor;
  return m;
}

// 0x8000 is standstill and the direction picks the side. Half speed is 32767 * 0.5 = 16383.5, cut
// to 16383: forwards 32768 + 16383 = 0xBFFF, backwards 32768 - 16383 = 0x4001. A small excess such
// as 48.004 is taken and held at 0xFFFF, while 48.02 is refused. A maximum of 0 still permits
// speed 0, and 1e30 must be refused before it can overflow the register.
TEST(SpoolRun100Registers, SpeedsScaleToTheMaximumAroundTheStopValue) {
  struct Case {
    float speed;
    int direction;
    double max;
    bool taken;
    int value;
  } const cases[] = {{24.0f, 1, 48.0, true, 0xBFFF},   {24.0f, -1, 48.0, true, 0x4001}, {0.0f, 1, 48.0, true, 0x8000},
                     {24.0f, 0, 48.0, true, 0x8000},   {48.0f, 1, 48.0, true, 0xFFFF},  {48.004f, 1, 48.0, true, 0xFFFF},
                     {48.02f, 1, 48.0, false, 0},      {48.0f, -1, 48.0, true, 0x0001}, {0.0f, 1, 0.0, true, 0x8000},
                     {0.5f, 1, 0.0, false, 0},         {1e30f, 1, 48.0, false, 0}};
  for (Case const &c : cases) {
    uint16_t value = 0;
    EXPECT_EQ(c.taken, SpeedRegister(c.speed, c.direction, c.max, &value)) << c.speed << " of " << c.max;
    if (c.taken) EXPECT_EQ(c.value, value) << c.speed << " dir " << c.direction;
  }
}

// Here zero is 0, not 0x8000, because the motor has no direction. Ten volts is full scale: 600 of
// 600 rpm at 5 volts gives half of 65535, rounded up to 0x8000, the same as 300 rpm at 10 volts. A
// calibration of 1.5 would pass the top and is held at 0xFFFF, but an rpm above the limit is
// refused.
TEST(SpoolRun100Registers, MotorSpeedsScaleByCalibrationAndVolts) {
  struct Case {
    int rpm;
    RpcMotorParam motor;
    bool taken;
    int value;
  } const cases[] = {{600, Motor(600, 10, 1.0), true, 0xFFFF}, {600, Motor(600, 5, 1.0), true, 0x8000},
                     {300, Motor(600, 10, 1.0), true, 0x8000}, {0, Motor(600, 10, 1.0), true, 0},
                     {600, Motor(600, 10, 1.5), true, 0xFFFF}, {601, Motor(600, 10, 1.0), false, 0},
                     {0, Motor(0, 10, 1.0), true, 0},          {10, Motor(0, 10, 1.0), false, 0}};
  for (Case const &c : cases) {
    uint16_t value = 0;
    EXPECT_EQ(c.taken, RpmRegister(c.rpm, c.motor, &value)) << c.rpm;
    if (c.taken) EXPECT_EQ(c.value, value) << c.rpm;
  }
}

TEST(SpoolRun100Registers, PacketsAreSixteenBigEndianBytes) {
  registerwire::Packet p;
  p.command = registerwire::WRITE;
  // The mask has one bit per register, so 1 selects register 0, which is what WritePacket(0, ...)
  // must produce.
  p.mask = 1;
  p.registers[0] = 0xBFFF;
  uint8_t bytes[16];
  p.toBytes(bytes);
  EXPECT_EQ(pusherbytes::WritePacket(0, 0xBFFF).get(), std::vector<uint8_t>(bytes, bytes + 16));
  // The acknowledgement carries mask 2 here, showing that it is recognised by its command and not
  // by one particular mask.
  std::vector<uint8_t> ack = pusherbytes::Packet(pusherbytes::ACK, 2).get();
  EXPECT_TRUE(IsAcknowledgement(ack.data()));
  std::vector<uint8_t> keep = pusherbytes::Packet(pusherbytes::KEEP_ALIVE, 0).get();
  EXPECT_FALSE(IsAcknowledgement(keep.data()));
}

// ------------------------------------------------------------ against the simulated pusher

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Acquisition") {}
};

// One transcript entry with its bytes turned into text; the seconds are the simulator's, so
// intervals are measured where the packets arrive.
struct Received {
  double seconds;
  std::string note;
};

class Pushing : public testing::Test {
protected:
  SimControl sim{"spoolrun_spoolrunpusher_sim"};
  BoxRecorder boxes;
  PusherHost host;
  Main *main = nullptr;
  std::unique_ptr<SpoolRunPusher> pusher;

  void SetUp() override {
    ASSERT_TRUE(sim.available()) << "run by CTest with its simulator fixture";
    ASSERT_TRUE(sim.reset());
    RegisterToolkitClasses();
    main = new Main;
    JArgList args = WindowArgs(10, 10, 500, 60, true);
    main->init(nullptr, &args);
    main->configureAll(false);
    main->show(true);
    app.setMainWindow(main);
    // The key must hold the address before MakePusher runs, because the pusher takes its address
    // from there when it is made.
    JRegistry r;
    r.createKey(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(0));
    r.storeValue(L"TCP_ADDR", JString(sim.address().c_str()));
    // One test sets the maximum speed of this global to 0; without a fresh copy that limit would
    // leak into later tests.
    PusherOpt.probes[0] = SpoolRunProbeOptions();
    pusher.reset(dynamic_cast<SpoolRunPusher *>(PusherType::MakePusher(JString("SpoolRun-100"), 0, &host)));
    ASSERT_NE(nullptr, pusher);
  }
  // Runs even when SetUp stopped early, so both pointers may still be null, which reset and delete
  // accept. The pusher goes before the host it was given and before the window that shows its
  // errors.
  void TearDown() override {
    pusher.reset();
    app.setMainWindow(nullptr);
    delete main;
    RegDeleteKeyW(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(0));
  }
  std::string message() { return Narrow(main->getMessageWin()->field(0)->getText()); }
  std::vector<Received> received(std::string const &what = "note") {
    std::vector<Received> found;
    for (SimEntry const &e : sim.transcript())
      if (e.what == what) found.push_back({e.seconds, std::string(e.bytes.begin(), e.bytes.end())});
    return found;
  }
  std::vector<double> keepAlives() {
    std::vector<double> times;
    for (Received const &r : received())
      if (r.note == "keep-alive") times.push_back(r.seconds);
    return times;
  }
  // Packets as the simulator received them, in order of arrival, so index 0 is the first write of
  // the test.
  std::vector<std::vector<uint8_t>> packetsIn() {
    std::vector<std::vector<uint8_t>> found;
    for (SimEntry const &e : sim.transcript())
      if (e.what == "in") found.push_back(e.bytes);
    return found;
  }
};

TEST_F(Pushing, TheTypeTurnsTheRotatingProbeAndItsSpeedsComeFromTheOptions) {
  EXPECT_TRUE(pusher->doesRpc());
  EXPECT_FLOAT_EQ(0.01f, pusher->getMinSpeed());
  EXPECT_FLOAT_EQ(48.0f, pusher->getMaxSpeed());
  EXPECT_EQ(0.0f, pusher->getThirdSpeed());
  EXPECT_FALSE(pusher->isConnected()) << "the connection opens at the first write";
}

TEST_F(Pushing, AMoveWritesTheSpeedAndKeepsTheConnectionAliveUntilItStops) {
  ASSERT_TRUE(pusher->move(24.0f, PUSHER_PUSH, 2000.0f));
  EXPECT_EQ(pusher->getActivity(), SpoolRunPusher::MOVING);
  EXPECT_EQ("OK bfff 0000 0000 0000", sim.command("registers"));
  // Three keep-alives give two intervals to measure below, and they arrive only while messages are
  // pumped.
  ASSERT_TRUE(PumpUntil([&] { return keepAlives().size() >= 3; }));
  ASSERT_TRUE(pusher->move(0.0f, PUSHER_PUSH, 2000.0f));
  EXPECT_EQ(0, pusher->getActivity());
  EXPECT_FALSE(pusher->isKeepingAlive());
  EXPECT_FALSE(pusher->isConnected()) << "nothing active: the connection closes";
  std::vector<double> times = keepAlives();
  // The limit lies below 500 ms because a late tick shortens the next gap: ticks at 0.6 s and 1.0
  // s are 0.4 s apart.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 0.35) << "every 500 ms, not faster";
  // The packets byte for byte: the write, then keep-alives with the usual registers.
  std::vector<std::vector<uint8_t>> in = packetsIn();
  // Guards the indexing below: a write, three keep-alives and the stop make at least five packets
  // when all is well.
  ASSERT_GE(in.size(), 4u);
  EXPECT_EQ(pusherbytes::WritePacket(0, 0xBFFF).get(), in[0]);
  EXPECT_EQ(pusherbytes::Packet(pusherbytes::KEEP_ALIVE, 0).get(), in[1]);
  EXPECT_EQ(pusherbytes::WritePacket(0, 0x8000).get(), in.back());
  size_t seen = times.size();
  // The condition is never true, so this simply pumps for 1200 ms, time for ticks at 500 and 1000
  // ms if the timer were still running.
  PumpUntil([] { return false; }, 1200); // what would have been two more ticks
  EXPECT_EQ(seen, keepAlives().size()) << "no keep-alive after the stop";
}

TEST_F(Pushing, TheMotorKeepsTheConnectionAliveWhileTheMoveStopsAndAfterItsStop) {
  pusher->setRpcMotorParam(Motor(600, 5, 1.0));
  ASSERT_TRUE(pusher->turnRpcOn(600));
  EXPECT_EQ(600, pusher->getRpm());
  // Equal values with different meanings: the first 8000 is the probe standing still, the second
  // is the motor at half scale because of its 5 volts.
  EXPECT_EQ("OK 8000 8000 0000 0000", sim.command("registers"));
  ASSERT_TRUE(pusher->move(10.0f, PUSHER_PULL, 2000.0f));
  // Stopping the probe must not close the connection, since the move and the motor share it and
  // the motor is still active. It closes below, once turnRpcOn(0) leaves nothing active.
  ASSERT_TRUE(pusher->move(0.0f, PUSHER_STOP, 2000.0f));
  EXPECT_TRUE(pusher->isKeepingAlive()) << "the motor still turns";
  EXPECT_TRUE(pusher->isConnected());
  ASSERT_TRUE(pusher->turnRpcOn(0));
  EXPECT_FALSE(pusher->isKeepingAlive());
  EXPECT_FALSE(pusher->isConnected());
  EXPECT_FALSE(pusher->turnRpcOn(601));
  EXPECT_EQ("RPM = 601 is too large.", boxes.lastText());
  EXPECT_THAT(boxes.lastTitle(), HasSubstr("(11-1004)"));
}

TEST_F(Pushing, SpeedsAboveTheMaximumAreRefusedWithABox) {
  EXPECT_TRUE(pusher->move(48.004f, PUSHER_PUSH, 1.0f));
  EXPECT_FALSE(pusher->move(48.02f, PUSHER_PUSH, 1.0f));
  // One box for two moves: the excess within the tolerance is taken silently.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Speed = 48.02 is too large.", boxes.lastText());
  EXPECT_THAT(boxes.lastTitle(), HasSubstr("(11-1003)"));
  // Changed after the pusher was made, so the next refusal shows that the maximum is looked up at
  // the move and not kept from construction.
  PusherOpt.probes[0].maxSpeed = 0; // user defined, and nothing allowed but the stop
  EXPECT_FALSE(pusher->move(0.5f, PUSHER_PUSH, 1.0f));
  EXPECT_TRUE(pusher->move(0.0f, PUSHER_PUSH, 1.0f));
  EXPECT_EQ("OK 8000 0000 0000 0000", sim.command("registers"));
}

TEST_F(Pushing, AWrongAcknowledgementIsShownAndClosesTheConnection) {
  // Spoils byte 3, the one the packets' command is told by, and with count=1 for a single answer,
  // so the second move below gets a proper acknowledgement.
  ASSERT_EQ("OK", sim.command("fault wrong 3 05 port=23 count=1"));
  EXPECT_FALSE(pusher->move(12.0f, PUSHER_PUSH, 1.0f));
  EXPECT_EQ("(13-1000) Error: send speed Invalid Ack Packet", message());
  EXPECT_FALSE(pusher->isConnected());
  EXPECT_EQ(0, pusher->getActivity());
  EXPECT_TRUE(pusher->move(12.0f, PUSHER_PUSH, 1.0f)) << "the next write connects again";
  std::vector<Received> opened = received("open");
  // One opening for the failed write and one for the retry; a single one would mean the old
  // connection was used again.
  EXPECT_EQ(2u, opened.size());
}

TEST_F(Pushing, AnswersToKeepAlivesAreNeverTakenForAnAcknowledgement) {
  ASSERT_EQ("OK", sim.command("answer-keepalives on"));
  ASSERT_TRUE(pusher->move(12.0f, PUSHER_PUSH, 1.0f));
  // Counts the simulator's outgoing 16-byte packets whose byte 3 is 4, which are the echoed
  // keep-alives.
  auto echoes = [&] {
    size_t n = 0;
    for (SimEntry const &e : sim.transcript()) n += e.what == "out" && e.bytes.size() == 16 && e.bytes[3] == 4;
    return n;
  };
  // Without this wait the next write could go out before any echo exists, and the test would pass
  // without stale answers to skip.
  ASSERT_TRUE(PumpUntil([&] { return echoes() >= 2; })) << "two keep-alives echoed before the next write";
  EXPECT_TRUE(pusher->move(6.0f, PUSHER_PUSH, 1.0f));
  EXPECT_TRUE(pusher->move(0.0f, PUSHER_STOP, 1.0f));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ("", message());
}

TEST_F(Pushing, AConnectionLostWhileMovingIsReportedOnceAndTheKeepAliveStops) {
  ASSERT_TRUE(pusher->move(12.0f, PUSHER_PUSH, 1.0f));
  ASSERT_EQ("OK", sim.command("fault wrong 3 05 port=23 count=1"));
  EXPECT_FALSE(pusher->move(6.0f, PUSHER_PUSH, 1.0f)) << "the write fails and closes the connection";
  // The failed write closes the socket but leaves the keep-alive running; its next tick finds the
  // socket closed, reports that and stops itself. The message then replaces the one of the failed
  // write.
  ASSERT_TRUE(PumpUntil([&] { return !pusher->isKeepingAlive(); }, 3000));
  EXPECT_EQ("(11-1002) Invalid socket in keep alive.", message());
  EXPECT_TRUE(pusher->move(6.0f, PUSHER_PUSH, 1.0f));
  EXPECT_TRUE(pusher->isKeepingAlive()) << "a new connection, kept alive again";
  EXPECT_TRUE(pusher->move(0.0f, PUSHER_STOP, 1.0f));
}

// A hostile pusher: its acknowledgement dripped or withheld, a flood of
// answers, a connection never completed. Each write ends within its bound with
// its error shown, and the next write connects again and works.
TEST_F(Pushing, AHostilePusherEndsEachWriteWithinItsBound) {
  // The bound covers the whole write. A time limit that began again with each byte received could
  // let a dripped or flooding answer hold the caller far longer. The connect case gets 9 seconds
  // instead of 6.
  struct Case {
    char const *what;
    std::vector<char const *> controls;
    bool movingFirst; // the connection is open before the fault
    char const *message;
    double boundSeconds;
  } const cases[] = {
      {"acknowledgement dripped", {"fault drip 1500 port=23"}, false,
       "(13-1000) JSocket Error: send speed recv WSAETIMEDOUT", 6},
      {"silent", {"fault stall port=23"}, false, "(13-1000) JSocket Error: send speed recv WSAETIMEDOUT", 6},
      // The keep-alives' answers flood: what waits never drains.
      {"flooded", {"answer-keepalives on", "fault flood port=23"}, true,
       "(13-1000) JSocket Error: send speed recv WSAETIMEDOUT", 6},
      {"never connected", {"hold 23"}, false, "(13-1000) JSocket Error: send speed connect WSAETIMEDOUT", 9},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(sim.reset());
    // Three cases expect the same text, so a message left from the case before would hide a
    // missing one.
    main->clearMessageWin();
    // Must precede the controls: the flood needs an open connection with keep-alives running, and
    // this first write must succeed.
    if (c.movingFirst) ASSERT_TRUE(pusher->move(12.0f, PUSHER_PUSH, 1.0f));
    for (char const *line : c.controls) ASSERT_EQ("OK", sim.command(line)) << line;
    auto answeredKeepAlive = [&] {
      for (SimEntry const &e : sim.transcript())
        if (e.what == "out" && e.bytes.size() == 16 && e.bytes[3] == 4) return true;
      return false;
    };
    if (c.movingFirst) ASSERT_TRUE(PumpUntil(answeredKeepAlive, 5000)) << "the flood of answers began";
    // Started after the wait for the flood, which may itself take up to 5 seconds and must not
    // count against the bound.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pusher->move(6.0f, PUSHER_PUSH, 1.0f));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), c.boundSeconds);
    EXPECT_EQ(c.message, message());
    EXPECT_FALSE(pusher->isConnected());
    // Lifts the fault, so the following write tests the pusher's recovery. The stop after it
    // leaves the pusher idle for the next case.
    ASSERT_TRUE(sim.reset());
    EXPECT_TRUE(pusher->move(6.0f, PUSHER_PUSH, 1.0f)) << "the next write connects again";
    EXPECT_TRUE(pusher->move(0.0f, PUSHER_STOP, 1.0f));
  }
}

TEST_F(Pushing, ARegisterIsReadOnAConnectionOfItsOwn) {
  ASSERT_EQ("OK", sim.command("set 3 1234"));
  uint16_t value = 0;
  // Reading register 3 asks with mask 1 << 3 = 8, as the packet compared below shows, and nothing
  // else is sent.
  ASSERT_TRUE(pusher->readRegister(3, &value));
  EXPECT_EQ(0x1234, value);
  EXPECT_FALSE(pusher->isConnected());
  std::vector<std::vector<uint8_t>> in = packetsIn();
  ASSERT_EQ(1u, in.size());
  EXPECT_EQ(pusherbytes::Packet(pusherbytes::READ, 8).get(), in[0]);
  // The simulator may note the close a little after the pusher has closed its side, hence the
  // wait.
  EXPECT_TRUE(PumpUntil([&] { return received("close").size() == 1; })) << "and closed again";
}

TEST_F(Pushing, TheRegistryGivesTheAddressAndTheDisabledFlag) {
  JRegistry r;
  r.createKey(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(2));
  r.storeValue(L"TCP_ADDR", JString("10.1.1.7"));
  r.storeValue(L"DISABLED", 1);
  std::unique_ptr<SpoolRunPusher> other(
      dynamic_cast<SpoolRunPusher *>(PusherType::MakePusher(JString("SpoolRun-100"), 2, &host)));
  EXPECT_EQ(JString("10.1.1.7"), other->getAddress());
  EXPECT_TRUE(other->isDisabled());
  // Removes the key between the two pushers, so the second one has to fall back to the factory
  // address and to being enabled. It also cleans up, as the fixture deletes only the key of probe
  // 0.
  RegDeleteKeyW(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(2));
  std::unique_ptr<SpoolRunPusher> bare(
      dynamic_cast<SpoolRunPusher *>(PusherType::MakePusher(JString("SpoolRun-100"), 2, &host)));
  EXPECT_EQ(JString(registerwire::FACTORY_ADDRESS), bare->getAddress());
  EXPECT_FALSE(bare->isDisabled());
}

} // namespace
