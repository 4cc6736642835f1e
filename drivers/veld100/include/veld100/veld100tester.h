// Veld100Tester: the driver of one VELD-100 instrument per probe over TCP.
// It sends the instrument the 118-byte configuration block of its record,
// starts and stops acquisition, reads the data blocks the instrument streams
// and announces the channel layout to the host through the data set's raw
// data header. Every operation opens a connection of its own; a failure
// reaches the host through sendError (and, on the reader thread, setError).
#pragma once
#include <acqdevkit/tester.h>
#include <socket/jsocket.h>
#include <veld100/veld100config.h>
#include <memory>

// What an exchange with the instrument runs over: the socket, or in tests
// the bytes of an input. Reads are whole; every failure throws JSocketException.
class Veld100Link {
public:
  virtual ~Veld100Link() {}
  virtual void write(void const *data, int length) = 0;
  virtual void read(void *buffer, int length) = 0;
  // The exception of a failed exchange on this link (which it closes).
  virtual JSocketException failure(char const *text) = 0;

  void writeHeader(veld100::Header const &h);
  veld100::Header readHeader();
};

// A connection to the instrument, closed when it goes. A read loop's link
// names its socket to the kit before it connects, so that stopping the
// tester can interrupt it whatever the instrument does.
class Veld100SocketLink : public Veld100Link {
public:
  Veld100SocketLink(JString const &address, int port, Tester *reader = nullptr);
  void write(void const *data, int length) override;
  void read(void *buffer, int length) override;
  JSocketException failure(char const *text) override;

private:
  JSocket socket;
  std::unique_ptr<ReaderSocket> unblock; // goes before the socket
};

class Veld100Tester : public Tester {
public:
  Veld100Tester(TesterType *type, int probe, TesterCallbacks *callbacks);
  // The dialog's working copy: the base part, then record, last block sent,
  // address, port and calibration mode.
  Veld100Tester &operator=(Veld100Tester const &src);
  ~Veld100Tester() override;

  void readLoop() override;
  bool configure(JWindow *parent, JToggleButton *button) override;
  JString getConfigName() override;
  void setConfigName(JString const &name) override;

  // "TCP_ADDR" of the probe's key under CONFIG_SUBKEY.
  bool loadAddress();
  bool storeAddress();
  bool sendConfig();
  // Reads the instrument's block back; true when it is the one last sent.
  bool readConfig();
  bool sendMode(int mode);
  // Announces the record's channel layout to the host (the dialog's OK).
  void fillHeader();

  // The exchanges, over any link; they throw JSocketException.
  void sendConfigOn(Veld100Link &link);
  // The stream of an acquisition after the start command, while the tester is on.
  void streamOn(Veld100Link &link, int blockBytes);

  Veld100Config config;
  Veld100Block last_sent;
  JString address;
  int port;
  bool cal_mode;
};
