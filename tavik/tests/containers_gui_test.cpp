// Frames, grids, row/column tables, row packs and scrolled windows on real
// windows under the X server, and a form that brings them together with
// labels and buttons, saved as a picture and checked by sampled pixels.
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jform.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jrowpack.h>
#include <tavik/jscrolledwin.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

// Each container test builds its children on a fresh form, asks the container for a layout, lets
// the messages settle and then compares native rectangles with sums done by hand. Apart from the
// last test, the children are plain boxes of chosen sizes, so each expected position can be worked
// out from the numbers in the test. Layout calls must come after the children are made, and Settle
// before positions and pixels are read. The fixture owns the form, while the application object is
// shared by the tests.
static TestApplication app("Container Test");

namespace {
COLORREF const WHITE = RGB(255, 255, 255), BLUE = RGB(0, 0, 255), RED = RGB(255, 0, 0);

// The list comes by value, so the size and colour added here never reach the caller's list. A
// caller can pass extra settings, such as a given grid cell, in its own list.
JWindow *Box(JWindow *parent, int w, int h, COLORREF colour = BLUE, JArgList list = JArgList()) {
  list.add(WA_WIDTH, w);
  list.add(WA_HEIGHT, h);
  list.add(WA_BACKGROUND, static_cast<unsigned long>(colour));
  return MakeWindow(parent, &list);
}

// GetWindowRect gives screen coordinates; mapping the rectangle as two points turns them into
// client coordinates of the parent, the ones a layout works in. The result reads like "32,0
// 30x19", with the outer size.
std::string Native(JWindow *w) {
  RECT r;
  GetWindowRect(w->getWindow(), &r);
  MapWindowPoints(nullptr, GetParent(w->getWindow()), reinterpret_cast<POINT *>(&r), 2);
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

std::string Cell(JWindow *w) { return "(" + std::to_string(w->getUser1()) + "," + std::to_string(w->getUser2()) + ")"; }

SIZE ClientOf(JWindow *w) {
  RECT r;
  GetClientRect(w->getWindow(), &r);
  return SIZE{r.right, r.bottom};
}

// Measures on the screen's device context, so no window is needed. The old font goes back before
// the context is released.
int TextHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, DEFAULT_VAR_FONT);
  SIZE s;
  GetTextExtentPoint32W(dc, L"A", 1, &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s.cy;
}

class ContainerGui : public ::testing::Test {
protected:
  // The client size is given, not the outer one: the last test counts on exactly 480 by 360 when
  // it checks the button held to the right and bottom edges.
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, 480);
    list.add(WA_CLIENT_HEIGHT, 360);
    list.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
    top = MakeForm(nullptr, &list);
    top->show(true);
    Settle();
  }
  // The ASSERT in the scroll test can return before the SB_ENDSCROLL that follows it, so a capture
  // may still be held here. Pumping after the delete keeps messages left over from the form out of
  // the next test.
  void TearDown() override {
    ReleaseCapture();
    delete top;
    PumpPending();
  }
  JArgList at(int x, int y) {
    JArgList list;
    list.add(WA_X, x);
    list.add(WA_Y, y);
    list.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
    return list;
  }
  JForm *top = nullptr;
};
} // namespace

