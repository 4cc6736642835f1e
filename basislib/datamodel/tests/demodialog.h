// Ground of the data-file dialogs' window tests: a main window with a status
// line that owns the dialogs, data set 1 on file 3 of the demo project's cal,
// the boxes answered and recorded, and a pressed toggle to bind a dialog to.
// Each test program defines TheApp().
#pragma once
#include "../../reports/tests/reviewgui.h"
#include "basistest.h"
#include <gtest/gtest.h>
#include <tavik/jbutton.h>

TestApplication &TheApp();

class DemoDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    owner = StatusWindow::open(TheApp(), L"Owner");
    LoadTreeTypes();
    DataSet::init();
    ds = Dset[0];
    ASSERT_TRUE(OpenDemoCal(*ds));
    ASSERT_TRUE(ds->readFile(3, DataSet::READ_NO_HISTORY));
  }
  void TearDown() override {
    DataSet::freeAll();
    StatusWindow::close(TheApp(), owner);
  }
  JToggleButton *toggle(wchar_t const *text) {
    JToggleButton *b = MakeToggleButton(owner->mainForm(), &empty_arg_list, text);
    b->setState(true, false, false);
    return b;
  }

  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
  DataSet *ds = nullptr;
};
