// The 200-series pusher "SpoolRun-200": profiles and their arithmetic, moves
// and their speed check, slides, encoders, limits, calibration, air, the
// controller program and its messages, reconnection after a failure, and
// its registry values; against the simulated controller (fixture
// "spoolrun200_spoolrunpusher_ctl").
#include "controllersim.h"
#include "pusherhost.h"
#include <spoolrun200/dmcwire.h>
#include <testsupport/currentdir.h>
#include <testsupport/logtail.h>
#include <testsupport/vtable.h>
#include <gmock/gmock.h>
#include <climits>
#include <fstream>

// Checks the pusher's arithmetic and validity rules without a connection, then its operations
// through the Pushing fixture against a simulated controller. A fixture test sets the simulator's
// variables, calls the pusher, and compares the commands logged since a mark, the variables
// afterwards and the callbacks gathered by the host. The first operation that needs the controller
// also makes the connection, so tests that compare whole command lists call ready() first to keep
// the handshake out of them. Controller messages arrive later, which is why tests wait for them
// with waitFor or PumpUntil.
static TestApplication app("SpoolRun-200 Test");

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Poly encoder counts per inch. It has to agree with the pusher's own polySpi, or the positions
// set and read in inches by the fixture would be wrong.
int const POLY_SPI = 2374;

TEST(SpoolRun200Type, IsFoundByNameWithItsSlotsInTheirPlaces) {
  PusherHost host;
  // A key left in the registry would replace the factory address expected below.
  DeletePusherKey(3);
  std::unique_ptr<SpoolRunPusher> p(MakeSpoolRun200(3, &host));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(3, p->probeNum());
  EXPECT_FALSE(p->doesRpc());
  EXPECT_EQ(JString(dmcwire::FACTORY_ADDRESS), p->getAddress()) << "no key: the factory address";
  EXPECT_FALSE(p->isDisabled());
  EXPECT_FLOAT_EQ(0.2f, p->getMinSpeed());
  EXPECT_FLOAT_EQ(100.0f, p->getMaxSpeed());
  EXPECT_EQ(0.0f, p->getThirdSpeed());
  EXPECT_TRUE(p->isSlidingSupported());
  // The dialog's operations follow the pusher's seventeen slots in their order.
  int first = VirtualSlot(&SpoolRunPusher::clearLimits);
  // A virtual method added, removed or moved between these would shift the distances and fail
  // here.
  EXPECT_EQ(VirtualSlot(&Pusher::runProfile) + 1, first);
  EXPECT_EQ(first + 25, VirtualSlot(&SpoolRunPusher::closeAir));
  EXPECT_EQ(first + 20, VirtualSlot(&SpoolRunPusher::moveSegment));
}

TEST(SpoolRun200Profile, TurnPointsLieWhereTheDriveMustSlowDown) {
  PusherParam param(0);
  PusherProfile absolute;
  absolute.addSeg(10.0f, 5.0f, 0, 0, false);
  // The second argument is the present position in inches, from which the direction is taken. The
  // slowing distance is speed squared over twice the acceleration of 500 inches per second
  // squared: 25 / 1000 = 0.025 inch. So 9.975 x 2374 = 23680.65 is cut to 23680, and the speed is
  // 5 x 5134 = 25670.
  ProfilePlan plan = PlanProfile(absolute, 4.0f, param);
  EXPECT_THAT(plan.turnPoints, ElementsAre(23680)) << "truncation((10 - 25/1000) x 2374)";
  EXPECT_THAT(plan.speeds, ElementsAre(25670));

  PusherProfile back;
  back.relative = true;
  back.addSeg(-3.0f, 5.0f, 0, 0, false);
  // Relative to 4 inches, -3 gives a target of 1. Moving back, the drive must slow down before it
  // from above: 1.025 x 2374 = 2433.35, cut to 2433, and the speed is negative.
  plan = PlanProfile(back, 4.0f, param);
  EXPECT_THAT(plan.turnPoints, ElementsAre(2433)) << "1 inch plus the slowing distance";
  EXPECT_THAT(plan.speeds, ElementsAre(-25670));

  PusherProfile two;
  two.addSeg(10.0f, 5.0f, 0, 0, false);
  two.addSeg(2.0f, 10.0f, 0, 0, false);
  // The second segment starts at the first one's target of 10, not at the present 4, so it runs
  // back to 2. At speed 10 the slowing distance is 0.1 inch, and 2.1 x 2374 = 4985.4 becomes 4985.
  plan = PlanProfile(two, 4.0f, param);
  EXPECT_THAT(plan.turnPoints, ElementsAre(23680, 4985)) << "(2 + 100/1000) x 2374: the second goes back";
  EXPECT_THAT(plan.speeds, ElementsAre(25670, -51340));

  PusherProfile distant;
  distant.addSeg(1e12f, 5.0f, 0, 0, false);
  EXPECT_THAT(PlanProfile(distant, 0, param).turnPoints, ElementsAre(INT_MAX)) << "held to a 32-bit count";
}