TEST_F(ContainerGui, AGridPlacesItsChildrenInEqualCells) {
  JArgList list = at(10, 10);
  list.add(WA_NUM_GRID_COL, 3);
  list.add(WA_MARGIN_WIDTH, 2);
  list.add(WA_OUTER_MARGINS, 0);
  JGrid *grid = MakeGrid(top, &list);
  int const widths[] = {30, 10, 20, 25, 5};
  // The heights come out as 14, 18, 16, 15 and 19. The widest child is the first and the highest
  // the last, so the cell of 30 x 19 has to be gathered from two children.
  for (int w : widths) Box(grid, w, 20 - w / 5); // 19 high at most
  std::string cells;
  for (int i = 0; i < 5; ++i) cells += Cell(grid->child(i));
  EXPECT_EQ("(0,0)(0,1)(0,2)(1,0)(1,1)", cells);
  EXPECT_EQ(2, grid->getNumRow());
  grid->configure(false);
  Settle(50);
  // With the outer margins off, the margin of 2 stands only between columns: three cells and two
  // gaps give 94. The rows touch, as no margin height was given.
  EXPECT_EQ(3 * 30 + 2 * 2, grid->width());
  EXPECT_EQ(2 * 19, grid->height());
  EXPECT_EQ("32,0 30x19", Native(grid->child(1)));
  EXPECT_EQ("32,19 30x19", Native(grid->child(4)));

  // Now the cells follow from the grid's size: (100 - 2 * 2) / 3 = 32 wide and 40 / 2 = 20 high,
  // so the columns start at 0, 34 and 68.
  grid->resizeClient(100, 40, true);
  Settle(50);
  EXPECT_EQ("0,0 32x20", Native(grid->child(0)));
  EXPECT_EQ("34,0 32x20", Native(grid->child(1)));
  EXPECT_EQ("34,20 32x20", Native(grid->child(4)));
  EXPECT_EQ("68,0 32x20", Native(grid->child(2)));

  // Asked for its natural size while already of that size (the cells of 32 x 20
  // are now the largest children), it still lays out.
  grid->child(0)->move(50, 50);
  grid->configure(true);
  Settle(50);
  EXPECT_EQ(100, grid->width());
  EXPECT_EQ("0,0 32x20", Native(grid->child(0)));

  // A given cell raises the rows; renumbering skips children that are not managed.
  JArgList given;
  given.add(WA_ROW, 3);
  given.add(WA_COL, 0);
  JWindow *late = Box(grid, 10, 10, RED, given);
  EXPECT_EQ("(3,0)", Cell(late));
  EXPECT_EQ(4, grid->getNumRow());
  grid->child(1)->setManaged(false);
  // The unmanaged child keeps its old cell (0,1), which the next managed child now gets too, so
  // that pair appears twice. The late box loses its given row 3 and follows on at (1,1).
  grid->renumberGrid();
  cells.clear();
  for (int i = 0; i < grid->numChild(); ++i) cells += Cell(grid->child(i));
  EXPECT_EQ("(0,0)(0,1)(0,1)(0,2)(1,0)(1,1)", cells);
  EXPECT_EQ(2, grid->getNumRow()) << "the columns were given: the rows are counted anew";
}

TEST_F(ContainerGui, ARowColTableSizesRowsAndColumnsByTheirLargestChild) {
  JArgList list = at(10, 10);
  list.add(WA_NUM_GRID_COL, 2);
  list.add(WA_MARGIN_WIDTH, 2);
  list.add(WA_MARGIN_HEIGHT, 3);
  JRowCol *table = MakeRowCol(top, &list);
  Box(table, 30, 10);
  Box(table, 20, 15);
  Box(table, 40, 12);
  Box(table, 10, 8);
  // The columns become 40 and 20 wide and the rows 15 and 12 high. Here the margins also stand
  // outside the cells, so the last box starts at 2 + 40 + 2 = 44 and 3 + 15 + 3 = 21.
  table->reconfigureContainer();
  Settle(50);
  EXPECT_EQ(2 + 40 + 2 + 20 + 2, table->width());
  EXPECT_EQ(3 + 15 + 3 + 12 + 3, table->height());
  EXPECT_EQ("2,3 40x15", Native(table->child(0)));
  EXPECT_EQ("44,21 20x12", Native(table->child(3)));
  // Child 2 is at row 1, column 0 and child 1 at row 0, column 1, so the two checks would also
  // catch a column hidden in place of a row.
  table->showRow(1, false);
  EXPECT_FALSE(table->child(2)->isWindowVisible());
  EXPECT_TRUE(table->child(1)->isWindowVisible());

  JArgList one = at(200, 10);
  one.add(WA_NUM_GRID_COL, 1);
  one.add(WA_MARGIN_WIDTH, 3);
  one.add(WA_CLIENT_WIDTH, 150);
  one.add(WA_CLIENT_HEIGHT, 10);
  JRowCol *column = MakeRowCol(top, &one);
  Box(column, 30, 10);
  Box(column, 50, 12);
  // A single column fills the client width less a margin on each side, 150 - 2 * 3 = 144, though
  // the widest box has 50. The heights are kept, even though 22 exceeds the client height of 10.
  column->configure(false);
  Settle(50);
  EXPECT_EQ("3,0 144x10", Native(column->child(0)));
  EXPECT_EQ("3,10 144x12", Native(column->child(1)));
  EXPECT_EQ(150, column->width());
}

