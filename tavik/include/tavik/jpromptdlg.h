// One-line questions asked in a modal dialog: PopGetString (a text, masked for
// GetPassword) and PopGetNumber (a hexadecimal-capable number shown in large
// capitals). Each returns the answer after OK and an empty text after Cancel.
#pragma once
#include <tavik/jdialog.h>

class JEditPrompt;
class JNumericPrompt;

class TAVIK_API JPromptDlg : public JDialog {
public:
  JPromptDlg(JWindow *parent, JString const &caption, JString const &label, int fieldWidth, JString *result,
             bool password);
  ~JPromptDlg() override;
  void okHandler() override;
  void cancelHandler() override;
  JEditPrompt *getPrompt() const { return prompt; }

private:
  JEditPrompt *prompt;
  JString *result;
};

class TAVIK_API JNumericDlg : public JDialog {
public:
  JNumericDlg(JWindow *parent, JString const &caption, JString const &label, int fieldWidth, JString *result, int n);
  ~JNumericDlg() override;
  void okHandler() override;
  void cancelHandler() override;
  JNumericPrompt *getPrompt() const { return prompt; }
  HFONT getLabelFont() const { return labelFont; }
  HFONT getTextFont() const { return textFont; }

private:
  JNumericPrompt *prompt;
  JString *result;
  int unused; // given by callers, kept without effect
  HFONT labelFont;
  HFONT textFont;
};

TAVIK_API JString PopGetString(JWindow *parent, JString const &caption, JString const &label, int fieldWidth,
                               JString const &value, bool password = false);
// The toolkit keeps no password: the caller compares the answer with its own.
TAVIK_API JString GetPassword(JWindow *parent);
// n has no effect.
TAVIK_API JString PopGetNumber(JWindow *parent, JString const &caption, JString const &label, int fieldWidth,
                               JString const &value, int n = 0);