TEST(SpoolRun200Profile, OnlyProfilesTheControllerCanRunAreValid) {
  PusherHost host;
  std::unique_ptr<SpoolRunPusher> p(MakeSpoolRun200(2, &host));
  auto profile = [](std::vector<std::pair<float, float>> const &segs, float third = 0) {
    PusherProfile pr;
    for (auto const &s : segs) pr.addSeg(s.first, s.second, third, 0, false);
    return pr;
  };
  PusherProfile fifty, fiftyOne;
  // Each position differs from the one before it, so the number of segments is the only thing that
  // can make the longer profile invalid.
  for (int i = 0; i < 51; ++i) {
    if (i < 50) fifty.addSeg(static_cast<float>(i), 1.0f, 0, 0, false);
    fiftyOne.addSeg(static_cast<float>(i), 1.0f, 0, 0, false);
  }
  struct Case {
    char const *what;
    PusherProfile profile;
    bool valid;
  } cases[] = {{"two segments", profile({{10, 5}, {2, 10}}), true},
               {"fifty", fifty, true},
               {"fifty-one", fiftyOne, false},
               {"negative speed", profile({{10, -5}}), false},
               {"a third value", profile({{10, 5}}, 0.5f), false},
               {"the same position twice", profile({{10, 5}, {10, 3}}), false},
               {"zero speed", profile({{10, 0}}), true}};
  for (Case &c : cases) EXPECT_EQ(c.valid, p->isProfileValid(c.profile)) << c.what;
  // The mark limits the search to log text written by the empty profile's check.
  uint64_t mark = LogMark();
  PusherProfile empty;
  EXPECT_FALSE(p->isProfileValid(empty));
  EXPECT_THAT(LogSince(mark), HasSubstr("Profile has no segments"));
}

TEST(SpoolRun200Air, PressureBecomesAnOutputOf0To255) {
  struct Case {
    double psi;
    int output;
  } const cases[] = {{0, 0}, {135, 255}, {5.0, 9}, {67.5, 127}, {200, 255}, {-3, 0}};
  for (Case const &c : cases) EXPECT_EQ(c.output, AirOutput(c.psi)) << c.psi;
}

// ------------------------------------------------------------ against the simulated controller

class Pushing : public testing::Test {
protected:
  ControllerSim sim{"spoolrun200_spoolrunpusher_ctl"};
  InTempFolder project;
  BoxRecorder boxes;
  PusherHost host;
  // Declared after the host whose address it is given, so that it is destroyed before the host
  // even when TearDown has not reset it.
  std::unique_ptr<SpoolRunPusher> pusher;

  void SetUp() override {
    ASSERT_TRUE(sim.available()) << "run by CTest with its simulator fixture";
    ASSERT_TRUE(sim.reset());
    // The address must be in the registry before the pusher is made, because it takes its address
    // from there when created.
    PointPusherAt(0, sim.address());
    pusher.reset(MakeSpoolRun200(0, &host));
    ASSERT_NE(nullptr, pusher);
  }
  void TearDown() override {
    pusher.reset();
    DeletePusherKey(0);
  }
  // Connected, the transcript's notes counted from here.
  size_t ready() {
    // Any operation would connect; this one only reads. The mark is taken after it, so the
    // handshake is not among the commands counted from there.
    int count = 0;
    EXPECT_TRUE(pusher->getPolyEncoder(&count));
    return sim.mark();
  }
  // Inches become counts: 4.0 is stored as 4 x 2374 = 9496.
  void atPoly(double inches) { sim.set("TPB", std::to_string(inches * POLY_SPI)); }
  double polyInches() { return std::stod(sim.get("TPB")) / POLY_SPI; }
};

