// The test-only port override: its entries, and where sockets connect, bind and send under it.
#include <socket/testports.h>
#include <gtest/gtest.h>

namespace {

// Entries are separated by commas and empty ones are skipped, so "23=2323,," is accepted. The
// error quotes the whole faulty entry, not just its bad half. Ports must fit in 16 bits, which
// rules out 70000, and bcast needs both an address and a port. One bad entry refuses the text even
// after a good one.
TEST(TestPorts, EntriesAndRefusals) {
  struct Case {
    char const *text;
    bool ok;
    char const *error;
  } const cases[] = {
      {"23=2323,57720=47720,bcast=127.0.0.2:47721,bind=127.0.0.9", true, ""},
      {"", true, ""},
      {"23=2323,,", true, ""},
      {"23", false, "bad entry \"23\""},
      {"23=70000", false, "bad entry \"23=70000\""},
      {"x=1", false, "bad entry \"x=1\""},
      {"bcast=127.0.0.2", false, "bad entry \"bcast=127.0.0.2\""},
      {"bcast=nowhere:5", false, "bad entry \"bcast=nowhere:5\""},
      {"bind=0.0.0.0", false, "bad entry \"bind=0.0.0.0\""},
      {"23=2323,bogus=1", false, "bad entry \"bogus=1\""},
  };
  for (Case const &c : cases) {
    TestPorts p;
    p.ports[1] = 2; // a refused text leaves what was there
    std::string error;
    EXPECT_EQ(c.ok, ParseTestPorts(c.text, p, error)) << c.text;
    EXPECT_EQ(c.error, error) << c.text;
    if (!c.ok) EXPECT_EQ(2, p.mapPort(1));
  }
}

TEST(TestPorts, PortsDestinationsAndBinds) {
  TestPorts p;
  std::string error;
  ASSERT_TRUE(ParseTestPorts("23=2323,57720=47720,bcast=127.0.0.2:47721", p, error));
  EXPECT_EQ(2323, p.mapPort(23));
  EXPECT_EQ(5000, p.mapPort(5000));
  sockaddr_in broadcast = {};
  broadcast.sin_family = AF_INET;
  broadcast.sin_addr.s_addr = INADDR_BROADCAST;
  broadcast.sin_port = htons(57720);
  // The broadcast address is replaced together with its port: 57720 becomes 47721 from the bcast
  // entry, not 47720 from the port entry.
  sockaddr_in to = p.mapDestination(broadcast);
  EXPECT_EQ(inet_addr("127.0.0.2"), to.sin_addr.s_addr);
  EXPECT_EQ(47721, ntohs(to.sin_port));
  sockaddr_in one = broadcast;
  one.sin_addr.s_addr = inet_addr("10.0.0.5");
  // Any other destination keeps its address, and only the port is mapped.
  to = p.mapDestination(one);
  EXPECT_EQ(inet_addr("10.0.0.5"), to.sin_addr.s_addr);
  EXPECT_EQ(47720, ntohs(to.sin_port));
  sockaddr_in any = p.bindAny(57720);
  EXPECT_EQ(htonl(INADDR_ANY), any.sin_addr.s_addr);
  EXPECT_EQ(47720, ntohs(any.sin_port));
  ASSERT_TRUE(ParseTestPorts("bind=127.0.0.9", p, error));
  EXPECT_EQ(inet_addr("127.0.0.9"), p.bindAny(57720).sin_addr.s_addr);
  // The second text has no port entries, so 57720 is no longer mapped to 47720.
  EXPECT_EQ(57720, ntohs(p.bindAny(57720).sin_port));
  EXPECT_EQ(23, p.mapPort(23)) << "a new text replaces the old";
}

} // namespace
