// The "DIFF" page of the set-up dialog: choose two channels of the shown data
// set and a gain, and add their difference as a new channel.
#include "diffparam.h"
#include <basislib/dataaccessor.h>
#include <tavik/jbutton.h>
#include <tavik/jform.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtabwin.h>

namespace {
// Keeps the one set-up page for difference channels and the data set it works on. The method make
// builds the widgets, show fits the channel buttons to the data set, and addHandler turns their
// values into a new channel that is mixed and drawn. The data set may be given before the dialog
// exists, in which case make applies it at its end.
class DiffPage {
public:
  JForm *form = nullptr;
  JRangeBtn<int> *first = nullptr;
  JRangeBtn<int> *second = nullptr;
  JRangeBtn<int> *gain = nullptr;
  JPushButton *add = nullptr;
  DataSet *ds = nullptr;

  void make(JTabWin *tabs) {
    JArgList list;
    list.add(WA_TAB_NAME, L"DIFF");
    form = MakeForm(tabs, &list);
    JArgList none;
    first = MakeRangeBtn<int>(form, &none, "First channel ", 14, 4, 1, 1, 1, 1, "%d");
    second = MakeRangeBtn<int>(form, &none, "Second channel", 14, 4, 2, 1, 2, 1, "%d");
    gain = MakeRangeBtn<int>(form, &none, "Gain (%)      ", 14, 4, 100, 1, 1000, 10, "%d");
    add = MakePushButton(form, &none, L"ADD");
    form->attachForm(first, SIDE_LEFT, SIDE_TOP);
    form->attachForm(second, SIDE_LEFT);
    form->attach(second, SIDE_TOP, first);
    form->attachForm(gain, SIDE_LEFT);
    form->attach(gain, SIDE_TOP, second);
    form->attachForm(add, SIDE_LEFT);
    form->attach(add, SIDE_TOP, gain);
    add->addEventHandler(new PushButtonHandler<DiffPage>(this, &DiffPage::addHandler));
    form->addEventHandler(new DestroyEventHandler<DiffPage>(this, &DiffPage::destroyHandler));
    show(ds);
  }

  // The dialog went: the page's widgets went with it.
  void destroyHandler(JWindow *, DestroyEvent *) {
    // A null form makes show leave the lost buttons alone; ds stays, so the next make starts from
    // the same data set.
    form = nullptr;
    first = second = gain = nullptr;
    add = nullptr;
  }

  void show(DataSet *shown) {
    ds = shown;
    if (!form) return;
    // Without channels the limit is still 1, the buttons' lowest value. When a data set of 4
    // channels follows one of 8, a chosen 6 drops to 4.
    int n = ds && ds->numChan() > 0 ? ds->numChan() : 1;
    for (JRangeBtn<int> *b : {first, second}) {
      b->max = n;
      if (b->getValue() > n) b->setValue(n);
    }
  }

  void addHandler(JWindow *, PushButtonEvent *e) {
    if (e->state || !ds) return;
    // The buttons count channels from 1, the parameter block from 0: 3 and 1 are stored as 2 and
    // 0.
    int a = first->getValue() - 1, b = second->getValue() - 1;
    Channel &c = ds->newChan(L"DIFF");
    DiffParam &p = ParamOf(&c);
    p.first = a;
    p.second = b;
    p.gain = gain->getValue();
    if (a >= 0 && a < ds->numChan()) c.freq = ds->chans[a].freq;
    // Comes after the block is filled, because mixing reads the sources and the gain from there.
    c.mix(ds, 0, ds->numPoint());
    ds->updateChannelGroups();
    DataAccessor::drawAllData(ds->dset, c.number, DRAW_ALL);
  }
};

DiffPage page;
} // namespace

void MakeDiffPage(JTabWin *tabs) { page.make(tabs); }

void ShowDiffPage(DataSet *ds) { page.show(ds); }
