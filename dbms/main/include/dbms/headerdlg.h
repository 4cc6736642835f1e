// The map header dialog (HEADER): edits a copy of the map's header and
// footer templates with their fonts and sizes, shows their expansion while
// EXPAND is held, inserts macro names, and keeps templates as "*.hdr" files
// in the project's "map_headers" and the installation's user folder. OK makes
// the edited header the map's, as one undoable step.
#pragma once
#include <dbms/mapheader.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class ComboBoxEvent;
class DBase;
class EditControlEvent;
class JComboBox;
class JEditControl;
class JFontPrompt;
class JToggleButton;
template <class T> class JRangeBtn;

enum HeaderCommand { HD_OPEN = 0, HD_SAVE = 1, HD_SAVE_AS = 2, HD_IMPORT = 3, HD_EXPORT = 4 };

class HeaderDlg : public JDialog {
public:
  explicit HeaderDlg(DBase *db);
  ~HeaderDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void readControls();
  void showHeader();
  void updateCaption();
  bool isModified() const;
  bool loadHeader(JString const &path);
  bool storeHeader(JString const &path, bool takeName);
  // Menu commands with the file already chosen (Import copies it into "map_headers").
  void importHeader(JString const &chosen);
  void exportHeader(JString const &path);
  void save();

  MapHeader const &edited() const { return header; }
  MapHeader const &original() const { return opening; }
  JEditControl *getHeaderText() const { return headerText; }
  JEditControl *getFooterText() const { return footerText; }
  JFontPrompt *getFont(int i) const { return fonts[i]; }
  JRangeBtn<int> *getSize(int i) const { return sizes[i]; }
  JComboBox *getMacros() const { return macros; }
  JWindow *getExpand() const { return expand; }
  JEditControl *insertionTarget() const { return target; }

  void textEvent(JWindow *w, EditControlEvent *e);
  void macroEvent(JWindow *w, ComboBoxEvent *e);
  void expandEvent(JWindow *w, MouseEvent *e);

  JFileDlg projectChooser, userChooser;

private:
  void makeControls();

  DBase *db;
  MapHeader opening; // the map's header when the dialog opened
  MapHeader header;  // the edited header
  JWindow *expand;
  JComboBox *macros;
  JFontPrompt *fonts[3];      // header line 1, header lines 2.., footer
  JRangeBtn<int> *sizes[3];
  JEditControl *headerText, *footerText, *target;
  bool showing; // putting text into the controls is no edit
};

// Runs the dialog modally on the HEADER toggle when it is set.
bool EditMapHeader(DBase *db, JToggleButton *toggle);
