/*
 * Finds instruments by broadcasting a READ request and gathering replies for about a second, and
 * broadcasts a node's set-up back as a WRIT. A node keeps the raw 64 bytes of its reply, so the
 * same buffer serves display, sorting and sending. Socket failures end here: they are shown
 * through the window and do not reach the caller.
 */
#include <socket/ipsetup.h>
#include <tavik/jmemory.h>
#include <tavik/jwaitcursor.h>
#include <cstring>

using namespace ipsetupwire;

namespace {

// Larger than any datagram, so that no datagram fails the receive for its size.
int const RECEIVE_BUFFER = 65536;
double const LISTEN_SECONDS = 1.0;
int const POLL_MS = 10;

int CompareBytes(unsigned char const *a, unsigned char const *b, int n) {
  for (int i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  return 0;
}

} // namespace

// Nodes.

IPNode::IPNode() : set(false), data() {}

IPNode::IPNode(unsigned char const *datagram, bool s) : set(s), data() { memcpy(data, datagram, DATAGRAM_SIZE); }

bool IPNode::operator==(IPNode const &other) const { return memcmp(mac(), other.mac(), MAC_SIZE) == 0; }

JString IPNode::typeText() const {
  // The field may fill all 34 bytes without a terminator; the extra zero byte ends the text then.
  char text[TYPE_SIZE + 1] = {};
  memcpy(text, data + OFF_TYPE, TYPE_SIZE);
  return JString(text);
}

bool IPNode::sendConfig(JWindow *window) {
  try {
    JDatagram d;
    d.createBroadcast(PORT);
    // Only the first three words are rewritten, in the node's own buffer: the MAC that selects the
    // instrument and the edited addresses go out as they stand.
    PutWord(data, OFF_MAGIC, MAGIC);
    PutWord(data, OFF_TAG, TAG_HOST);
    PutWord(data, OFF_COMMAND, CMD_WRIT);
    d.sendTo(data, DATAGRAM_SIZE);
    d.close();
    return true;
  } catch (JSocketException &e) {
    e.showError(window, "ipsetup error");
    return false;
  }
}

// The list.

void IPSetup::getList(JWindow *window) {
  JWaitCursor wait;
  clear();
  try {
    JDatagram d;
    d.createBroadcast(PORT);
    unsigned char request[DATAGRAM_SIZE] = {};
    PutWord(request, OFF_MAGIC, MAGIC);
    PutWord(request, OFF_TAG, TAG_HOST);
    PutWord(request, OFF_COMMAND, CMD_READ);
    d.sendTo(request, DATAGRAM_SIZE);
    double start = get_time();
    while (get_time() - start <= LISTEN_SECONDS)
      if (d.readSelect(POLL_MS) > 0) processPacket(d);
    d.close();
  } catch (JSocketException &e) {
    e.showError(window, "ipsetup error");
  }
  sortByTCP();
}

void IPSetup::processPacket(JDatagram &datagram) {
  unsigned char buffer[RECEIVE_BUFFER];
  sockaddr_in from;
  int fromLength = sizeof from;
  int n = datagram.recvFrom(buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
  takeReply(buffer, n);
}

bool IPSetup::takeReply(unsigned char const *bytes, int length) {
  // The length is tested first because GetWord reads bytes 4 to 7. The tag test also drops host
  // requests, such as this program's own broadcast, since the socket listens on the port it sends
  // to.
  if (length != DATAGRAM_SIZE || GetWord(bytes, OFF_TAG) != TAG_VELD) return false;
  IPNode node(bytes, true);
  // Nodes are equal when their MACs are, so a later reply of an instrument replaces its earlier
  // one.
  nodes.removeItem(node);
  nodes.add(node);
  return true;
}

void IPSetup::sortByTCP() { nodes.sort(&IPSetup::cmp_tcp); }
void IPSetup::sortByMAC() { nodes.sort(&IPSetup::cmp_mac); }

int IPSetup::cmp_tcp(IPNode const *a, IPNode const *b) {
  return CompareBytes(a->data + OFF_TCP, b->data + OFF_TCP, 4);
}

int IPSetup::cmp_mac(IPNode const *a, IPNode const *b) { return CompareBytes(a->mac(), b->mac(), MAC_SIZE); }

// Options.

IPSetupOptions::IPSetupOptions() : options() {
  fileName = L"config\\system\\ipsetup.opt";
  typeName = L"IPSetup Options";
  version = 1;
}

// Each flag is one byte; any byte other than 0 reads as set. The flags change
// only once all three were read, so a short file leaves them as they were.
void IPSetupOptions::IO(JFile &f, int) {
  unsigned char bytes[3];
  for (int i = 0; i < 3; ++i) bytes[i] = options[i] ? 1 : 0;
  for (unsigned char &b : bytes) f.IO(&b);
  for (int i = 0; i < 3; ++i) options[i] = bytes[i] != 0;
}
