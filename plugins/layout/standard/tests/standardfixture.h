// Ground of the standard layout's window tests: the four data sets, one main
// window for all tests of a program, and a standard layout built into it as
// the current screen.
#pragma once
#include "basislib/datamodel/tests/basistest.h"
#include <standard/standardlayout.h>
#include <gtest/gtest.h>
#include <tavik/jarglist.h>
#include <tavik/jform.h>
#include <tavik/jmainwin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <memory>
#include <string>

class StandardMain : public JMainWin {
public:
  StandardMain() : JMainWin(L"Standard Layout") {}
};

class StandardWindow : public ::testing::Test {
protected:
  WithDataSets dataSets;
  static JMainWin *main;
  StandardLayout *layout = nullptr; // owned by Lay as the current screen

  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, 1000, 640, true);
    main = new StandardMain;
    main->init(nullptr, &list);
    main->show(true);
  }
  static void TearDownTestSuite() {
    Lay.setCurrentLayout(nullptr);
    delete main;
    main = nullptr;
  }
  void TearDown() override {
    Lay.setCurrentLayout(nullptr); // the layout and its windows
    layout = nullptr;
    PumpPending();
  }

  // A new named layout, made the current screen; its windows are built by show().
  StandardLayout *makeLayout(wchar_t const *name = L"Test Screen") {
    layout = static_cast<StandardLayout *>(standard_layout_type.makeLayout());
    layout->name = name;
    Lay.setCurrentLayout(layout);
    return layout;
  }
  void show() {
    JArgList args;
    args.add(WA_BORDERWIDTH, 1);
    layout->createWindows(main->mainForm(), &args);
    ASSERT_NE(nullptr, layout->form);
    main->mainForm()->attachForm(layout->form, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    main->configureAll(false);
    layout->show(true);
    Settle();
  }
};

inline JMainWin *StandardWindow::main = nullptr;
