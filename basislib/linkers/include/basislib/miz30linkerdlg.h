// The Miz30 viewer: the fields of a cal summary file, its configuration text
// and its additional lines. Only summary files are read into it; opening
// another file changes only the caption.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class JEditControl;
class JPromptLab;
class Miz30DataLinker;

// An operator's value: "%6s %s" of the summary's two texts.
BASISLIB_API JString Miz30OperatorText(JString const &first, JString const &second);

class BASISLIB_API Miz30LinkerDlg : public JDialog {
public:
  enum { CMD_OPEN = 0, CMD_PRINT = 1 };
  static int const NUM_FIELD = 25;

  Miz30LinkerDlg(JWindow *parent, Miz30DataLinker *linker, JString const &dir, JString const &file);
  ~Miz30LinkerDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;

  void loadFile(JString const &file);
  JPromptLab *getField(int i) const { return fields[i]; }
  JEditControl *getConfigBox() const { return config_box; }
  JEditControl *getInfoBox() const { return info_box; }

private:
  void showSummary();
  Miz30DataLinker *linker;
  JFileDlg chooser;
  JPromptLab *fields[NUM_FIELD];
  JEditControl *config_box, *info_box;
};
