// Instrument discovery against the simulated instruments (simdiscovery, its
// fixture "ipsetup_responder"): rows sorted by address, a repeated MAC,
// stray datagrams, no instrument, a set-up sent and taken, errors; then the
// list's order and octet stepping as plain code, and "ipsetup.opt".
#include <socket/ipsetup.h>
#include <socket/testports.h>
#include <simclient/simcontrol.h>
#include <gtest/gtest.h>
#include <tavik/jevent.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/ipsetupbytes.h>
#include <testsupport/logtail.h>
#include <testsupport/windowtest.h>
#include <chrono>

static TestApplication app("IPSetup Test");

namespace {

// A main window with a message area, where socket errors are shown.
class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Sockets") {}
};

using ipsetupbytes::Address;
using ipsetupbytes::Mac;
using ipsetupbytes::NetSetup;

// Two lowercase digits for each byte, leading zero kept, as the simulator's "raw" command takes
// them.
std::string Hex(std::vector<uint8_t> const &bytes) {
  std::string hex;
  char two[3];
  for (uint8_t b : bytes) {
    snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

std::string Dotted(unsigned char const *a) {
  return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

// The addresses differ in their last octet alone, so the order of two of them is the order of n.
Mac MacOf(int n) { return Mac{0x00, 0x90, 0xC2, 0x00, 0x00, static_cast<uint8_t>(n)}; }

std::string MacText(Mac const &m) {
  // Six pairs of digits and five colons make 17 characters, and the terminator makes 18.
  char text[18];
  snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

// Mask and gateway are the same for every node, so a test varies the TCP address alone.
NetSetup SetupOf(Address tcp) { return NetSetup{tcp, Address{255, 255, 255, 0}, Address{10, 0, 0, 254}}; }

// Starts each test with a reset simulator and a visible main window, whose first message field
// receives socket errors. A test first describes its instruments to the simulator, then lets the
// list discover them.
class Discovery : public testing::Test {
protected:
  SimControl sim{"ipsetup_responder"};
  JMainWin *owner = nullptr;
  IPSetup list;

  void SetUp() override {
    ASSERT_TRUE(sim.available()) << "run by CTest with its simulator fixture";
    ASSERT_TRUE(sim.reset()) << sim.command("reset");
    RegisterToolkitClasses();
    owner = new Owner;
    JArgList args = WindowArgs(10, 10, 500, 60, true);
    owner->init(nullptr, &args);
    owner->configureAll(false);
    owner->show(true);
  }
  void TearDown() override {
    delete owner;
    PumpPending();
  }
  // The text of the message field; empty means that no error was shown.
  std::string status() { return Narrow(owner->getMessageWin()->field(0)->getText()); }
  void addNode(Mac const &mac, NetSetup const &s, std::string const &type) {
    std::string line = "node " + MacText(mac) + " " + Dotted(s.tcp.data()) + " " + Dotted(s.mask.data()) + " " +
                       Dotted(s.gateway.data()) + " " + type;
    // A failed ASSERT leaves this helper only, and the calling test runs on.
    ASSERT_EQ("OK", sim.command(line));
  }
  void addRaw(std::vector<uint8_t> const &bytes) { ASSERT_EQ("OK", sim.command("raw " + Hex(bytes))); }
  // The addresses in list order, so comparing them checks the sorting as well as the content.
  std::vector<std::string> rowAddresses() {
    std::vector<std::string> rows;
    for (int i = 0; i < list.numNode(); ++i) rows.push_back(Dotted(list[i].tcp()));
    return rows;
  }
};

TEST_F(Discovery, RowsAreSortedByTcpAddressWithOctetsComparedAsNumbers) {
  addNode(MacOf(1), SetupOf({10, 0, 0, 10}), "VELD-200");
  addNode(MacOf(2), SetupOf({9, 1, 1, 1}), "VELD-200");
  addNode(MacOf(3), SetupOf({10, 0, 0, 2}), "VELD-100");
  addNode(MacOf(4), SetupOf({10, 0, 0, 1}), "VELD-200");
  auto start = std::chrono::steady_clock::now();
  list.getList(owner);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Discovery listens for about a second even when all replies are in early. The lower limit
  // leaves a little room for the clock, the upper one for a busy machine.
  EXPECT_GE(took, 0.95);
  EXPECT_LT(took, 4.0);
  EXPECT_EQ((std::vector<std::string>{"9.1.1.1", "10.0.0.1", "10.0.0.2", "10.0.0.10"}), rowAddresses());
  ASSERT_EQ(4, list.numNode());
  std::vector<uint8_t> expected = ipsetupbytes::Reply(MacOf(3), SetupOf({10, 0, 0, 2}), "VELD-100").get();
  EXPECT_EQ(expected, std::vector<uint8_t>(list[2].data, list[2].data + 64)) << "the reply as it came";
  EXPECT_EQ(JString("VELD-100"), list[2].typeText());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(list[i].set);
  EXPECT_EQ("", status()) << "no error";
  // The request went out once, as the host's READ.
  std::vector<SimEntry> t = sim.transcript();
  int requests = 0;
  for (SimEntry const &e : t)
    if (e.what == "in") {
      ++requests;
      EXPECT_EQ(ipsetupbytes::Request().get(), e.bytes);
    }
  EXPECT_EQ(1, requests);
}

TEST_F(Discovery, ARepeatedMacKeepsTheLaterReply) {
  addNode(MacOf(7), SetupOf({10, 0, 0, 5}), "FIRST");
  addNode(MacOf(8), SetupOf({10, 0, 0, 3}), "OTHER");
  addNode(MacOf(7), SetupOf({10, 0, 0, 9}), "LATER");
  list.getList(owner);
  ASSERT_EQ(2, list.numNode());
  EXPECT_EQ((std::vector<std::string>{"10.0.0.3", "10.0.0.9"}), rowAddresses());
  EXPECT_EQ(JString("LATER"), list[1].typeText());
}

// A stray datagram is dropped and discovery goes on: the replies after it still count.
TEST_F(Discovery, StrayDatagramsAddNoRowAndDoNotEndTheDiscovery) {
  // Three of the strays are this valid reply with one thing spoilt: a byte missing, a byte too
  // many, or a wrong tag. Each therefore tests one check on its own.
  std::vector<uint8_t> reply = ipsetupbytes::Reply(MacOf(1), SetupOf({10, 0, 0, 1}), "VELD-200").get();
  std::vector<uint8_t> short63(reply.begin(), reply.end() - 1), long65 = reply;
  long65.push_back(0);
  std::vector<uint8_t> wrongTag = reply;
  wrongTag[4] = 0x45;
  addRaw(short63);
  addRaw(long65);
  ASSERT_EQ("OK", sim.command("echo")); // the host's own request, as a real network gives it back
  addRaw(wrongTag);
  // Byte 4 has the value of a reply here, but the length is far from 64.
  addRaw(std::vector<uint8_t>(1500, 0x44));
  addNode(MacOf(9), SetupOf({10, 0, 0, 7}), "VELD-200");
  list.getList(owner);
  ASSERT_EQ(1, list.numNode());
  EXPECT_EQ("10.0.0.7", Dotted(list[0].tcp()));
  EXPECT_EQ("", status());
  int out = 0;
  // Adds 1 for each datagram the simulator sent. Four raw ones, the echo and the node's reply make
  // 6, so the single row is not due to strays that never arrived.
  for (SimEntry const &e : sim.transcript()) out += e.what == "out";
  EXPECT_EQ(6, out) << "every datagram reached the host";
}

// Silence on the network is a normal result and not a socket error.
TEST_F(Discovery, WithNoInstrumentTheListIsEmptyAfterAboutASecondWithoutError) {
  list.getList(owner);
  EXPECT_EQ(0, list.numNode());
  EXPECT_EQ("", status());
}

TEST_F(Discovery, SetSendsTheEditedSetUpAsTheHostsConfiguration) {
  addNode(MacOf(5), SetupOf({10, 0, 0, 20}), "VELD-200");
  list.getList(owner);
  ASSERT_EQ(1, list.numNode());
  // A reference into the list: tcp() and mask() give access to the node's own bytes, so the edits
  // below change what sendConfig sends.
  IPNode &node = list[0];
  node.tcp()[3] = 21;
  node.mask()[2] = 0;
  node.set = false;
  // The reset empties the transcript of the discovery, so the count below sees the configuration
  // alone. The instrument is then described again with its old set-up, for the configuration to
  // change.
  ASSERT_TRUE(sim.reset() && sim.ok("node " + MacText(MacOf(5)) + " 10.0.0.20 255.255.255.0 10.0.0.254 VELD-200"));
  EXPECT_TRUE(node.sendConfig(owner));
  NetSetup edited{Address{10, 0, 0, 21}, Address{255, 255, 0, 0}, Address{10, 0, 0, 254}};
  std::vector<uint8_t> expected = ipsetupbytes::Config(MacOf(5), edited, "VELD-200").get();
  std::vector<SimEntry> t = sim.transcript();
  ASSERT_EQ(1u, t.size()) << "one datagram, no answer awaited";
  EXPECT_EQ("in", t[0].what);
  EXPECT_EQ(Hex(expected), Hex(t[0].bytes));
  // Sending turns the node's bytes from the reply it was read from into the configuration, so they
  // no longer equal the reply.
  EXPECT_EQ(expected, std::vector<uint8_t>(node.data, node.data + 64)) << "the node keeps the words it sent";
  // The simulator took over the new address and mask, while the gateway stayed as it was.
  EXPECT_EQ("OK " + MacText(MacOf(5)) + "=10.0.0.21/255.255.0.0/10.0.0.254", sim.command("nodes"));
  list.getList(owner);
  ASSERT_EQ(1, list.numNode());
  EXPECT_EQ("10.0.0.21", Dotted(list[0].tcp())) << "the instrument answers with its new address";
  EXPECT_TRUE(list[0].set);
}

TEST_F(Discovery, SocketErrorsAreShownInTheWindowAndTheListKept) {
  ASSERT_TRUE(ActiveTestPorts().hasBind);
  // Holds the address and port that discovery binds, so its own bind must fail. bindAny applies
  // the override, which is why the plain port is passed in.
  SOCKET taken = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in at = ActiveTestPorts().bindAny(ipsetupwire::PORT);
  ASSERT_EQ(0, bind(taken, reinterpret_cast<sockaddr *>(&at), sizeof at));
  list.getList(owner);
  EXPECT_EQ(0, list.numNode());
  EXPECT_EQ("(13-1000) JSocket Error: ipsetup error bind WSAEADDRINUSE", status());
  // Emptied so that the second message can only come from sendConfig.
  owner->getMessageWin()->field(0)->setText(JString());
  // A blank node is enough, since the bind fails before anything is sent.
  IPNode node;
  EXPECT_FALSE(node.sendConfig(owner));
  EXPECT_EQ("(13-1000) JSocket Error: ipsetup error bind WSAEADDRINUSE", status());
  closesocket(taken);
}

TEST_F(Discovery, TheBroadcastSocketSendsToTheLimitedBroadcastAndTheOverrideIsLoggedOnce) {
  JDatagram d;
  d.createBroadcast(ipsetupwire::PORT);
  // The datagram keeps the destination it was asked for, address and port, even with the override
  // in force.
  EXPECT_EQ(INADDR_BROADCAST, d.getDestination().sin_addr.s_addr);
  EXPECT_EQ(ipsetupwire::PORT, ntohs(d.getDestination().sin_port));
  BOOL on = FALSE;
  int length = sizeof on;
  getsockopt(d.getSid(), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char *>(&on), &length);
  EXPECT_TRUE(on);
  std::string log = LogSince(0);
  // The log line quotes the whole override, so the port entry is looked for behind its beginning.
  size_t first = log.find("TOLVARAN_TEST_PORTS in force: bind=");
  EXPECT_NE(std::string::npos, log.find(",57720=", first)) << "the discovery socket's own port";
  EXPECT_NE(std::string::npos, first) << log;
  // The search starts one character past the first hit, so a second line would be found whether it
  // said "in force" or "ignored".
  EXPECT_EQ(std::string::npos, log.find("TOLVARAN_TEST_PORTS", first + 1));
}

// Plain code: the order of the list, nodes, octet stepping, the option file.

IPNode NodeOf(Address tcp, int mac) {
  // IPNode holds its bytes in an array of its own, so the temporary reply may go when this
  // returns.
  return IPNode(ipsetupbytes::Reply(MacOf(mac), SetupOf(tcp), "T").get().data(), true);
}

TEST(IPSetupOrder, CompareFunctionsGiveTheDifferenceOfTheFirstOctetThatDiffers) {
  // The expected value is a's octet less b's at the first place they differ: 2 - 10 is -8, and 20
  // - 2 is 18 whatever follows. The 255 against 0 shows that octets count as unsigned.
  struct Case {
    Address a, b;
    int tcp;
  } const cases[] = {{{10, 0, 0, 2}, {10, 0, 0, 10}, -8},  {{9, 1, 1, 1}, {10, 0, 0, 1}, -1},
                     {{10, 0, 0, 1}, {10, 0, 0, 1}, 0},     {{255, 0, 0, 0}, {0, 255, 255, 255}, 255},
                     {{10, 20, 0, 0}, {10, 2, 9, 9}, 18}};
  for (Case const &c : cases) {
    IPNode a = NodeOf(c.a, 1), b = NodeOf(c.b, 3);
    EXPECT_EQ(c.tcp, IPSetup::cmp_tcp(&a, &b));
    // The MACs end in 1 and 3, which gives -2 in every case, whatever the TCP addresses are.
    EXPECT_EQ(-2, IPSetup::cmp_mac(&a, &b));
  }
  IPSetup one;
  EXPECT_TRUE(one.takeReply(NodeOf({1, 2, 3, 4}, 9).data, 64));
  // Sorting a single row must leave it in place.
  one.sortByTCP();
  one.sortByMAC();
  EXPECT_EQ(1, one.numNode());
  IPSetup copy(one);
  copy[0].tcp()[0] = 99;
  EXPECT_EQ(1, one[0].tcp()[0]) << "copies hold nodes of their own";
}

TEST(IPSetupOrder, NodesAreEqualByMacAndTheTypeEndsAtItsFirstNulOrTheDatagram) {
  IPNode fresh;
  EXPECT_FALSE(fresh.set);
  for (unsigned char b : fresh.data) EXPECT_EQ(0, b);
  EXPECT_TRUE(NodeOf({1, 1, 1, 1}, 4) == NodeOf({2, 2, 2, 2}, 4));
  EXPECT_FALSE(NodeOf({1, 1, 1, 1}, 4) == NodeOf({1, 1, 1, 1}, 5));
  // A type of 34 characters fills the 64-byte reply to its last byte and leaves no NUL, so
  // typeText has to stop at the end of the datagram.
  std::vector<uint8_t> full = ipsetupbytes::Reply(MacOf(1), SetupOf({1, 1, 1, 1}), std::string(34, 'X')).get();
  EXPECT_EQ(JString(std::string(34, 'X').c_str()), IPNode(full.data(), true).typeText());
}

// The kind of an event carries the button in the same number as the press.
MouseEvent Press(int button, int modifiers) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}

TEST(IPSetupOctets, StepsWrapAroundTheirRange) {
  int const LEFT = Event::MOUSE_LEFT, RIGHT = Event::MOUSE_RIGHT, MIDDLE = Event::MOUSE_MIDDLE;
  int const SHIFT = Event::MODIFIER_SHIFT, CTRL = Event::MODIFIER_CONTROL;
  // A step past either end lands on the opposite end and not on the remainder: 250 + 10 gives 0,
  // not 4, and 5 - 10 gives 255. The middle button sets 0 outright.
  struct Case {
    int from, button, modifiers, to;
  } const cases[] = {{255, LEFT, 0, 0},     {0, RIGHT, 0, 255},       {250, LEFT, SHIFT, 0},  {5, RIGHT, SHIFT, 255},
                     {7, LEFT, 0, 8},       {7, RIGHT, 0, 6},         {7, MIDDLE, 0, 0},      {100, LEFT, CTRL, 200},
                     {200, LEFT, CTRL, 0},  {9, LEFT, SHIFT | CTRL, 0}, {40, RIGHT, SHIFT, 30}};
  for (Case const &c : cases) {
    unsigned char octet = static_cast<unsigned char>(c.from);
    EXPECT_TRUE(StepOctet(octet, Press(c.button, c.modifiers)));
    EXPECT_EQ(c.to, octet) << c.from << " " << c.button << " " << c.modifiers;
  }
  // Only a press steps the octet; a release is refused and changes nothing, or one click would
  // count twice.
  unsigned char octet = 7;
  MouseEvent release;
  release.kind = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
  EXPECT_FALSE(StepOctet(octet, release));
  EXPECT_EQ(7, octet);
}

TEST(IPSetupOptionsFile, ThreeFlagsWrittenInOrderAndReadBack) {
  InTempFolder project;
  project.place(L"config\\system\\ipsetup.opt");
  IPSetupOptions o;
  EXPECT_EQ(JString(L"config\\system\\ipsetup.opt"), o.getFileName());
  for (bool b : o.options) EXPECT_FALSE(b);
  o.options[0] = true;
  o.options[2] = true;
  ASSERT_TRUE(o.store());
  ByteWriter expected;
  // After the header comes one byte for each flag, here 1, 0 and 1.
  expected.fileHeader(L"IPSetup Options", 1, 0).u8(1).u8(0).u8(1);
  EXPECT_EQ(expected.get(), ReadFileBytes(project.file(L"config\\system\\ipsetup.opt")));
  IPSetupOptions back;
  ASSERT_TRUE(back.load());
  EXPECT_TRUE(back.options[0]);
  EXPECT_FALSE(back.options[1]);
  EXPECT_TRUE(back.options[2]);
}

TEST(IPSetupOptionsFile, AShortFileLeavesTheFlagsAsTheyWere) {
  InTempFolder project;
  ByteWriter cut;
  // Two flag bytes where three are due.
  cut.fileHeader(L"IPSetup Options", 1, 0).u8(1).u8(1);
  ASSERT_TRUE(cut.saveTo(project.place(L"config\\system\\ipsetup.opt")));
  BoxRecorder boxes;
  IPSetupOptions o;
  // Set the opposite way from the file's first byte: flag 0 still false after load shows that
  // nothing is taken over until all three are read.
  o.options[1] = true;
  EXPECT_FALSE(o.load());
  EXPECT_FALSE(o.options[0]);
  EXPECT_TRUE(o.options[1]);
  EXPECT_FALSE(o.options[2]);
  // The failed load reports once, with its error number in the title of the box.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1013)"));
}

} // namespace