TEST_F(ContainerGui, ARowPackPacksInLines) {
  JRowPack *pack = MakeRowPack(top, &empty_arg_list);
  Box(pack, 10, 5);
  Box(pack, 20, 7);
  pack->newLine();
  Box(pack, 30, 4);
  // The list is empty, so the gaps of 2 are the pack's own. The first line needs 2 + 10 + 2 + 20 +
  // 2 = 36, and its highest box puts the second line at 2 + 7 + 2 = 11.
  pack->configure(false);
  Settle(50);
  EXPECT_EQ("2,2 10x5", Native(pack->child(0)));
  EXPECT_EQ("14,2 20x7", Native(pack->child(1)));
  EXPECT_EQ("2,11 30x4", Native(pack->child(2)));
  EXPECT_EQ(36, ClientOf(pack).cx);
  EXPECT_EQ(17, ClientOf(pack).cy);

  JArgList right = at(100, 100);
  right.add(WA_ALIGN_RIGHT, true);
  JRowPack *aligned = MakeRowPack(top, &right);
  Box(aligned, 10, 5);
  Box(aligned, 20, 8);
  aligned->newLine();
  Box(aligned, 30, 6);
  Box(aligned, 15, 4);
  // The first line needs 36 and the second 51, so the first moves right by 15, which takes its
  // second box from 14 to 29.
  aligned->configure(false);
  Settle(50);
  EXPECT_EQ("29,2 20x8", Native(aligned->child(1)));
  EXPECT_EQ("34,12 15x4", Native(aligned->child(3))) << "the last line stays as packed";
  EXPECT_EQ(51, ClientOf(aligned).cx);
}

TEST_F(ContainerGui, AFrameSurroundsItsChildUnderItsTitle) {
  JArgList list = at(10, 10);
  JFrame *frame = MakeFrame(top, &list, "Probe %d", 2);
  EXPECT_EQ(JString(L"Probe 2"), frame->getTitle());
  JWindow *content = Box(frame, 100, 50);
  // The frame leaves 4 pixels on each side of the child and adds the title's height on top, so the
  // width is 100 + 2 * 4 = 108.
  frame->configure(false);
  Settle(50);
  int th = TextHeight();
  EXPECT_EQ(th, frame->getTitleHeight());
  EXPECT_EQ(108, ClientOf(frame).cx);
  EXPECT_EQ(58 + th, ClientOf(frame).cy);
  EXPECT_EQ("4," + std::to_string(th + 4) + " 100x50", Native(content));
  SaveWindowBmp(top->getWindow(), L"frame", false);
  HWND h = frame->getWindow();
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(shadow, WindowPixel(h, 1, 40)) << "the etched edge's outer left ring";
  EXPECT_EQ(shadow, WindowPixel(h, 10, 1 + th / 2)) << "its top, left of the title";
  int titleInk = 0;
  // Ink is what has neither the background's nor the edge's colour. How many pixels that gives
  // depends on the font, so one is enough.
  for (int x = 20; x < 70; ++x)
    for (int y = 2; y < 2 + th; ++y)
      if (WindowPixel(h, x, y) != WHITE && WindowPixel(h, x, y) != shadow) ++titleInk;
  EXPECT_GT(titleInk, 0);

  frame->resizeClient(200, 120, true);
  Settle(50);
  EXPECT_EQ("4," + std::to_string(th + 4) + " 192x" + std::to_string(120 - th - 8), Native(content));
  frame->setText(L"");
  frame->configure(false);
  Settle(50);
  EXPECT_EQ(0, frame->getTitleHeight());
  // Column 24 lies in the stretch searched for title ink above, so an edge found there shows that
  // no room is left for a title.
  EXPECT_EQ(shadow, WindowPixel(h, 24, 1)) << "without a title the top edge is whole";
}

