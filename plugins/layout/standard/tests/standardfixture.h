// Ground of the standard layout's window tests: the four data sets, one main
// window for all tests of a program, and a standard layout built into it as
// the current screen.
#pragma once
#include "basislib/datamodel/tests/basistest.h"
#include <standard/standardlayout.h>
#include <basislib/lissajous.h>
#include <basislib/logon.h>
#include <basislib/stripchart.h>
#include <basislib/systemoptions.h>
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

  // The demo's tube R2 C5 in data set 1 as its analyst reviews it: the cal's
  // set-up loaded (spans, the views' channels), centred on its indication.
  void showDemoTube() {
    LogonOpt.load();
    Optn.loadOptions();
    ASSERT_TRUE(OpenDemoCal(*Dset[0]));
    ASSERT_TRUE(Dset[0]->readFile(DEMO_TUBE_FILE, DataSet::READ_LOAD_SETUP | DataSet::READ_NO_HISTORY));
    Dset[0]->scrollTo(DEMO_INDICATION, 1);
    Settle();
  }
  // Every Lissajous view and strip chart of the screen draws its trace.
  void expectTracesDrawn() {
    COLORREF trace = Dset[0]->colors[DSET_COLOR_DATA];
    for (int i = 0; i < layout->numLiss(); ++i)
      EXPECT_GT(CountWindowPixels(layout->getLiss(i)->getLissWindow()->getWindow(), trace), 50) << "view " << i;
    for (int i = 0; i < layout->numStrip(); ++i)
      EXPECT_GT(CountWindowPixels(layout->getStrip(i)->getDataWindow()->getWindow(), trace), 200) << "strip " << i;
  }
  static int const DEMO_TUBE_FILE = 3;     // R2 C5
  static int const DEMO_INDICATION = 3615; // 0.5 inch above 02H
};

inline JMainWin *StandardWindow::main = nullptr;