TEST_F(Pushing, AnAbsoluteProfileSendsItsArraysAndRunsToItsEnd) {
  atPoly(4.0);
  size_t from = sim.mark();
  PusherProfile profile;
  profile.addSeg(10.0f, 5.0f, 0, 0, false);
  ASSERT_TRUE(pusher->runProfile(profile));
  EXPECT_TRUE(pusher->isPolling());
  // This test does not call ready(), so the log also holds the handshake; the filter keeps just
  // the commands that make up a profile.
  std::vector<std::string> sent = Only(sim.commands(from), {"QD", "numseg", "AC", "DC", "MSPI", "PSPI", "MG", "XQ"});
  // AC and DC are 500 x 5134 = 2567000. MG _XQ2 asks about thread 2, on which the stop routine
  // runs, before the profile is started on thread 1.
  EXPECT_THAT(sent, ElementsAre("QD trqpnt[],0,0", "QD segspd[],0,0", "numseg=1", "AC 2567000", "DC 2567000",
                                "MSPI=5134", "PSPI=2374", "MG _XQ2", "XQ #PROFILE,1"));
  EXPECT_EQ("23680", sim.get("trqpnt"));
  EXPECT_EQ("25670", sim.get("segspd"));
  ASSERT_TRUE(host.waitFor("done")) << "the controller's $Profile Done reaches the host";
  EXPECT_NEAR(10.0, polyInches(), 0.05);
  ASSERT_FALSE(host.progress.empty());
  ProfileProgressMsg const &first = host.progress.front();
  EXPECT_EQ(1, first.segments);
  EXPECT_TRUE(first.inProfile);
  // The tolerance allows for the probe having moved a little before the first progress line.
  EXPECT_NEAR(4.0, first.polyPosition, 0.1) << "scaled to inches";
  EXPECT_FALSE(host.progress.back().moving);
}

TEST_F(Pushing, ARelativeMoveBackTurnsAboveItsTargetWithANegativeSpeed) {
  atPoly(4.0);
  ASSERT_TRUE(pusher->moveBy(-3.0f, 5.0f));
  // The target of 1 inch is 2374 counts, so the turn point lies 59 counts above it, where slowing
  // down has to begin.
  EXPECT_EQ("2433", sim.get("trqpnt"));
  EXPECT_EQ("-25670", sim.get("segspd"));
  ASSERT_TRUE(host.waitFor("done"));
  EXPECT_NEAR(1.0, polyInches(), 0.05);
}

TEST_F(Pushing, SpeedsAbove100AreRefusedWithABoxAndSendNothing) {
  size_t from = ready();
  // Exactly 100 is still allowed; only speeds above it are refused.
  EXPECT_TRUE(pusher->move(100.00f, PUSHER_PUSH, 1.0f));
  EXPECT_EQ("XQ #PROFILE,1", sim.commands(from).back());
  EXPECT_EQ(0u, boxes.count());
  // A new mark, so that the commands of the accepted move do not count against the refused one.
  from = sim.mark();
  EXPECT_FALSE(pusher->move(100.01f, PUSHER_PUSH, 1.0f));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Speed = 100.01 is too large.", boxes.lastText());
  EXPECT_THAT(boxes.lastTitle(), HasSubstr("(18-1005)"));
  EXPECT_TRUE(sim.commands(from).empty());
  from = sim.mark();
  // With PUSHER_STOP the speed and the last argument are not sent: the stop routine is started on
  // thread 2 and nothing else goes out.
  EXPECT_TRUE(pusher->move(50.0f, PUSHER_STOP, 2000.0f));
  EXPECT_THAT(sim.commands(from), ElementsAre("XQ #STOPALL,2"));
}

TEST_F(Pushing, AMoveThatDoesNotGoOutIsReportedAsNotDone) {
  ready();
  // The simulator refuses the start of the profile once, so the same move succeeds on the second
  // call without a reconnection.
  ASSERT_EQ("OK", sim.command("refuse #PROFILE 1"));
  EXPECT_FALSE(pusher->moveTo(3.0f, 5.0f));
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_THAT(host.errors[0], HasSubstr("11 profile failed / Error: SpoolRun Error: sendCommand? XQ #PROFILE,1"));
  EXPECT_TRUE(pusher->moveTo(3.0f, 5.0f)) << "the refusal kept the connections";
}