TEST_F(ContainerGui, AScrolledWindowScrollsItsContent) {
  JArgList list = at(10, 10);
  list.add(WA_CLIENT_WIDTH, 200);
  list.add(WA_CLIENT_HEIGHT, 200);
  int argsBefore = empty_arg_list.numArg();
  JScrolledWindow *plain = MakeScrolledWindow(top, &empty_arg_list);
  EXPECT_EQ(argsBefore, empty_arg_list.numArg()) << "the shared empty list stays empty";
  EXPECT_TRUE(GetWindowLongPtrW(plain->getWindow(), GWL_STYLE) & WS_VSCROLL);
  delete plain;

  JScrolledWindow *w = MakeScrolledWindow(top, &list);
  JWindow *tall = Box(w, 50, 400);
  w->attachForm(tall, SIDE_TOP);
  w->configure(false);
  Settle(50);
  EXPECT_EQ(399, w->getContentHeight());
  EXPECT_EQ(49, w->getContentWidth());
  // The bar counts in hundredths of the content: the range is 0 to 99 and the page 200 * 100 / 399
  // = 50. Windows lets a position reach nMax - nPage + 1, here also 50.
  SCROLLINFO info = {sizeof info, SIF_ALL};
  GetScrollInfo(w->getWindow(), SB_VERT, &info);
  EXPECT_EQ(0, info.nMin);
  EXPECT_EQ(99, info.nMax);
  EXPECT_EQ(50u, info.nPage);
  EXPECT_EQ(50, w->getVertPageSize());
  EXPECT_EQ(50, w->getMaxVertPos());

  // A page moves the position by 50, and 50 percent of 399 shifts the content up by 199, the
  // fraction dropped. The mouse capture is then held until SB_ENDSCROLL.
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_PAGEDOWN, 0);
  Settle(50);
  EXPECT_EQ(50, w->getCurVertVal());
  EXPECT_EQ(-199, tall->Y());
  EXPECT_EQ(w->getWindow(), GetCapture());
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_PAGEDOWN, 0);
  Settle(50);
  EXPECT_EQ(50, w->getCurVertVal()) << "beyond the largest position: refused";
  EXPECT_EQ(-199, tall->Y());
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_ENDSCROLL, 0);
  EXPECT_EQ(nullptr, GetCapture());

  {
    BoxRecorder boxes;
    // The scroll codes of Windows end at 8, SB_ENDSCROLL, so 9 is one the handler cannot know. The
    // position must survive it.
    SendMessageW(w->getWindow(), WM_VSCROLL, 9, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Unknown scroll code=9.", boxes.lastText());
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1017)"));
    EXPECT_EQ(50, w->getCurVertVal());
    SendMessageW(w->getWindow(), WM_VSCROLL, SB_ENDSCROLL, 0);
  }
  // A scroll bar control among the children reports to us too; it scrolls nothing.
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(tall->getWindow()));
  EXPECT_EQ(50, w->getCurVertVal());
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_TOP, 0);
  Settle(50);
  EXPECT_EQ(0, tall->Y());
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_ENDSCROLL, 0);

  // Laid out again after scrolling, the content and the bar are back at the top.
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageW(w->getWindow(), WM_VSCROLL, SB_ENDSCROLL, 0);
  EXPECT_EQ(1, w->getCurVertVal());
  w->configure(false);
  Settle(50);
  EXPECT_EQ(0, w->getCurVertVal());
  EXPECT_EQ(0, tall->Y());
}

TEST_F(ContainerGui, AScrolledWindowThatMayNotScrollAcrossTakesTheContentsWidth) {
  JArgList list = at(10, 10);
  list.add(WA_CLIENT_WIDTH, 200);
  list.add(WA_CLIENT_HEIGHT, 200);
  list.add(WA_ALLOW_HORZ, false);
  JScrolledWindow *w = MakeScrolledWindow(top, &list);
  Box(w, 120, 400);
  // The given client width of 200 gives way to the content's 119, while the given height stays.
  // The vertical bar lies outside the client area, so its width is added to the outer width.
  w->configure(false);
  Settle(50);
  EXPECT_EQ(119, w->getContentWidth());
  EXPECT_EQ(119, ClientOf(w).cx) << "the content's width; the vertical bar beside it";
  EXPECT_EQ(119 + GetSystemMetrics(SM_CXVSCROLL), w->Width());
  EXPECT_EQ(200, ClientOf(w).cy) << "no horizontal bar";
}

