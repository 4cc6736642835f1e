// "Test Layout": a small layout type for the screen-layout framework's tests.
// Its screen is one label in the screen's colour showing the screen's name;
// its record holds the colour and the numbers of Lissajous views and strip
// charts it reports; its settings form edits the colour. Layouts and the
// library write a line to the log when they go, so tests can see the order at exit.
#include <basislib/layout.h>
#include <basislib/layoutmenu.h>
#include <tavik/jarglist.h>
#include <tavik/jdebug.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>

namespace {

COLORREF const DEFAULT_COLOR = RGB(0, 128, 255);

class TestLayoutMenu : public LayoutMenu {
public:
  JNumericPrompt *color = nullptr;

  void init(JWindow *parent, JArgList *list) override {
    LayoutMenu::init(parent, list);
    color = MakeNumericPrompt(this, nullptr, JString("Colour"), 8);
    attachForm(color, SIDE_LEFT, SIDE_TOP);
  }
};

// The one settings form of the type, as every layout plug-in keeps it.
TestLayoutMenu *menu = nullptr;

class TestLayout : public Layout {
public:
  static int const VERSION = 1;
  unsigned long color;
  int lissCount;
  int stripCount;

  explicit TestLayout(LayoutType *type) : Layout(type), color(DEFAULT_COLOR), lissCount(1), stripCount(2) {}
  ~TestLayout() override { Printf("Test layout \"%S\" destroyed\n", &name); }

  void createWindows(JForm *f) override {
    JArgList args;
    args.add(WA_BACKGROUND, color);
    JLabel *label = MakeLabel(f, &args, name);
    f->attachForm(label, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  }

  void IO(JFile &f) override {
    int version = VERSION;
    f.IO(&version);
    f.IO(&color);
    f.IO(&lissCount);
    f.IO(&stripCount);
  }

  int numLiss() const override { return lissCount; }
  int numStrip() const override { return stripCount; }

  void setDefaults() override {
    Layout::setDefaults();
    color = DEFAULT_COLOR;
    lissCount = 1;
    stripCount = 2;
  }

  void setMenuData() override {
    if (menu) menu->color->wprintf("%06lX", color);
  }
  void getMenuData() override {
    if (menu) color = static_cast<unsigned long>(*menu->color);
  }
};

class TestLayoutType : public LayoutType {
public:
  JString name() override { return JString("Test Layout"); }
  LayoutMenu *makeMenu(JWindow *parent) override {
    menu = new TestLayoutMenu();
    menu->init(parent, nullptr);
    return menu;
  }
  Layout *makeLayout() override { return new TestLayout(this); }
};

// Defined before the type, so destroyed after it: the last word of the library.
struct UnloadMark {
  ~UnloadMark() { Printf("Test layout plugin unloaded\n"); }
} unload_mark;

TestLayoutType test_layout_type;

} // namespace