TEST_F(Pushing, TheStopRoutineEndsAProfileAndTheNextWaitsForIt) {
  atPoly(0);
  ASSERT_TRUE(pusher->move(10.0f, PUSHER_PUSH, 2000.0f));
  // Waits until the probe really moves, so that the stop meets a running profile and not one that
  // has yet to start.
  ASSERT_TRUE(PumpUntil([&] { return sim.get("moving") == "1"; }));
  ASSERT_TRUE(pusher->stopPusher());
  ASSERT_TRUE(PumpUntil([&] { return sim.get("moving") == "0"; }));
  // The value -1 says that no program runs on thread 1, so the profile routine itself has ended
  // and not just the motion.
  EXPECT_EQ("-1", sim.get("xq1"));
  EXPECT_EQ(0u, host.count("done")) << "a stopped profile is not done";
}

TEST_F(Pushing, SettingThePolyEncoderMovesASetReverseLimitWithIt) {
  sim.set("TPB", "500");
  sim.set("BLB", "1000");
  size_t from = ready();
  ASSERT_TRUE(pusher->setPolyEncoder(0));
  // Setting the position from 500 to 0 shifts the counts by -500, so the limit goes from 1000 to
  // 500 and stays at the same physical place. Both old values have to be read before DPB
  // overwrites the position.
  EXPECT_THAT(sim.commands(from), ElementsAre("TPB", "MG _BLB{Z10}", "BLB=500", "DPB=0"));
  EXPECT_EQ("500", sim.get("BLB"));

  // The smallest 32-bit value is what clearLimits sends for no limit. It must not be shifted:
  // taking 500 from it would leave the 32-bit range, so no BLB is sent.
  sim.set("BLB", "-2147483648");
  sim.set("TPB", "500");
  from = sim.mark();
  ASSERT_TRUE(pusher->setPolyEncoder(0));
  EXPECT_THAT(sim.commands(from), ElementsAre("TPB", "MG _BLB{Z10}", "DPB=0"));
  from = sim.mark();
  ASSERT_TRUE(pusher->setMotorPosition(2.0f));
  ASSERT_TRUE(pusher->setPolyPosition(-1.5f));
  // 2.0 inches x 5134 counts per inch = 10268.
  EXPECT_EQ("DPA=10268", sim.commands(from).front());
  EXPECT_EQ("-3561", sim.get("TPB")) << "the nearest count of -1.5 x 2374";
  float inches = 0;
  ASSERT_TRUE(pusher->getMotorPosition(&inches));
  EXPECT_FLOAT_EQ(2.0f, inches);
}

TEST_F(Pushing, TorqueLimitsOutsideTheirRangeAreRefusedUnsent) {
  size_t from = ready();
  // The upper bound of 10 is itself outside the range, and 9.99 below is accepted. Both refusals
  // happen before anything is sent.
  EXPECT_FALSE(pusher->setTorqueLimit(10.0f));
  EXPECT_FALSE(pusher->setPeakLimit(-0.5f));
  EXPECT_TRUE(sim.commands(from).empty());
  EXPECT_TRUE(pusher->setTorqueLimit(9.99f));
  EXPECT_TRUE(pusher->setPeakLimit(4.5f));
  EXPECT_THAT(sim.commands(from), ElementsAre("TLA=9.990000", "TKA=4.500000"));
  float limit = 0;
  // Reading back goes through the controller, so this checks both the sending and the parsing of
  // the value.
  ASSERT_TRUE(pusher->getTorqueLimit(&limit));
  EXPECT_FLOAT_EQ(9.99f, limit);
  ASSERT_TRUE(pusher->getPeakLimit(&limit));
  EXPECT_FLOAT_EQ(4.5f, limit);
}

