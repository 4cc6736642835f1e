// The form layout on real child windows under the X server: the attachment
// cases, the natural size after reconfigureContainer, relayout on resize,
// removal of a sibling, the attachment calls' records and the report of a
// system without solution.
#include <gtest/gtest.h>
#include <tavik/jdebug.h>
#include <tavik/jform.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

// Constructed during static initialisation, so the application object exists before the first test
// runs. All tests in the program share it, so a main window set in one test has to be taken back
// before the next.
static TestApplication app("Form Test");

namespace {
// Blue by default; tests with two boxes mostly pass red for the second, so the two differ in a
// screenshot. The box has no owner in the tests: apart from one test that deletes a sibling on
// purpose, only the top form is deleted.
JWindow *Box(JWindow *parent, int x, int y, int w, int h, COLORREF colour = RGB(0, 0, 255)) {
  JArgList list;
  list.add(WA_X, x);
  list.add(WA_Y, y);
  list.add(WA_WIDTH, w);
  list.add(WA_HEIGHT, h);
  list.add(WA_BACKGROUND, static_cast<unsigned long>(colour));
  return MakeWindow(parent, &list);
}

// Where the native window really is, in its parent's client coordinates.
std::string Native(JWindow *w) {
  RECT r;
  GetWindowRect(w->getWindow(), &r);
  // A null source window means screen coordinates, and the RECT is passed as two points, so both
  // corners are moved into the parent's client area in one call.
  MapWindowPoints(nullptr, GetParent(w->getWindow()), reinterpret_cast<POINT *>(&r), 2);
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// The toolkit's own record in the same text form as Native. Comparing both against one string
// catches a layout that moves the window but not the record, or the reverse.
std::string Stored(JWindow *w) {
  return std::to_string(w->X()) + "," + std::to_string(w->Y()) + " " + std::to_string(w->Width()) + "x" +
         std::to_string(w->Height());
}

// Reads the log as raw bytes, so line ends stay \r\n and a searched text has to spell them out.
std::string LogText() {
  std::vector<uint8_t> bytes = ReadFileBytes(static_cast<wchar_t *>(JDebug::getLogFileName()));
  return std::string(bytes.begin(), bytes.end());
}

// Holds one top-level form at a time and deletes it after the test. A test that deletes the form
// itself must set top to null, or it would be deleted twice.
class FormGui : public ::testing::Test {
protected:
  void SetUp() override { RegisterToolkitClasses(); }
  void TearDown() override {
    // The main window is cleared before the form goes, so that the application does not keep a
    // pointer to a deleted window. The pump afterwards handles messages left by the destruction
    // before the next test begins.
    app.setMainWindow(nullptr);
    delete top;
    PumpPending();
  }
  JForm *makeTop(int cw, int ch) {
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    // The client size is given, not the outer size, so the expected positions do not depend on how
    // thick the window frame is.
    list.add(WA_CLIENT_WIDTH, cw);
    list.add(WA_CLIENT_HEIGHT, ch);
    list.add(WA_BACKGROUND, 0xFFFFFFul);
    // Overwrites top without deleting the old form; a caller that needs a second form must release
    // the first one beforehand.
    top = MakeForm(nullptr, &list);
    top->show(true);
    Settle();
    return top;
  }
  JForm *top = nullptr;
};
} // namespace

TEST_F(FormGui, AttachmentsPlaceRealChildren) {
  struct Case {
    char const *name;
    int clientWidth;
    void (*build)(JForm *f);
    std::vector<std::string> expected;
  };
  Case const cases[] = {
      {"four sides to the form with offsets 5", 200,
       [](JForm *f) {
         JWindow *w = Box(f, 0, 0, 10, 10);
         f->attachForm(w, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
         // Edges are inclusive pixels. In a client area of 200 the last column is 199, so the box
         // runs from 5 to 199 - 5 = 194, which is 190 wide; in height it runs from 5 to 94, which
         // is 90.
         f->attachOff(w, SIDE_LEFT, 5, SIDE_RIGHT, 5, SIDE_TOP, 5, SIDE_BOTTOM, 5);
       },
       {"5,5 190x90"}},
      {"right side only", 200,
       [](JForm *f) { f->attachForm(Box(f, 10, 8, 30, 12), SIDE_RIGHT); }, {"170,8 30x12"}},
      {"no attachment", 200, [](JForm *f) { Box(f, 13, 17, 40, 22); }, {"13,17 40x22"}},
      {"after a sibling ending at 49", 200,
       [](JForm *f) {
         JWindow *s = Box(f, 0, 0, 50, 10), *w = Box(f, 0, 20, 25, 10, RGB(255, 0, 0));
         f->attach(w, SIDE_LEFT, s);
         // The sibling's last column is 49, so the next free one is 50, and the offset 4 moves the
         // start to 54.
         f->attachOff(w, SIDE_LEFT, 4);
       },
       {"0,0 50x10", "54,20 25x10"}},
      {"aligned with a sibling's left", 200,
       [](JForm *f) {
         JWindow *s = Box(f, 20, 0, 30, 10), *w = Box(f, 0, 20, 25, 10, RGB(255, 0, 0));
         f->attachOpp(w, SIDE_LEFT, s);
         // Aligned sides share a column, so no extra pixel is added as it is after a sibling: 20 +
         // 4 = 24.
         f->attachOff(w, SIDE_LEFT, 4);
       },
       {"20,0 30x10", "24,20 25x10"}},
      {"a fraction, whatever the offset", 201,
       [](JForm *f) {
         JWindow *w = Box(f, 3, 4, 20, 10);
         f->attachFrac(w, SIDE_LEFT, 0.5);
         // The fraction is taken of the last column, 0.5 x (201 - 1) = 100. The 7 must have no
         // effect.
         f->attachOff(w, SIDE_LEFT, 7);
       },
       {"100,4 20x10"}},
  };
  for (auto const &c : cases) {
    makeTop(c.clientWidth, 100);
    c.build(top);
    top->configure(false);
    Settle(50);
    // Fatal on purpose: the loop below indexes expected by child number and would read past its
    // end if the counts differed.
    ASSERT_EQ(static_cast<int>(c.expected.size()), top->numChild()) << c.name;
    // The records are read after the pass, so the solver starts from positions already laid out.
    // Equal x values also show that solving again does not shift a child sideways.
    JArray<FormChild> records = top->childRecords();
    std::vector<FormPlacement> solved(records.count);
    LayoutFormChildren(records.items, records.count, top->width(), top->height(), solved.data());
    for (int i = 0; i < top->numChild(); ++i) {
      EXPECT_EQ(c.expected[i], Native(top->child(i))) << c.name << " child " << i;
      EXPECT_EQ(c.expected[i], Stored(top->child(i))) << c.name << " child " << i;
      EXPECT_EQ(solved[i].x, top->child(i)->X()) << "the plain solver agrees: " << c.name;
    }
    SaveWindowBmp(top->getWindow(), L"form_case", false);
    delete top;
    // makeTop would only overwrite the pointer, and after the last case TearDown deletes whatever
    // it still holds.
    top = nullptr;
  }
}

TEST_F(FormGui, AResizeLaysOutAgain) {
  makeTop(200, 100);
  JWindow *w = Box(top, 0, 0, 10, 10);
  top->attachForm(w, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  top->attachOff(w, SIDE_LEFT, 5, SIDE_RIGHT, 5, SIDE_TOP, 5, SIDE_BOTTOM, 5);
  top->configure(false);
  EXPECT_EQ("5,5 190x90", Native(w));
  // No configure call follows: the resize alone has to bring about the new layout.
  top->resizeClient(300, 150, true);
  Settle(50);
  EXPECT_EQ(300, top->width());
  EXPECT_EQ("5,5 290x140", Native(w));
  // The box now covers columns 5 to 294 and rows 5 to 144, so this is its last pixel and the next
  // one on the diagonal is already the form's white.
  EXPECT_EQ(RGB(0, 0, 255), WindowPixel(top->getWindow(), 294, 144));
  EXPECT_EQ(RGB(255, 255, 255), WindowPixel(top->getWindow(), 295, 145));
}

TEST_F(FormGui, ReconfigureContainerTakesTheNaturalSize) {
  makeTop(300, 200);
  JArgList list;
  list.add(WA_WIDTH, 10);
  list.add(WA_HEIGHT, 10);
  // Becomes the default offset of the children's top and bottom sides, which is why no attachOff
  // call is needed below.
  list.add(WA_VERTICAL_MARGIN, 2);
  JForm *inner = MakeForm(top, &list);
  int const heights[] = {20, 30, 25};
  JWindow *previous = nullptr;
  for (int i = 0; i < 3; ++i) {
    JWindow *c = Box(inner, 0, 0, 40 + 10 * i, heights[i]);
    top->attach(c, SIDE_TOP, previous); // not a child of top: changes nothing
    // For the first child previous is null, which attaches its top to the form instead of to a
    // sibling.
    inner->attach(c, SIDE_TOP, previous);
    previous = c;
  }
  inner->attachForm(previous, SIDE_BOTTOM);
  inner->reconfigureContainer();
  Settle(50);
  // No child is attached sideways, so the width is that of the widest child, 40 + 10 x 2.
  EXPECT_EQ(60, inner->width());
  EXPECT_EQ(2 + 20 + 2 + 30 + 2 + 25 + 2, inner->height());
  RECT r;
  GetClientRect(inner->getWindow(), &r);
  EXPECT_EQ(83, r.bottom);
  EXPECT_EQ("0,2 40x20", Native(inner->child(0)));
  // The first child fills rows 2 to 21, so the second starts at 21 + 1 + 2 = 24 and ends at 53;
  // the third starts at 56 and ends at 80. Two rows of margin make 83.
  EXPECT_EQ("0,24 50x30", Native(inner->child(1)));
  EXPECT_EQ("0,56 60x25", Native(inner->child(2)));

  // A form without children is neither changed nor resized.
  JForm *empty = MakeForm(top, &list);
  empty->configure(false);
  empty->reconfigureContainer();
  Settle(50);
  EXPECT_EQ("0,0 10x10", Native(empty));
}

TEST_F(FormGui, TheAttachmentCallsRecord) {
  JArgList list;
  list.add(WA_CLIENT_WIDTH, 100);
  list.add(WA_CLIENT_HEIGHT, 100);
  list.add(WA_VERTICAL_MARGIN, 3);
  list.add(WA_HORIZONTAL_MARGIN, 4);
  // Made without makeTop because the margins must be in the argument list; the form is never
  // shown, and TearDown still deletes it.
  top = MakeForm(nullptr, &list);
  JWindow *a = Box(top, 0, 0, 5, 5), *b = Box(top, 0, 0, 5, 5);
  FormConstraint *k = top->getConstraint(a);
  ASSERT_NE(nullptr, k);
  // The offsets are stored in the order left, right, top, bottom, and start from the form's
  // margins at the time the child is made.
  EXPECT_EQ((std::vector<int>{4, 4, 3, 3}), std::vector<int>(k->offset, k->offset + 4));
  EXPECT_EQ(k, top->getCons(0));
  EXPECT_EQ(nullptr, top->getCons(7));
  EXPECT_EQ(nullptr, top->getConstraint(top)) << "the form is no child of itself";

  top->attach(a, SIDE_LEFT, b);
  EXPECT_EQ(ATTACH_WIDGET, k->kind[SIDE_LEFT]);
  EXPECT_EQ(b, k->widget[SIDE_LEFT]);
  EXPECT_EQ(3, k->Index(SIDE_LEFT, SIDE_BOTTOM)) << "b is child 1: 2 x 1 + 3 mod 2 = 3";
  // Null and the form itself both mean the form. Attaching to b first gives each round a stale
  // sibling that the second call has to clear.
  for (JWindow *other : {static_cast<JWindow *>(nullptr), static_cast<JWindow *>(top)}) {
    top->attach(a, SIDE_LEFT, b);
    top->attach(a, SIDE_LEFT, other);
    EXPECT_EQ(ATTACH_FORM, k->kind[SIDE_LEFT]);
    EXPECT_EQ(nullptr, k->widget[SIDE_LEFT]);
  }
  top->attachFrac(a, SIDE_TOP, 0.25);
  EXPECT_EQ(ATTACH_FRACTION, k->kind[SIDE_TOP]);
  EXPECT_EQ(0.25, k->fraction[SIDE_TOP]);
  top->attachOpp(a, SIDE_TOP, b);
  EXPECT_EQ(ATTACH_OPPOSITE_WIDGET, k->kind[SIDE_TOP]);
  // The 0.25 from the previous attachment must not survive a change of kind.
  EXPECT_EQ(0.0, k->fraction[SIDE_TOP]);
  // A SIDE_NONE in the middle is skipped together with its offset 8 and does not end the list: the
  // -2 for the right side still arrives.
  top->attachOff(a, SIDE_TOP, 9, SIDE_NONE, 8, SIDE_RIGHT, -2);
  EXPECT_EQ((std::vector<int>{4, -2, 9, 3}), std::vector<int>(k->offset, k->offset + 4));
  EXPECT_EQ(ATTACH_OPPOSITE_WIDGET, k->kind[SIDE_TOP]) << "offsets only";
  top->attachNone(a, SIDE_TOP);
  EXPECT_EQ(ATTACH_NONE, k->kind[SIDE_TOP]);
  EXPECT_EQ(nullptr, k->widget[SIDE_TOP]);
  top->attachForm(a, SIDE_NONE, SIDE_BOTTOM);
  EXPECT_EQ(ATTACH_FORM, k->kind[SIDE_BOTTOM]);
  // A side out of range and a null child have no expectation of their own; the calls only have to
  // return.
  top->attachForm(a, static_cast<AttachSide>(9));
  top->attachForm(nullptr, SIDE_LEFT);

  // Defaults apply to children made afterwards only.
  top->setDefaultOffset(6);
  EXPECT_EQ(4, k->offset[SIDE_LEFT]);
  JWindow *c = Box(top, 0, 0, 5, 5);
  FormConstraint *kc = top->getConstraint(c);
  EXPECT_EQ((std::vector<int>{6, 6, 6, 6}), std::vector<int>(kc->offset, kc->offset + 4));
  top->setDefaultHorizontalOffset(1);
  top->setDefaultVerticalOffset(2);
  EXPECT_EQ(1, top->getDefaultOffset(SIDE_RIGHT));
  EXPECT_EQ(2, top->getDefaultOffset(SIDE_TOP));
}

TEST_F(FormGui, RemovingASiblingLetsItsDependantsKeepTheirPlace) {
  makeTop(200, 100);
  JWindow *a = Box(top, 10, 10, 50, 20), *b = Box(top, 0, 40, 30, 20, RGB(255, 0, 0));
  top->attach(b, SIDE_LEFT, a);
  top->attachOff(b, SIDE_LEFT, 5);
  // The left edge wants 59 + 1 + 5 = 65 and the right edge a's last column 59, so the width would
  // be 59 - 65 + 1 = -5.
  top->attachOpp(b, SIDE_RIGHT, a);
  top->configure(false);
  // b would end before it begins (width -5): it is left where it was.
  EXPECT_EQ("0,40 30x20", Native(b));
  EXPECT_EQ("10,10 50x20", Native(a));
  // With the right side free again, b keeps its own width of 30 and only the left attachment
  // counts.
  top->attachNone(b, SIDE_RIGHT);
  top->configure(false);
  EXPECT_EQ("65,40 30x20", Native(b));
  // Deleting the sibling must turn b's attachment into none, or the next pass would follow a
  // dangling pointer. b also moves up from child 1 to child 0.
  delete a;
  Settle(50);
  FormConstraint *k = top->getConstraint(b);
  EXPECT_EQ(ATTACH_NONE, k->kind[SIDE_LEFT]);
  EXPECT_EQ(nullptr, k->widget[SIDE_LEFT]);
  EXPECT_EQ(0, b->childNum());
  EXPECT_EQ("65,40 30x20", Native(b));
  top->configure(false);
  EXPECT_EQ("65,40 30x20", Native(b));
}

TEST_F(FormGui, ASystemWithoutSolutionIsReportedAndLaidAtZero) {
  makeTop(200, 100);
  app.setMainWindow(top);
  JWindow *a = Box(top, 10, 5, 30, 20), *b = Box(top, 60, 35, 30, 20, RGB(255, 0, 0));
  top->attach(a, SIDE_LEFT, b);
  // Each box is to start right after the other's end, so a = b + 30 and b = a + 30, which no
  // numbers satisfy.
  top->attach(b, SIDE_LEFT, a);
  // Created before the pass, so that a message box opened by the report would be counted.
  BoxRecorder boxes;
  top->configure(false);
  Settle(50);
  // Both horizontal edges are 0, and inclusive edges make that a width of 1. The vertical system
  // is separate and keeps y and height.
  EXPECT_EQ("0,5 1x20", Native(a));
  EXPECT_EQ("0,35 1x20", Native(b));
  EXPECT_EQ(0u, boxes.count()) << "only the message area hears of it";
  std::string log = LogText();
  EXPECT_NE(std::string::npos, log.find("ERROR(01-1005) Could not configure Form widget.\r\n")) << log;
}

TEST_F(FormGui, AnUnattachedChildWithAnEdgeStaysWhereItIs) {
  makeTop(200, 100);
  JArgList list;
  list.add(WA_X, 20);
  list.add(WA_Y, 30);
  list.add(WA_WIDTH, 40);
  list.add(WA_HEIGHT, 20);
  list.add(WA_SHADOW_STYLE, static_cast<short>(5));
  JWindow *edged = MakeWindow(top, &list);
  // Its stored position is its client area's origin, inside the edge: the
  // form reads the outer rectangle, so the child does not creep on each pass.
  for (int i = 0; i < 3; ++i) {
    top->configure(false);
    Settle(20);
    EXPECT_EQ("20,30 40x20", Native(edged)) << "pass " << i;
    EXPECT_EQ(20, top->childRecords()[0].X) << "pass " << i;
  }
}
