// The channel type "RAW": the channels of a data file as the instrument gave
// them. Their points are the samples themselves, so mixing only counts them.
#include <basislib/dataset.h>
#include <sampleio/datatree.h>
#include <tavik/jfile.h>
#include <tavik/jform.h>
#include <tavik/jlabel.h>
#include <tavik/jtabwin.h>

namespace {
// The set-up dialog's page: what the raw channels of the shown data set are.
struct RawPage {
  JLabel *text = nullptr;
  DataSet *shown = nullptr;

  void make(JTabWin *tabs) {
    JArgList list;
    list.add(WA_TAB_NAME, L"RAW");
    JForm *form = MakeForm(tabs, &list);
    JArgList none;
    text = MakeLabel(form, &none, L"", 48);
    form->attachForm(text, SIDE_LEFT, SIDE_TOP);
    form->addEventHandler(new DestroyEventHandler<RawPage>(this, &RawPage::destroyHandler));
    showCount();
  }

  void show(DataSet *ds) {
    shown = ds;
    showCount();
  }

  void showCount() {
    if (!text) return;
    int n = shown ? shown->numRawChan() : 0;
    text->wprintf("%d raw channel%s from the data file; no coefficients.", n, n == 1 ? "" : "s");
  }

  // The dialog went: the page's label went with it.
  void destroyHandler(JWindow *, DestroyEvent *) { text = nullptr; }
};

RawPage page;

int Number(Channel const *c) { return c->type_number + 1; }
} // namespace

extern "C" {

void chanMain(JTabWin *tabs) { page.make(tabs); }

int chanSortKey() { return 0; }

int chanParamSize() { return 0; }

void computeMix(JWindow *, DataSet *, Channel *c, int, int) { (void)c; }

JString chanTypeName() { return JString(L"RAW"); }

void initParam(char *) {}

void mix(DataSet *, Channel *c, int first, int count) {
  int n = first + count;
  c->num_mixed = n < c->numPoint() ? n : c->numPoint();
}

void setDataSet(DataSet *ds) { page.show(ds); }

JString chanLabel(Channel const *c, ChanNameType form) {
  JString s;
  switch (form) {
  case CHAN_NAME_STRIP: s.set("%d C%d", Number(c), c->probe_coil); break;
  case CHAN_NAME_ID: s.set("RAW%d", Number(c)); break;
  default: s.set("%d", Number(c)); break;
  }
  return s;
}

JString freqLabel(Channel const *c, ChanNameType form) {
  JString f = FormatFreq(c->freq);
  if (form != CHAN_NAME_STRIP) return f;
  JString s;
  s.set("%S %U", &f, GetCoilModeText(c->coil_mode));
  return s;
}

// Live data: every sample received so far is a raw point.
void mixMore(DataSet *ds, Channel *c) { c->num_mixed = ds->acq_count; }

void loadHandler(Channel *) {}

void printCoeff(JFile *f, Channel *c) {
  JString label = chanLabel(c, CHAN_NAME_ID);
  f->print("%S\tRAW\n", &label);
}
}
