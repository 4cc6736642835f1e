// The "ZQA" page of the curve dialog: the three calibration points of the
// curve being edited, fitted again by FIT.
#include "zqaparam.h"
#include <basislib/curvedlg.h>
#include <tavik/jbutton.h>
#include <tavik/jform.h>
#include <tavik/jlabel.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtabwin.h>

namespace {
// Edits the calibration points of one curve at a time, through a single page object that points to
// the curve without owning it. The method edit chooses the curve and show copies its points into
// the buttons; changes stay in the buttons until FIT, when fitHandler stores them in the curve's
// block, fits again and has the curve relabelled. A curve can be chosen while no dialog is open,
// and make then shows it.
class ZqaPage {
public:
  JForm *form = nullptr;
  JRangeBtn<double> *angle[3] = {};
  JRangeBtn<double> *pcnt[3] = {};
  JPushButton *fit = nullptr;
  JLabel *result = nullptr;
  DegCurve *curve = nullptr;

  void make(JTabWin *tabs) {
    JArgList list;
    list.add(WA_TAB_NAME, L"ZQA");
    form = MakeForm(tabs, &list);
    JArgList none;
    JWindow *above = nullptr;
    for (int i = 0; i < 3; ++i) {
      angle[i] = MakeRangeBtn<double>(form, &none, "Angle (deg)", 6, 0.0, 0.0, 360.0, 1.0, "%5.1f");
      pcnt[i] = MakeRangeBtn<double>(form, &none, "Depth (%)", 6, 0.0, 0.0, 100.0, 1.0, "%5.1f");
      form->attachForm(angle[i], SIDE_LEFT);
      form->attach(pcnt[i], SIDE_LEFT, angle[i]);
      // Both buttons of a row hang from the same window, the angle button of the row before, which
      // keeps them level; the first row hangs from the form.
      for (JWindow *w : {static_cast<JWindow *>(angle[i]), static_cast<JWindow *>(pcnt[i])}) {
        if (above)
          form->attach(w, SIDE_TOP, above);
        else
          form->attachForm(w, SIDE_TOP);
      }
      above = angle[i];
    }
    fit = MakePushButton(form, &none, L"FIT");
    result = MakeLabel(form, &none, L"", 24);
    form->attachForm(fit, SIDE_LEFT);
    form->attach(fit, SIDE_TOP, above);
    form->attach(result, SIDE_LEFT, fit);
    form->attach(result, SIDE_TOP, above);
    fit->addEventHandler(new PushButtonHandler<ZqaPage>(this, &ZqaPage::fitHandler));
    form->addEventHandler(new DestroyEventHandler<ZqaPage>(this, &ZqaPage::destroyHandler));
    show();
  }

  void edit(DegCurve *c) {
    curve = c;
    show();
  }

  void show() {
    // Choosing or forgetting a curve also comes here while the dialog is closed, when there are no
    // buttons to set.
    if (!form) return;
    ZqaParam const *p = editable();
    for (int i = 0; i < 3; ++i) {
      angle[i]->setValue(p ? p->angle[i] : 0);
      pcnt[i]->setValue(p ? p->pcnt[i] : 0);
    }
    showResult();
  }

  // Needs the label to exist: show gets here only with a form, and fitHandler is called by a
  // button on it.
  void showResult() {
    ZqaParam const *p = editable();
    if (!p)
      result->wprintf("No curve");
    else if (p->fitted)
      result->wprintf("a=%.2f b=%.2f c=%.4f", p->a, p->b, p->c);
    else
      result->wprintf("No fit through these points");
  }

  void fitHandler(JWindow *, PushButtonEvent *e) {
    ZqaParam *p = editable();
    if (e->state || !p) return;
    for (int i = 0; i < 3; ++i) {
      p->angle[i] = angle[i]->getValue();
      p->pcnt[i] = pcnt[i]->getValue();
    }
    // The outcome is not tested here because showResult reads it from the block; after a failed
    // fit the new points stay stored.
    FitZqa(*p);
    showResult();
    LabelCurve(); // the curve dialog shows the curve anew
  }

  void destroyHandler(JWindow *, DestroyEvent *) {
    // The curve stays chosen, so a dialog opened later shows it again.
    form = nullptr;
    fit = nullptr;
    result = nullptr;
    for (int i = 0; i < 3; ++i) angle[i] = pcnt[i] = nullptr;
  }

private:
  ZqaParam *editable() const {
    // Only a block of exactly this size is read as a ZqaParam; with any other the page acts as if
    // no curve were chosen.
    if (!curve || curve->param.getCount() != static_cast<int>(sizeof(ZqaParam))) return nullptr;
    return &ZqaOf(curve->param.items);
  }
};

ZqaPage page;
} // namespace

void MakeZqaPage(JTabWin *tabs) { page.make(tabs); }

void EditZqaCurve(DegCurve *curve) { page.edit(curve); }

void ForgetZqaCurve(DegCurve *curve) {
  // Freeing some other curve leaves the page as it is; freeing the edited one resets it to zeros
  // and "No curve".
  if (page.curve == curve) page.edit(nullptr);
}
