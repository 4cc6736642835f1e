// The colour prompt: a prompt whose whole box shows a colour.
#include <tavik/jcolordlg.h>
#include <tavik/jcombobox.h>

JColorPrompt::JColorPrompt(JString const &prompt, int pfw, int fw, COLORREF colour)
    : JPromptBase(prompt, pfw, fw), defaultColor(colour) {
  hasEdit = false;
  iconExtra = true;
  setInputBackground(colour, false);
}

JColorPrompt *MakeColorPrompt(JWindow *parent, JArgList *list, JString const &prompt, int pfw, int fw,
                              COLORREF colour) {
  JColorPrompt *c = new JColorPrompt(prompt, pfw, fw, colour);
  c->init(parent, list);
  return c;
}

JColorPrompt *MakeColorPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fw, COLORREF colour) {
  // A prompt width of -1 stands for none given.
  return MakeColorPrompt(parent, list, prompt, -1, fw, colour);
}

void JColorPrompt::setColor(COLORREF colour) { setInputBackground(colour, true); }

void JColorPrompt::arrowHandler(int direction, bool) {
  // Steps on from the colour now shown; one that is not among the custom colours leads to the
  // first of them.
  setInputBackground(NextCustomColor(CustColorOpt.getColors(), inputBackground, direction), true);
  changeNotify();
}

void JColorPrompt::mouseHandler(JWindow *, MouseEvent *e) {
  // The kind is compared as a whole, so an event with further bits set does not open the dialog.
  if (e->kind == (Event::MOUSE_RELEASE | Event::MOUSE_RIGHT)) {
    // The dialog works on a copy, so a cancel leaves the prompt as it was and notifies nobody.
    COLORREF colour = inputBackground;
    if (!JColorDlg().choose(this, &colour)) return;
    setInputBackground(colour, true);
    changeNotify();
  } else if (e->kind == (Event::MOUSE_RELEASE | Event::MOUSE_MIDDLE)) {
    // The middle button brings back the colour given at construction, and counts as a change like
    // the others.
    setInputBackground(defaultColor, true);
    changeNotify();
  }
}