TEST_F(Pushing, LimitsEncodersSlideAndAirSendTheirCommands) {
  sim.set("TPA", "1000");
  sim.set("TPB", "777");
  size_t from = ready();
  pusher->clearLimits();
  EXPECT_TRUE(pusher->markReverseLimit());
  pusher->nullEncoder();
  // Clearing the limits sets reverse and forward to the ends of the 32-bit range. The mark is the
  // poly position just read, 777, and BN after DP makes the controller store its settings.
  EXPECT_THAT(sim.commands(from), ElementsAre("BL -2147483648,-2147483648", "FL 2147483647,2147483647", "TPB",
                                             "BLB=777", "DP 0,0", "BN"));
  // Set again because DP 0,0 has just zeroed the drive's position.
  sim.set("TPA", "1000");
  from = sim.mark();
  ASSERT_TRUE(pusher->startSlide());
  ASSERT_TRUE(pusher->slide(-0.5f));
  ASSERT_TRUE(pusher->endSlide());
  // TPA is read once, at the start, and the slide's target counts from there: 1000 - 0.5 x 5134 =
  // -1567. The acceleration is 300 x 5134 = 1540200 and the speed 20 x 5134 = 102680.
  EXPECT_THAT(sim.commands(from), ElementsAre("TPA", "PT1", "AC 1540200", "DC 1540200", "SP 102680", "SHAB", "SB2",
                                             "SB3", "OF ,2.0", "PA -1567", "PT0", "STA", "CB2", "WT100", "CB3", "OF ,0",
                                             "MOAB"));
  from = sim.mark();
  pusher->closeAir();
  // AirOutput gives 9 for 5 PSI, and it goes into the upper byte of the output word, hence 0900.
  EXPECT_EQ("0900", sim.get("OP")) << "5 PSI";
  pusher->openAir();
  EXPECT_EQ("0000", sim.get("OP"));
  EXPECT_THAT(sim.commands(from), ElementsAre("CO 3", "OP ,$0900", "CO 3", "OP ,$0000"));
}

TEST_F(Pushing, CalibrationTakesTheCountOverThePositionOrKeepsTheOldValue) {
  sim.set("TPB", "23740");
  // 23740 counts over 10 inches give 2374, and below 10000 over 2.5 give 4000. The result is
  // stored in the parameters as well as returned.
  EXPECT_FLOAT_EQ(2374.0f, pusher->calibratePoly(10.0f));
  EXPECT_EQ(2374, pusher->param().polySpi);
  sim.set("TPA", "10000");
  EXPECT_FLOAT_EQ(4000.0f, pusher->calibrateMotor(2.5f));
  EXPECT_EQ(4000, pusher->param().driveSpi);
  struct Case {
    char const *count;
    float inches;
  } const refused[] = {{"23740", 0.0f}, {"23740", 0.00000001f}, {"0", 10.0f}, {"-500", 10.0f}};
  for (Case const &c : refused) {
    sim.set("TPB", c.count);
    EXPECT_EQ(-1.0f, pusher->calibratePoly(c.inches)) << c.count << " / " << c.inches;
    EXPECT_EQ(2374, pusher->param().polySpi) << "the old value stays";
  }
}

TEST_F(Pushing, TheControllerProgramIsDownloadedStoredAndStarted) {
  // Starting values that differ from every expected one, so that a value left unwritten is
  // noticed.
  unsigned month = 9, day = 9, year = 9;
  ASSERT_TRUE(pusher->getFirmwareRev(&month, &day, &year));
  EXPECT_EQ(3u, month);
  EXPECT_EQ(17u, day);
  EXPECT_EQ(2011u, year);
  // Binary mode keeps the line ends exactly as written. The bare file name used below is found
  // because the fixture has made its temporary folder the current one.
  std::ofstream(Narrow(project.file(L"new.dmc")), std::ios::binary)
      << "#AUTO\r\nrevmon=5 // May\r\nrevday=6\r\nrevyer=2025\r\nEN\r\n#PROFILE\r\nEN\r\n#STOPALL\r\nEN\r\n";
  size_t from = sim.mark();
  ASSERT_TRUE(pusher->updateFirmware(JString(L"new.dmc")));
  // Running programs are halted before the new one is stored, and only then is #AUTO started.
  EXPECT_THAT(Only(sim.commands(from), {"HX", "BP", "XQ"}), ElementsAre("HX", "BP", "XQ #AUTO"));
  // The revision variables are assigned by #AUTO, so the new values show that the program was not
  // just downloaded but also run.
  ASSERT_TRUE(pusher->getFirmwareRev(&month, &day, &year));
  EXPECT_EQ(5u, month);
  EXPECT_EQ(6u, day);
  EXPECT_EQ(2025u, year);
  EXPECT_FALSE(pusher->updateFirmware(JString(L"missing.dmc")));
  ASSERT_FALSE(host.errors.empty());
  EXPECT_THAT(host.errors.back(), HasSubstr("13 update firmware failed"));
}

