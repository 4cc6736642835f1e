// The options dialog: it shows the options, OK stores them, Cancel asks only
// after a change and keeps them on No.
#include <gtest/gtest.h>
#include <testsupport/windowtest.h>

// Each test calls the dialog's handlers directly instead of clicking. It sets the global AutoOpt,
// opens the dialog over the fixture's panel, changes a control, then calls okHandler or
// cancelHandler and looks at AutoOpt, the stored file or the recorded message boxes. Values for
// AutoOpt have to be assigned before open(), because the controls are expected to show them.
static TestApplication app("Auto Options Test");

#include "panelfixture.h"
#include <autojudge/autooptiondlg.h>
#include <tavik/jfile.h>

namespace {

class AutoOptionDlgGui : public AutoPanelGui {
protected:
  AutoOptionDlg *dlg = nullptr;
  void open() {
    dlg = new AutoOptionDlg(panel);
    // The fixture deletes the dialog itself, so closing it through OK or Cancel must not free it
    // first.
    dlg->setDeleteOnUnmap(false);
    dlg->show(true);
    Settle();
  }
  void TearDown() override {
    delete dlg;
    AutoPanelGui::TearDown();
  }
};

} // namespace

TEST_F(AutoOptionDlgGui, ShowsTheOptionsAndStoresThemOnOk) {
  AutoOpt.on_message = true;
  AutoOpt.max_calls = 25;
  open();
  EXPECT_EQ("Auto Analysis Options", CaptionOf(dlg));
  EXPECT_TRUE(dlg->getCheck(AutoOptionDlg::ON_MESSAGE)->isSet());
  EXPECT_FALSE(dlg->getCheck(AutoOptionDlg::ENTER_NDD)->isSet());
  EXPECT_TRUE(dlg->getCheck(AutoOptionDlg::ON_CONFIG_CHANGE)->isSet());
  EXPECT_EQ(25, dlg->getMaxCalls()->getValue());
  SaveWindowBmp(dlg->getWindow(), L"autojudge_options");
  dlg->getCheck(AutoOptionDlg::ENTER_NDD)->setState(true, true, false);
  dlg->getMaxCalls()->setValue(7);
  dlg->okHandler();
  EXPECT_TRUE(AutoOpt.enter_ndd);
  EXPECT_EQ(7, AutoOpt.max_calls);
  AutoOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_TRUE(stored.enter_ndd);
  EXPECT_EQ(7, stored.max_calls);
}

TEST_F(AutoOptionDlgGui, CancelAsksOnlyAfterAChange) {
  open();
  dlg->cancelHandler();
  EXPECT_EQ(0u, boxes.count()) << "nothing changed";
  delete dlg;
  open();
  dlg->getCheck(AutoOptionDlg::ON_ERROR)->setState(true, true, false);
  // The answer is laid ready beforehand, since the box comes up inside cancelHandler.
  boxes.answer(IDNO);
  dlg->cancelHandler();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_FALSE(AutoOpt.on_error);
}
