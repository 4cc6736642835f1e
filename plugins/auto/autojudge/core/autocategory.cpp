// Screening: a sort runs its categories over a file, a category tests its
// kept signals rule after rule and reports the ones that pass.
#include <autojudge/autooptions.h>
#include <autojudge/autosort.h>
#include <basislib/dataset.h>
#include <basislib/quelmain.h>
#include <component/tube.h>

namespace {

unsigned long const RED = 255, GREEN = 65280;

// Guards the rule and report channel numbers, which come from the category and need not exist in
// the data set at hand.
bool ChanInRange(DataSet const *set, int chan) { return chan >= 0 && chan < set->numChan(); }

// While a category with Supress screens, the data set's views neither scroll nor redraw.
class NoRedraw {
public:
  // The destructor clears the flag on every way out of the screening loop, the early returns
  // included.
  NoRedraw(DataSet *set, bool on) : set(set), on(on) {
    if (on) set->is_auto_mode = true;
  }
  ~NoRedraw() {
    if (on) set->is_auto_mode = false;
  }

private:
  DataSet *set;
  bool on;
};

} // namespace

AutoCategory::AutoCategory()
    : on(1), landmark_set(0), region(L"All"), ubend(0), code(L"NDD"), report_chan(0), meas(L"Vpp"), dump_screen(0),
      supress(1), show_ticks(0), prev_next(1), chan(0), delta(3), min_sep(10), type(EXTRACT_VERTICAL), thresh(20),
      thresh2(3), ts(30), sp(30), avb(30), bw(30), vs(30), selected(-1) {}

// Centres the view on the signal: 100 to 131 gives the middle 115, with 15 points before it and 16
// after. An index out of range returns null and leaves the selection as it was.
AutoSignal *AutoCategory::selectSignal(DataSet *set, int index) {
  if (index < 0 || index >= signals.getCount()) return nullptr;
  AutoSignal &s = signals[index];
  int mid = (s.first + s.last) / 2;
  set->setLissRange(mid - s.first, s.last - mid, 0);
  set->scrollTo(mid, 1);
  selected = index;
  return &s;
}

// False means stop the whole sort, not that the signal failed its rules. The member selected says
// which signal the rules measure: it starts as k, and a previous/next rule moves it to a neighbour
// for the rules that follow.
bool AutoCategory::screenSignal(DataSet *set, int k, AutoDisplay *dialog, QuelMain *main) {
  if (!selectSignal(set, k)) return true;
  unsigned long color = RED;
  bool passed = true;
  for (int i = 0; i < rules.getCount() && passed; ++i) {
    AutoRule &rule = rules[i];
    // Set before the on check, so rules that are off are coloured too. The first active
    // previous/next rule is still red; those after it are green.
    rule.color = color;
    if (!rule.on) continue;
    // Counted from k, not from the current selection, so a next rule after a previous rule goes to
    // k + 1.
    int neighbour = rule.meas == PREV_SIG ? k - 1 : rule.meas == NEXT_SIG ? k + 1 : -1;
    if (rule.isPrevNext()) {
      color = GREEN;
      // Touching means sharing a point or being adjacent: an end at 50 and a start at 51 touch, a
      // start at 52 does not.
      bool touches = rule.meas == PREV_SIG ? neighbour >= 0 && signals[k].first - signals[neighbour].last < 2
                                           : neighbour < signals.getCount() &&
                                                 signals[neighbour].first - signals[k].last < 2;
      if (touches && selected != neighbour) {
        selectSignal(set, neighbour);
        continue;
      }
      if (!touches) {
        passed = false;
        if (dialog) dialog->addMessageRow(k, i, rule, rule.meas == PREV_SIG ? L"No Prev Sig" : L"No Next Sig");
        continue;
      }
      // Already selected: tested as a rule of that name, which measures nothing.
    }
    passed = rule.test(set, signals[selected], delta);
    if (dialog) {
      if (!ChanInRange(set, rule.chan)) {
        set->status_text = L"Chan out of range";
        if (selected != k) selectSignal(set, k);
        return false;
      }
      dialog->addResultRow(k, i, rule, rule.chan, passed);
    }
  }
  // Goes back to signal k, so that the report is made on it and not on a neighbour.
  if (selected != k) selectSignal(set, k);
  if (passed && !dialog) return reportSignal(set, main);
  return true;
}

bool AutoCategory::reportSignal(DataSet *set, QuelMain *main) {
  if (!ChanInRange(set, report_chan)) {
    set->status_text = L"Auto report chan out of range";
    return false;
  }
  set->makeMeas(meas, report_chan, 0, !set->is_auto_mode);
  set->setDefect(code);
  if (!set->addReport(&set->chans[report_chan])) return false;
  if (dump_screen && main) main->dumpScreen();
  return true;
}

bool AutoCategory::screen(DataSet *set, AutoDisplay *dialog, QuelMain *main) {
  // Checked only in a sort; with a dialog the category can be tried out despite missing landmarks.
  if (!dialog && AutoOpt.on_locate_error && set->countMissingLandmarks(from.landmark, to.landmark) > 0) {
    set->status_text = L"Abort on locater error!";
    return false;
  }
  findSignals(set, dialog);
  {
    // The inner block ends this object before the location bar is drawn below.
    NoRedraw quiet(set, supress != 0);
    for (int k = 0; k < signals.getCount(); ++k) {
      if (!signals[k].keep) continue;
      if (!screenSignal(set, k, dialog, main)) return false;
      // With a limit of 1000, the report that brings the count to 1001 stops the sort.
      if (AutoOpt.max_calls < set->file_report_count) {
        set->status_text = L"Abort on too many calls";
        return false;
      }
    }
  }
  if (dialog) set->drawLocBar(true);
  return true;
}

AutoSort::AutoSort() : last_modified(), modified(false) {}

bool AutoSort::screen(DataSet *set, QuelMain *main) {
  bool whole = true;
  for (int i = 0; i < categories.getCount() && whole; ++i) {
    AutoCategory &c = categories[i];
    if (!c.on) continue;
    // A data set without a tube runs every category that is on.
    if (set->tube && c.landmark_set != set->tube->landmark_set) continue;
    whole = c.screen(set, nullptr, main);
  }
  set->updateReportDisp();
  return whole;
}
