// The settings form of the standard layout: the component switches, the
// numbers of the views, the acquisition panel's devices and the automatic-
// analysis library. Every change goes into the layout at once and the screen
// is rebuilt, so it always shows the settings being edited.
#pragma once
#include <basislib/layoutmenu.h>
#include <tavik/jrangebtn.h>

class ComboBoxEvent;
class JComboBox;
class JToggleButton;
class PromptEvent;
class StandardLayout;
class ToggleButtonEvent;

class StandardLayoutMenu : public LayoutMenu {
public:
  JToggleButton *components[10];
  JRangeBtn<int> *stripCount, *stripFrac;
  JRangeBtn<int> *lissRows, *lissCols, *lissFrac;
  JToggleButton *useMeas, *useBtns, *useExp;
  JRangeBtn<int> *cscanRows, *cscanCols, *cscanFrac;
  JToggleButton *cscanMeas;
  JToggleButton *rpcSpeed;
  JRangeBtn<int> *numEncoder, *planRows;
  JComboBox *tester, *pusher;
  JToggleButton *testerRpc, *pusherRpc;
  JRangeBtn<int> *compareRows;
  JComboBox *library;

  // The one settings form of the type while it lives.
  static StandardLayoutMenu *current;

  StandardLayoutMenu();
  ~StandardLayoutMenu() override;
  void init(JWindow *parent, JArgList *list) override;

  void setLayout(StandardLayout *layout);
  StandardLayout *getLayout() const { return layout; }
  void showLayout();
  void storeLayout();

  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void rangeHandler(JWindow *w, PromptEvent *e);
  void comboHandler(JWindow *w, ComboBoxEvent *e);

private:
  StandardLayout *layout;
  bool showing;

  JWindow *section(JWindow *column, char const *title, int rows);
  JToggleButton *checkBox(JWindow *parent, wchar_t const *label, int promptWidth);
  JRangeBtn<int> *range(JWindow *parent, char const *label, int lo, int hi, int start, char const *format);
  void makeAcquisition(JWindow *column);
  void fillLibraries();
  bool rpcRefused(JToggleButton *toggle);
  void remake();
};

StandardLayoutMenu *MakeStandardLayoutMenu(JWindow *parent, JArgList *list);