TEST_F(Pushing, ProgressLinesGiveTheFiveFlagsFromTheStatusBits) {
  ready();
  struct Case {
    int status;
    bool moving, inProfile, atSpeed, forward, reverse;
  } const cases[] = {{0, true, true, true, false, false},    {8, false, true, true, false, false},
                     {4, true, false, true, false, false},   {32, true, true, false, false, false},
                     {64, true, true, true, true, false},    {128, true, true, true, false, true},
                     {236, false, false, false, true, true}, {3, true, true, true, false, false}};
  for (Case const &c : cases) {
    // Progress records pile up in the host, so the wait is for one more than before and not for
    // any.
    size_t before = host.progress.size();
    sim.send("@2 3 " + std::to_string(c.status) + " 5134 2374 10268 4748 23740 51");
    ASSERT_TRUE(PumpUntil([&] { return host.progress.size() > before; })) << c.status;
    ProfileProgressMsg const &m = host.progress.back();
    EXPECT_EQ(c.moving, m.moving) << c.status;
    EXPECT_EQ(c.inProfile, m.inProfile) << c.status;
    EXPECT_EQ(c.atSpeed, m.atSpeed) << c.status;
    EXPECT_EQ(c.forward, m.forwardLimit) << c.status;
    EXPECT_EQ(c.reverse, m.reverseLimit) << c.status;
  }
  // Drive values are divided by 5134 and poly values by 2374: 10268 / 5134 = 2 for the drive
  // speed, and the target 23740 / 2374 = 10.
  ProfileProgressMsg const &m = host.progress.back();
  EXPECT_EQ(2, m.segment);
  EXPECT_EQ(3, m.segments);
  EXPECT_FLOAT_EQ(1.0f, m.drivePosition);
  EXPECT_FLOAT_EQ(1.0f, m.polyPosition);
  EXPECT_FLOAT_EQ(2.0f, m.driveSpeed);
  EXPECT_FLOAT_EQ(2.0f, m.polySpeed);
  EXPECT_FLOAT_EQ(10.0f, m.target);
  size_t before = host.progress.size();
  sim.send("@2 3 0 5134"); // cut short: no progress
  // Sent after the short line to show that it has been dealt with: once "done" is heard, an
  // unchanged count means that the short line was dropped and not merely late.
  sim.send("$Profile Done");
  ASSERT_TRUE(host.waitFor("done"));
  EXPECT_EQ(before, host.progress.size());
}

TEST_F(Pushing, LimitSwitchMessagesInAnyLetterCaseNameTheSwitch) {
  ready();
  struct Case {
    char const *line;
    LimitSwitchType kind;
  } const cases[] = {{"$Limit Switch 3", LIMIT_REVERSE}, {"$limit switch 3", LIMIT_REVERSE},
                     {"$LIMIT SWITCH 2", LIMIT_FORWARD}, {"$Limit Switch 1", LIMIT_FORWARD},
                     {"$Limit Switch", LIMIT_FORWARD}};
  size_t n = 0;
  for (Case const &c : cases) {
    sim.send(c.line);
    // waitFor compares the total heard since the start, so the expected number has to grow with
    // each message.
    ASSERT_TRUE(host.waitFor("limit", ++n)) << c.line;
    EXPECT_EQ(c.kind, host.heard.back().value) << c.line;
  }
  ASSERT_EQ("OK", sim.command("switch reverse"));
  ASSERT_TRUE(host.waitFor("limit", ++n));
  EXPECT_EQ(LIMIT_REVERSE, host.heard.back().value) << "the simulated probe at its reverse switch";
}

