// Ground for table window tests: a top-level window holding one table, its
// owner, and real mouse and key input aimed at cells, titles and the "*" button.
#pragma once
#include "tableowner.h"
#include <gtest/gtest.h>
#include <tavik/jscrollbar.h>
#include <tavik/jtablewin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>

class TableGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    MouseEvent::button_held = false;
    MouseTo(2, 2);
    Settle(50);
  }
  void TearDown() override {
    KeyUp(VK_SHIFT);
    delete top;
    top = nullptr;
    table = nullptr;
    PumpPending();
    Settle(400); // no double click across tests
  }

  // A table in a fresh top-level window; addCols adds the columns before the layout.
  JTableWin *make(TableOwner &owner, JArgList &args, std::function<void(JTableWin *)> const &addCols) {
    JArgList topArgs;
    topArgs.add(WA_X, 40);
    topArgs.add(WA_Y, 40);
    topArgs.add(WA_CLIENT_WIDTH, 700);
    topArgs.add(WA_CLIENT_HEIGHT, 500);
    topArgs.add(WA_BACKGROUND, 0xE0E0E0ul);
    top = MakeWindow(nullptr, &topArgs);
    args.add(WA_X, 10);
    args.add(WA_Y, 10);
    table = MakeTableWin(top, &args);
    addCols(table);
    owner.attach(table);
    table->setNumRow(static_cast<int>(owner.rows.size()));
    table->configure(false);
    top->show(true);
    SetForegroundWindow(top->getWindow());
    Settle(300);
    return table;
  }

  JPOINT onScreen(JWindow *w, int x, int y) {
    JPOINT p(x, y);
    w->clientToScreen(&p);
    return p;
  }
  // The middle of a cell on the screen.
  JPOINT cellPoint(int r, int c, int dx = 0) {
    DCRect rc = table->getCellRect(r, c);
    return onScreen(table->cellWin(), rc.x - table->getScrollOffset() + rc.width / 2 + dx, rc.y + rc.height / 2);
  }
  void pointAt(JPOINT p) {
    MouseTo(p.x, p.y);
    Settle(60);
  }
  void clickAt(JPOINT p, int button = 0) {
    pointAt(p);
    MouseClick(button);
    Settle(150);
  }
  void clickCell(int r, int c, int button = 0) { clickAt(cellPoint(r, c), button); }
  void key(WORD vk, bool shift = false) {
    if (shift) KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (shift) KeyUp(VK_SHIFT);
    Settle(150);
  }
  // A pixel of the cell window, in its client coordinates.
  COLORREF cellPixel(int x, int y) { return WindowPixel(table->cellWin()->getWindow(), x, y); }

  JWindow *top = nullptr;
  JTableWin *table = nullptr;
};
