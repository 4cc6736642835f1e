/*
 * Asks the user one question in a modal dialog and returns the answer as a string. PopGetString
 * and PopGetNumber copy the starting value into a local string, and the dialog keeps a pointer to
 * it. The dialog shows that string in its prompt, then overwrites it: with the prompt's text on
 * OK, with an empty string on cancel. A caller therefore cannot tell a cancelled question from an
 * empty answer.
 */
#include <tavik/jpromptdlg.h>
#include <tavik/jprompt.h>

namespace {
// Bold, 30 pixels high, ANSI: the numeric question is read from a distance.
HFONT MakeLargeFont(wchar_t const *face) {
  // A positive height means the whole character cell, internal leading included; -30 would size
  // the letters alone and come out larger. The caller owns the handle and has to delete it.
  return CreateFontW(30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}
} // namespace

// ---------------------------------------------------------------- JPromptDlg

JPromptDlg::JPromptDlg(JWindow *parent, JString const &caption, JString const &label, int fieldWidth,
                       JString *answer, bool password)
    : JDialog(parent, caption, 0), prompt(nullptr), result(answer) {
  init(nullptr, &empty_arg_list);
  JArgList list;
  list.add(WA_IS_PASSWORD, password);
  prompt = MakeEditPrompt(clientForm, &list, label, fieldWidth);
  prompt->setText(*result);
  clientForm->attachForm(prompt, SIDE_LEFT, SIDE_TOP);
  configureAll(false);
  prompt->setFocus();
}

JPromptDlg::~JPromptDlg() {}

void JPromptDlg::okHandler() {
  *result = prompt->getText();
  // The base handler runs last, so the text is taken before anything it does to the dialog.
  JDialog::okHandler();
}

// Cancel clears the answer instead of restoring the starting value: a question opened with "abc"
// yields "".
void JPromptDlg::cancelHandler() {
  *result = JString();
  JDialog::cancelHandler();
}

// ---------------------------------------------------------------- JNumericDlg

JNumericDlg::JNumericDlg(JWindow *parent, JString const &caption, JString const &label, int fieldWidth,
                         JString *answer, int n)
    : JDialog(parent, caption, 0), prompt(nullptr), result(answer), unused(n), labelFont(MakeLargeFont(L"Arial")),
      textFont(MakeLargeFont(L"Courier New")) {
  init(nullptr, &empty_arg_list);
  JArgList list;
  // Both fonts were created in the initialiser list, so the handles exist by now. The dialog still
  // owns them after passing them on.
  list.add(WA_FONT, labelFont);
  list.add(WA_TEXT_FONT, textFont);
  list.add(WA_TEXT_CASE, 1);
  list.add(WA_TEXT_LEFT_MARGIN, 4);
  list.add(WA_TEXT_RIGHT_MARGIN, 4);
  prompt = MakeNumericPrompt(clientForm, &list, label, fieldWidth);
  prompt->setText(*result);
  clientForm->attachForm(prompt, SIDE_LEFT, SIDE_TOP);
  configureAll(false);
  prompt->setFocus();
}

JNumericDlg::~JNumericDlg() {
  // The prompt that draws with the fonts goes with the window core's part of
  // this destructor, and paints no more before then.
  DeleteObject(labelFont);
  DeleteObject(textFont);
}

void JNumericDlg::okHandler() {
  *result = prompt->getText();
  JDialog::okHandler();
}

void JNumericDlg::cancelHandler() {
  *result = JString();
  JDialog::cancelHandler();
}

// ---------------------------------------------------------------- questions

JString PopGetString(JWindow *parent, JString const &caption, JString const &label, int fieldWidth,
                     JString const &value, bool password) {
  JString result = value;
  // The dialog writes through the address of this local, so the answer must be in place by the
  // time the call returns.
  ShowModal(new JPromptDlg(parent, caption, label, fieldWidth, &result, password));
  return result;
}

JString GetPassword(JWindow *parent) { return PopGetString(parent, "Enter Password", "Password", 25, JString(), true); }

JString PopGetNumber(JWindow *parent, JString const &caption, JString const &label, int fieldWidth,
                     JString const &value, int n) {
  JString result = value;
  ShowModal(new JNumericDlg(parent, caption, label, fieldWidth, &result, n));
  return result;
}