TEST_F(ContainerGui, AFormOfLabelsButtonsAndContainers) {
  // A title frame over a grid of labels and buttons, a row pack of toggles
  // beside it, and a push button at the bottom right.
  JArgList framed = at(0, 0);
  framed.add(WA_TEXT, L"Channel");
  JFrame *frame = MakeFrame(top, &framed);
  JArgList gridList;
  gridList.add(WA_NUM_GRID_COL, 2);
  gridList.add(WA_MARGIN_WIDTH, 4);
  gridList.add(WA_MARGIN_HEIGHT, 4);
  JGrid *grid = MakeGrid(frame, &gridList);
  JArgList caption;
  caption.add(WA_SHADOW_STYLE, static_cast<short>(0));
  caption.add(WA_ALIGN_X, 1);
  MakeLabel(grid, &caption, L"Frequency", 10);
  JArgList value;
  value.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
  JLabel *frequency = MakeLabel(grid, &value, L"400 kHz", 8);
  MakeLabel(grid, &caption, L"Span", 10);
  JPushButton *span = MakePushButton(grid, &empty_arg_list, L"Set span");
  // Layout runs from the inside out: the grid takes its size from its labels before the frame
  // measures the grid, and the form comes last.
  grid->configure(true);
  frame->configure(false);

  JArgList packList;
  packList.add(WA_MARGIN_WIDTH, 6);
  JRowPack *pack = MakeRowPack(top, &packList);
  JArgList onColour;
  onColour.add(WA_SET_COLOR, static_cast<unsigned long>(RGB(0, 255, 0)));
  JToggleButton *mix = MakeToggleButton(pack, &onColour, L"Mix");
  JArgList check;
  check.add(WA_CHECK_BOX, 2);
  check.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
  JToggleButton *filter = MakeToggleButton(pack, &check, L"Filter");
  pack->configure(false);

  JArgList okList;
  okList.add(WA_FIELD_WIDTH, 8);
  JLabel *ok = MakePushButton(top, &okList, L"OK");

  // This one offset gives the gaps checked below: the frame's from the left and top, the pack's
  // from the frame's right edge, and the button's from the right and bottom.
  top->setDefaultOffset(10);
  for (int i = 0; i < top->numChild(); ++i) top->initConstraint(top->child(i));
  top->attachForm(frame, SIDE_LEFT, SIDE_TOP);
  top->attach(pack, SIDE_LEFT, frame);
  top->attachForm(pack, SIDE_TOP);
  top->attachForm(ok, SIDE_RIGHT, SIDE_BOTTOM);
  top->configure(false);
  mix->setState(1);
  filter->setState(1);
  Settle(150);
  SaveWindowBmp(top->getWindow(), L"form_showcase", false);

  RECT f = frame->getWindowRect(), p = pack->getWindowRect(), o = ok->getWindowRect();
  MapWindowPoints(nullptr, top->getWindow(), reinterpret_cast<POINT *>(&f), 2);
  MapWindowPoints(nullptr, top->getWindow(), reinterpret_cast<POINT *>(&p), 2);
  MapWindowPoints(nullptr, top->getWindow(), reinterpret_cast<POINT *>(&o), 2);
  EXPECT_EQ(10, f.left);
  EXPECT_EQ(10, f.top);
  EXPECT_EQ(f.right + 10, p.left);
  EXPECT_EQ(10, p.top);
  EXPECT_EQ(480 - 10, o.right);
  EXPECT_EQ(360 - 10, o.bottom);
  // The label's field is 8 characters wide, so the 7 of "400 kHz" are printed with one blank after
  // them; "OK" gets six.
  EXPECT_EQ(JString(L"400 kHz "), frequency->getPrintText(-1));
  EXPECT_EQ(JString(L"Set span"), span->getText());
  EXPECT_EQ(JString(L"Mix: ON"), mix->getPrintText(-1));
  EXPECT_EQ(JString(L"Filter: ON"), filter->getPrintText(-1));
  EXPECT_EQ(JString(L"OK      "), ok->getPrintText(-1));
  EXPECT_EQ(RGB(0, 255, 0), WindowPixel(mix->getWindow(), 1, 1));
  DCRect box = filter->boxRect();
  // This check box was given no set colour, yet its centre shows the same green as the toggle that
  // was.
  EXPECT_EQ(RGB(0, 255, 0), WindowPixel(filter->getWindow(), box.x + box.width / 2, box.y + box.height / 2));
  EXPECT_EQ(WHITE, WindowPixel(frequency->getWindow(), 0, 0));
  EXPECT_EQ(WHITE, WindowPixel(top->getWindow(), 470, 5)) << "the form's own background";
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), WindowPixel(frame->getWindow(), 1, 40));
}
