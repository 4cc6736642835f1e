// The settings of a standard screen: which parts it builds and their sizes,
// the acquisition panel's devices and the automatic-analysis library, with
// their record in the screen file. No window is involved, so the settings
// menu's rules between the parts stand here too.
#pragma once
#include <basislib/screenparam.h>
#include <tavik/jarray.h>
#include <tavik/jfile.h>
#include <tavik/jstring.h>

// The ten component switches, in the order of the settings menu.
enum StandardComponent {
  COMP_STRIPS = 0,
  COMP_LISS,
  COMP_REPORT,
  COMP_COMPARE,
  COMP_AUTO,
  COMP_TEST,
  COMP_RPC,
  COMP_LOC_DISP,
  COMP_OPER_TYPE,
  COMP_SHOW_DSET,
  NUM_COMPONENTS
};

// Bits of the Lissajous options.
enum { LISS_USE_EXP = 1, LISS_USE_MEAS = 2, LISS_USE_BTNS = 4 };
// Bit of the C-scan options.
enum { CSCAN_USE_MEAS = 1 };

wchar_t const NO_PUSHER[] = L"<No Pusher>";

struct StandardSettings {
  static int const VERSION = 4;

  bool comp[NUM_COMPONENTS];
  int stripCount;
  double stripFrac;
  int lissRows, lissCols, lissOptions;
  double lissFrac;
  JArray<LissParam> lissParams;
  int cscanRows, cscanCols, cscanOptions;
  double cscanFrac;
  int compareRows;
  bool rpcSpeed;
  int numEncoder;
  int planRows;
  int rpcSource; // 0 none, 1 the tester turns the rotating probe, 2 the pusher
  JString testerType;
  JString pusherType;
  JString autoLibrary; // a file name in "[TOLVARAN_DIR]\lib\auto"

  StandardSettings();
  // Everything but the automatic-analysis library, which a new screen has empty.
  void setDefaults();

  // The record with the screen's name; reading an older version takes the
  // tester and pusher types from the project's legacy texts (tester, pusher).
  void IO(JFile &f, JString &name, JString const legacy[2]);

  // Whether some view group could be built (the component switches aside).
  bool hasValidViews() const;
  // The code of a Lissajous view's defect button; both lists grow as needed,
  // keeping the codes they hold.
  void setLissDefectCode(int view, int button, JString const &code);
  // At least n lists of codes, one per Lissajous view; those there are kept.
  void growLissParams(int n);
};

// The rules of the settings menu between the components and the fractions.
namespace stdrules {
// A toggle changed: the component rules, then the Lissajous fraction when
// RPC is off. `which` is the component, or -1 for a toggle that is none.
void ComponentToggled(StandardSettings &s, int which, bool on);
// A fraction was entered: the C-scan and Lissajous fractions follow.
void FractionEntered(StandardSettings &s);
// The RPC source from the two "RPC" toggles (the tester's first).
int RpcSourceOf(bool testerRpc, bool pusherRpc);
} // namespace stdrules
