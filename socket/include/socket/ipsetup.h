// Instrument discovery: instruments on the local network answer a broadcast
// request with their network set-up (TCP address, net mask, gateway, MAC,
// type) and take a new set-up by broadcast. IPSetup is the list of those that
// answered, IPSetupDlg the "IP List" dialog that shows and edits it, and
// ShowIPSetup its entry point. Everything runs on the user-interface thread
// and blocks it while it waits (about a second).
#pragma once
#include <socket/ipsetupwire.h>
#include <socket/jsocket.h>
#include <tavik/jarray.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class JTableWin;
class TableWinCellEvent;

// One discovered instrument: whether the row holds the set-up the instrument
// has (true for a fresh reply and after the set-up was sent, false after a
// local edit), then its 64-byte datagram.
class SOCKET_API IPNode {
public:
  bool set;
  unsigned char data[ipsetupwire::DATAGRAM_SIZE];

  IPNode();
  IPNode(unsigned char const *datagram, bool set);
  // Equal MAC addresses.
  bool operator==(IPNode const &other) const;

  unsigned char *tcp() { return data + ipsetupwire::OFF_TCP; }
  unsigned char *mask() { return data + ipsetupwire::OFF_MASK; }
  unsigned char *gateway() { return data + ipsetupwire::OFF_GATEWAY; }
  unsigned char const *mac() const { return data + ipsetupwire::OFF_MAC; }
  // The type text: up to its first NUL or the end of the datagram.
  JString typeText() const;

  // Broadcasts this node's set-up once (its first three words become the
  // host's configuration command); false after an error shown in the window.
  bool sendConfig(JWindow *window);
};

class SOCKET_API IPSetup {
public:
  IPSetup() {}
  IPSetup(IPSetup const &src) = default;
  IPSetup &operator=(IPSetup const &src) = default;

  int numNode() const { return nodes.getCount(); }
  IPNode &operator[](int i) { return nodes[i]; }
  IPNode const &operator[](int i) const { return nodes[i]; }
  void clear() { nodes = JArray<IPNode>(); }

  // A fresh discovery: the request broadcast once, the replies of the next
  // second taken, the list sorted by TCP address. Errors go to the window's
  // message area; what came before an error is kept.
  void getList(JWindow *window);
  // Reads one datagram; an instrument's reply (64 bytes, its tag) joins the
  // list, replacing an earlier one of the same MAC. Anything else is dropped.
  void processPacket(JDatagram &datagram);
  // Takes one received datagram as processPacket does; true when it joined.
  bool takeReply(unsigned char const *bytes, int length);

  void sortByTCP();
  void sortByMAC();
  // Address bytes (or MAC bytes) compared in order as unsigned values: the
  // difference of the first pair that differs, 0 when all are equal.
  static int cmp_tcp(IPNode const *a, IPNode const *b);
  static int cmp_mac(IPNode const *a, IPNode const *b);

private:
  JArray<IPNode> nodes;
};

// "config\system\ipsetup.opt": three flags, kept and read back, with no other effect.
class SOCKET_API IPSetupOptions : public OptionFile {
public:
  bool options[3];

  IPSetupOptions();
  void IO(JFile &f, int version) override;
};

// The "IP List" dialog: one row per instrument that answered. Presses on the
// octets step them, on SET send the row's set-up, on the "MAC" and
// "TCP ADDR" titles sort the rows.
class SOCKET_API IPSetupDlg : public JDialog {
public:
  // Runs the discovery before the dialog shows.
  explicit IPSetupDlg(JWindow *parent);
  ~IPSetupDlg() override;
  void okHandler() override;

  enum Column {
    COL_DEV, COL_SET, COL_MAC, COL_TCP, COL_MASK = COL_TCP + 4, COL_GATEWAY = COL_MASK + 4,
    COL_TYPE = COL_GATEWAY + 4, NUM_COL
  };

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleHandler(JTableWin *t, MouseEvent *e, int col);

  // What the tests look at.
  JTableWin *getTable() const { return table; }
  IPSetup &getList() { return list; }
  IPSetupOptions &getOptions() { return options; }

private:
  IPSetupOptions options;
  IPSetup list;
  JTableWin *table;
};

// One press on an address octet: left adds the step, right subtracts it,
// middle sets 0; the step is 1, 10 with Shift, 100 with Ctrl, 1000 with
// both; a step past 255 gives 0 and one below 0 gives 255.
SOCKET_API bool StepOctet(unsigned char &octet, MouseEvent const &e);

// Makes the dialog under the parent and runs it modally.
extern "C" SOCKET_API void ShowIPSetup(JWindow *parent);
