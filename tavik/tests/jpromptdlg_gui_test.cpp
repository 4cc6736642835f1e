// The one-line questions on real dialogs: what OK and Cancel return, typing
// into the field, the masked password field, and the large hexadecimal field.
#include <gtest/gtest.h>
#include <tavik/jprompt.h>
#include <tavik/jpromptdlg.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>

// Built during static initialisation, before main runs a test, so the dialogs below find an
// application in place.
static TestApplication app("Question Test");

namespace {
// Characters as the keyboard gives them to the field.
void TypeInto(JPromptBase *prompt, wchar_t const *text) {
  prompt->setFocus();
  // SendMessageW returns only after the field has handled the character, so the whole text has
  // been delivered when this function ends. No key-down messages are sent; WM_CHAR alone carries
  // the text.
  for (wchar_t const *p = text; *p; ++p) SendMessageW(prompt->getEditWindow(), WM_CHAR, *p, 1);
}

LOGFONTW FontOf(HFONT font) {
  // Zeroed first, so that a failed GetObjectW leaves values that fail the comparisons instead of
  // leftover memory.
  LOGFONTW lf = {};
  GetObjectW(font, sizeof lf, &lf);
  return lf;
}

class QuestionGui : public ::testing::Test {
protected:
  BoxRecorder boxes;
  void SetUp() override { RegisterToolkitClasses(); }
};
} // namespace

TEST_F(QuestionGui, CancelGivesAnEmptyTextEvenWithAValue) {
  JString shown;
  // PopGetString returns only once the question is answered, so the steps must be set up before
  // the call and act while it runs. A step gives false while the dialog is not found yet and true
  // when its work is done.
  TickSteps steps({[&] {
                     JPromptDlg *d = OpenDialog<JPromptDlg>(L"Find Tube");
                     if (!d) return false;
                     shown = d->getPrompt()->getText();
                     return true;
                   },
                   [&] {
                     // The dialog is looked up again without a check, since the step before has
                     // already found it.
                     PostClick(OpenDialog<JPromptDlg>(L"Find Tube")->getCancelButton());
                     return true;
                   }});
  JString answer = PopGetString(nullptr, "Find Tube", "Tube", 12, "R12C34");
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(JString(L"R12C34"), shown) << "the field starts with the value";
  EXPECT_EQ(JString(), answer);
}

TEST_F(QuestionGui, OkWithoutTypingGivesTheValue) {
  TickSteps steps({[&] {
    JPromptDlg *d = OpenDialog<JPromptDlg>(L"Find Tube");
    if (!d) return false;
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ(JString(L"R12C34"), PopGetString(nullptr, "Find Tube", "Tube", 12, "R12C34"));
}

TEST_F(QuestionGui, TypedTextComesBackAfterOk) {
  // Filled in inside the step, while the dialog is open, and compared after PopGetString has
  // returned.
  int fieldWidth = 0;
  TickSteps steps({[&] {
                     JPromptDlg *d = OpenDialog<JPromptDlg>(L"Operator");
                     if (!d) return false;
                     fieldWidth = d->getPrompt()->getFieldWidth();
                     TypeInto(d->getPrompt(), L"J. Marsh");
                     return true;
                   },
                   [&] {
                     JPromptDlg *d = OpenDialog<JPromptDlg>(L"Operator");
                     SaveWindowBmp(d->getWindow(), L"question_text");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_EQ(JString(L"J. Marsh"), PopGetString(nullptr, "Operator", "Name", 20, ""));
  EXPECT_EQ(20, fieldWidth);
}

TEST_F(QuestionGui, PasswordsAreMaskedInATwentyFiveCharacterField) {
  int fieldWidth = 0;
  bool masked = false;
  JString label;
  TickSteps steps({[&] {
                     JPromptDlg *d = OpenDialog<JPromptDlg>(L"Enter Password");
                     if (!d) return false;
                     fieldWidth = d->getPrompt()->getFieldWidth();
                     label = d->getPrompt()->getPrompt();
                     HWND field = d->getPrompt()->getEditWindow();
                     // Both signs of masking are needed: the ES_PASSWORD style and a mask
                     // character other than 0. If the step did not run, masked stays false and the
                     // test fails.
                     masked = (GetWindowLongPtrW(field, GWL_STYLE) & ES_PASSWORD) &&
                              SendMessageW(field, EM_GETPASSWORDCHAR, 0, 0) != 0;
                     TypeInto(d->getPrompt(), L"s3cret");
                     return true;
                   },
                   [&] {
                     JPromptDlg *d = OpenDialog<JPromptDlg>(L"Enter Password");
                     SaveWindowBmp(d->getWindow(), L"question_password");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_EQ(JString(L"s3cret"), GetPassword(nullptr));
  EXPECT_TRUE(masked);
  EXPECT_EQ(25, fieldWidth);
  EXPECT_EQ(JString(L"Password"), label);
}

TEST_F(QuestionGui, NumbersAreHexadecimalInLargeCapitals) {
  // The fonts are read as LOGFONTW descriptions while the dialog is open, so the checks below do
  // not depend on handles that may be gone with it.
  LOGFONTW labelFont = {}, textFont = {};
  TickSteps steps({[&] {
                     JNumericDlg *d = OpenDialog<JNumericDlg>(L"Channel Mask");
                     if (!d) return false;
                     labelFont = FontOf(d->getLabelFont());
                     textFont = FontOf(d->getTextFont());
                     // z and q are no hexadecimal digits and are refused, and a comes out as a
                     // capital, so 1azq leaves 1A.
                     TypeInto(d->getPrompt(), L"1azq");
                     return true;
                   },
                   [&] {
                     JNumericDlg *d = OpenDialog<JNumericDlg>(L"Channel Mask");
                     SaveWindowBmp(d->getWindow(), L"question_number");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  JString answer = PopGetNumber(nullptr, "Channel Mask", "Mask", 8, "", 7);
  EXPECT_EQ(JString(L"1A"), answer) << "hexadecimal digits only, in capitals";
  for (LOGFONTW const *f : {&labelFont, &textFont}) {
    // A positive lfHeight asks for a cell height of 30; a negative one would mean the character
    // height.
    EXPECT_EQ(30, f->lfHeight);
    EXPECT_EQ(FW_BOLD, f->lfWeight);
    EXPECT_EQ(ANSI_CHARSET, f->lfCharSet);
  }
  EXPECT_EQ(std::wstring(L"Arial"), labelFont.lfFaceName);
  EXPECT_EQ(std::wstring(L"Courier New"), textFont.lfFaceName);

  // The first set of steps has done its work, so this second dialog with the same title is left to
  // cancel. The call passes FF, which shows that Cancel drops the value here too.
  TickSteps cancel({[&] {
    JNumericDlg *d = OpenDialog<JNumericDlg>(L"Channel Mask");
    if (!d) return false;
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_EQ(JString(), PopGetNumber(nullptr, "Channel Mask", "Mask", 8, "FF"));
}