TEST_F(Pushing, AfterAPowerCutOneOperationFailsAndTheNextReconnects) {
  ready();
  ASSERT_EQ("OK", sim.command("power off"));
  ASSERT_EQ("OK", sim.command("power on"));
  int count = 0;
  // The connection died with the power, and this operation is the one that finds out. It fails
  // without retrying and closes the connection, so that the next operation opens a new one.
  EXPECT_FALSE(pusher->getPolyEncoder(&count));
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_THAT(host.errors[0], HasSubstr("5 get encoder failed"));
  EXPECT_FALSE(pusher->link().commands().isOpen());
  // The wait's own result is not used; the expectation after it decides.
  PumpUntil([&] { return !pusher->isPolling(); }, 1000);
  EXPECT_FALSE(pusher->isPolling()) << "the poll stops at a closed connection";
  size_t from = sim.mark();
  sim.set("TPB", "42");
  EXPECT_TRUE(pusher->getPolyEncoder(&count));
  EXPECT_EQ(42, count);
  EXPECT_EQ("WH", sim.commands(from).front()) << "a new handshake";
  EXPECT_TRUE(pusher->isPolling());
  // Still the one error from before: reconnecting reports nothing to the host.
  EXPECT_EQ(1u, host.errors.size());
}

TEST_F(Pushing, ARefusedHandshakeIsReportedAndTheNextOperationTriesAgain) {
  // The fault applies once, so the first handshake fails and the second attempt, made by the next
  // operation, gets through.
  ASSERT_EQ("OK", sim.command("fault wrong 0 2020 port=5005 count=1"));
  int count = 0;
  EXPECT_FALSE(pusher->getMotorEncoder(&count));
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_THAT(host.errors[0], HasSubstr("5 get encoder failed / Error: SpoolRun Error: sendCommand? WH"));
  // Polling starts only after a successful handshake.
  EXPECT_FALSE(pusher->isPolling());
  EXPECT_TRUE(pusher->getMotorEncoder(&count));
  EXPECT_TRUE(pusher->isPolling());
}

TEST_F(Pushing, AControllerThatCannotBeReachedFailsEveryOperationWithItsCode) {
  ASSERT_EQ("OK", sim.command("power off"));
  int count = 0;
  float limit = 0;
  unsigned m, d, y;
  PusherProfile profile;
  profile.addSeg(1.0f, 1.0f, 0, 0, false);
  EXPECT_FALSE(pusher->stopPusher());
  EXPECT_FALSE(pusher->getMotorEncoder(&count));
  EXPECT_FALSE(pusher->setMotorEncoder(1));
  EXPECT_FALSE(pusher->getTorqueLimit(&limit));
  EXPECT_FALSE(pusher->setTorqueLimit(1.0f));
  EXPECT_FALSE(pusher->setPeakLimit(1.0f));
  EXPECT_FALSE(pusher->getFirmwareRev(&m, &d, &y));
  EXPECT_FALSE(pusher->move(1.0f, PUSHER_STOP, 1.0f));
  EXPECT_FALSE(pusher->slide(1.0f));
  EXPECT_FALSE(pusher->endSlide());
  EXPECT_FALSE(pusher->markReverseLimit());
  // This and nullEncoder are called without a result to check, so their failure shows only in the
  // code the host receives.
  pusher->clearLimits();
  pusher->nullEncoder();
  EXPECT_FALSE(pusher->setAirPressure(1.0));
  std::vector<int> codes;
  for (auto const &h : host.heard) codes.push_back(h.value);
  // One code for each call, in the order of the calls: a failure reported twice or not at all
  // would break the list. The stop made through move gives 18, unlike the 1 of stopPusher.
  EXPECT_THAT(codes, ElementsAre(1, 5, 6, 2, 3, 4, 14, 18, 10, 9, 16, 15, 7, 19));
  // The three were never initialised, so a failed getFirmwareRev must itself have set them to
  // zero.
  EXPECT_EQ(0u, m + d + y);
}

TEST_F(Pushing, TheRegistryGivesTheAddressAndTheDisabledFlag) {
  PointPusherAt(1, "10.9.8.7", true);
  std::unique_ptr<SpoolRunPusher> other(MakeSpoolRun200(1, &host));
  EXPECT_EQ(JString("10.9.8.7"), other->getAddress());
  EXPECT_TRUE(other->isDisabled());
  other->setAddress(JString("10.1.2.3"));
  other->setDisabled(false);
  other->storeRegistry();
  // A second pusher for the same probe starts from the registry, so it shows what storeRegistry
  // wrote and not what the first object still holds.
  std::unique_ptr<SpoolRunPusher> again(MakeSpoolRun200(1, &host));
  EXPECT_EQ(JString("10.1.2.3"), again->getAddress());
  EXPECT_FALSE(again->isDisabled());
  // TearDown deletes only the key of probe 0.
  DeletePusherKey(1);
}

} // namespace
