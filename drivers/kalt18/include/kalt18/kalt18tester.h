// Kalt18Tester: the driver of one 18-series instrument per probe on a GPIB
// bus. It opens a connection on the chosen GPIB interface, addresses the
// instrument (bus address 1), writes the two register images of its
// configuration, reads data blocks during acquisition and exchanges the two
// bytes of every 16-bit value (the instrument sends them most significant
// byte first), and announces the channel layout to the host through the
// data set's raw data header.
//
// Messages of the reader thread reach the application's message area by a
// hand-over posted to the user-interface thread.
#pragma once
#include <acqdevkit/tester.h>
#include <gpib/gpib.h>
#include <kalt18/kalt18config.h>
#include <tavik/jexception.h>

class Kalt18TesterType;

// A GPIB interface as the bus layer describes it; not stored anywhere: the
// configuration dialog chooses it each time it is shown.
struct GpibBoard {
  static wchar_t const NONE_SELECTED[];

  int unit;
  JString name; // the symbolic name a connection is opened on
  JString text;
  int value;

  GpibBoard() : unit(0), name(NONE_SELECTED), text(L"Not Present"), value(0) {}
};

// The GPIB interfaces the bus layer knows, each described, then "None
// Selected"; false (and an empty list) when the unit list cannot be had.
bool ListGpibBoards(JArray<GpibBoard> &boards);

class Kalt18Tester : public Tester {
public:
  // The bus address of the instrument.
  static int const INSTRUMENT_ADDRESS = 1;

  Kalt18Tester(TesterType *type, int probe, TesterCallbacks *callbacks);
  // Stops the read loop and closes the bus connection.
  ~Kalt18Tester() override;

  void readLoop() override;
  bool configure(JWindow *parent, JToggleButton *button) override;
  JString getConfigName() override;
  void setConfigName(JString const &name) override;

  // 0, or the bus layer's error code; the failure is in the message area.
  int openInstrument();
  // The dialog's OK: takes the record, computes its registers and announces
  // the channel layout to the host.
  void fillHeader(Kalt18Config const &record);

  GpibBoard board;
  Kalt18Config config;

private:
  GpibHandle link;

  void closeLink();
  // A message-area error line of the reader thread, handed to the user-interface thread.
  void report(ERRCODE code, char const *fmt, ...);
  int ownAddress(int &own);
  int addressInstrument(uint8_t const *bytes, unsigned long count);
  bool readBlocks(int blockBytes);
};
