// The screen dialog on a real window, over screens of two layout types made
// in the test: the function-key list with its invalid marks, a key change that
// is no modification, a type change that keeps the typed name, and Cancel
// after an import restoring the screens from the project's file.
#include <basislib/layoutdlg.h>
#include <basislib/layoutlist.h>
#include "layouttypes.h"
#include <gtest/gtest.h>
#include <tavik/jcombobox.h>
#include <tavik/jprompt.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// The tests fill the global Lay, store it in DEFAULT_SCREEN_FILE and queue TickSteps before
// calling EditLayouts, so that the steps drive the dialog while that call is running. What a step
// sees is carried out in captured locals, and most expectations follow once EditLayouts has
// returned. The dialog works on Lay itself, which is why a step can read a changed type or an
// imported screen there before OK or Cancel.
static TestApplication app("Layout Dialog Test");

namespace {

ValueType red("Red Screen", 11);
ValueType blue("Blue Screen", 22);

// The registry position serves as the row in the type combo, so no test has to assume the order of
// registration. An unregistered type gives -1.
int TypeIndex(LayoutType const *t) {
  for (int i = 0; i < LayoutType::NumType(); ++i)
    if (LayoutType::layout_type[i] == t) return i;
  return -1;
}

class LayoutDlgGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    // Lay is global and holds plain pointers, so each slot is deleted and nulled before it is
    // filled; deleting an empty slot does nothing.
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    Lay[0] = Make(red, "One", 1);
    Lay[1] = Make(red, "Two", 2);
    Lay[2] = Make(blue, "", 3); // invalid: no name
    Lay.setIndex(0);
    // Written before a dialog opens because the cancel test expects these screens back from the
    // file. If storing fails, the test body does not run.
    ASSERT_TRUE(Lay.store(JString(DEFAULT_SCREEN_FILE), true));
  }
  void TearDown() override {
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    Lay.setIndex(0);
  }
};

LayoutDlg *Shown() { return OpenDialog<LayoutDlg>(L"Screen Param"); }

} // namespace

TEST_F(LayoutDlgGui, KeysNamesAndTypes) {
  BoxRecorder boxes;
  bool afterKey = true;
  std::string third, nameAfterType;
  int valueAfterType = 0;
  TickSteps steps({[&] {
                     LayoutDlg *d = Shown();
                     if (!d) return false;
                     third = Narrow(d->getKeyCombo()->getListString(2));
                     d->getKeyCombo()->setCurSel(1, true); // F2, nothing else
                     afterKey = d->isModified();
                     SaveWindowBmp(d->getWindow(), L"layoutdlg");
                     return true;
                   },
                   [&] {
                     LayoutDlg *d = Shown();
                     d->getNamePrompt()->setText(JString(L"Renamed"));
                     // The type change puts another layout into the slot, so Lay[1] is read again
                     // afterwards. The typed name carries over, but the value is the new type's
                     // default: 22, not the 2 set in SetUp.
                     d->getTypeCombo()->setCurSel(TypeIndex(&blue), true);
                     nameAfterType = Narrow(Lay[1]->name);
                     valueAfterType = static_cast<ValueLayout *>(Lay[1])->value;
                     d->getNamePrompt()->setText(JString());
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EditLayouts(nullptr);
  EXPECT_EQ(third, "F3");
  EXPECT_FALSE(afterKey);
  EXPECT_EQ(Lay.getIndex(), 1);
  EXPECT_EQ(nameAfterType, "Renamed");
  EXPECT_EQ(valueAfterType, 22);
  EXPECT_EQ(Lay[1]->getType(), &blue);
  EXPECT_FALSE(Lay[1]->isValid()); // the name was cleared before OK
  // A second list reads the file, so the check covers what OK wrote and not what Lay still holds
  // in memory. The nameless screen is in the file with its new type.
  LayoutList stored;
  ASSERT_TRUE(stored.load(JString(DEFAULT_SCREEN_FILE), false));
  ASSERT_NE(stored[1], nullptr);
  EXPECT_EQ(stored[1]->getType(), &blue);
}

TEST_F(LayoutDlgGui, CancelAfterImportAsksAndNoRestoresTheProjectsScreens) {
  TempDir tmp;
  LayoutList other;
  other[0] = Make(blue, "Imported", 9);
  std::wstring file = tmp.file(L"other.scr");
  ASSERT_TRUE(other.store(JString(file.c_str()), false));
  BoxRecorder boxes;
  // The answer is set before the dialog runs, since the question comes up while EditLayouts is
  // still busy.
  boxes.answer(IDNO);
  TickSteps steps({[&] {
    LayoutDlg *d = Shown();
    if (!d) return false;
    d->importFrom(JString(file.c_str()));
    EXPECT_EQ(Narrow(Lay[0]->name), "Imported");
    PostClick(d->getCancelButton());
    return true;
  }});
  EditLayouts(nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
  ASSERT_NE(Lay[0], nullptr);
  EXPECT_EQ(Narrow(Lay[0]->name), "One");
  EXPECT_EQ(Lay[0]->getType(), &red);
}

TEST(FunctionKeyText, EightPlainThenEightWithAlt) {
  EXPECT_EQ(Narrow(FunctionKeyText(0)), "F1");
  // The index counts from 0 while keys count from 1: 7 gives F8, and from 8 on the count starts
  // again with Alt, so 15 gives 15 - 8 + 1, Alt+F8.
  EXPECT_EQ(Narrow(FunctionKeyText(7)), "F8");
  EXPECT_EQ(Narrow(FunctionKeyText(8)), "Alt+F1");
  EXPECT_EQ(Narrow(FunctionKeyText(15)), "Alt+F8");
}
