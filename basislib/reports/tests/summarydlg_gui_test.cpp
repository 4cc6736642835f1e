// The cal summary dialog on real windows over the demo project: a data set's
// summary shown, edited through its controls and lookup lists and handed back
// by OK; data sets stepped; a cal created after its checks in their order and
// ended again; Cancel with and without changes; Clear and Update Tester Config; the form
// printed with its channel listing.
#include "../../datamodel/tests/basistest.h"
#include "reviewgui.h"
#include <basislib/lookuplists.h>
#include <basislib/project.h>
#include <basislib/summarydlg.h>
#include <sampleio/datatree.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

// Runs the summary dialog through ShowSummary, which returns only after the dialog has closed. The
// steps must therefore exist before that call; they work the dialog on timer ticks, and a step
// that returns false is tried again. What they read is kept in a local struct and compared
// afterwards, together with the data sets, the stored files and the recorded message boxes. The
// fixture opens the demo cal in the first data set, and data sets and project are global, so a
// test puts back what others rely on.
static TestApplication app("Summary Dialog Test");

namespace {

// Null until the dialog is visible, which is how a first step knows it has to wait.
SummaryDlg *Shown() { return ShownWindow<SummaryDlg>(); }
std::string Field(SummaryDlg *d, int field) { return Narrow(d->control(field)->getText()); }

ProbeInfo Probe(wchar_t const *model, wchar_t const *vendor, int size) {
  ProbeInfo p;
  p.model = model;
  p.vendor = vendor;
  p.size = size;
  p.type = L"BOBBIN";
  p.serial = model;
  return p;
}

// The event is handed straight to the label's handler, so the shift state comes from here and not
// from the keyboard.
MouseEvent Click(int button, bool shifted) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = shifted ? Event::MODIFIER_SHIFT : 0;
  return e;
}

class SummaryDialogGui : public ::testing::Test {
protected:
  void SetUp() override {
    owner = StatusWindow::open(app, L"Summary");
    LoadTreeTypes();
    DataSet::init();
    // The name is the analysis type, which makes PRI.SUM the summary file that OK writes.
    for (int d = 0; d < NUM_DSET; ++d) Dset[d]->name = L"PRI";
    ASSERT_TRUE(OpenDemoCal(*Dset[0]));
    ASSERT_TRUE(Dset[0]->readFile(3, DataSet::READ_NO_HISTORY));
  }
  void TearDown() override {
    DataSet::freeAll();
    StatusWindow::close(app, owner);
  }
  // Makes the button that ShowSummary expects, already switched on. It is a child of the owner's
  // form, which closes with the owner.
  JToggleButton *toggle() {
    JToggleButton *b = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"SUMMARY");
    b->setState(true, false, false);
    return b;
  }

  // A member, so it is recording before SetUp runs, and a count of zero covers the opening of the
  // demo cal too.
  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
};

} // namespace

TEST_F(SummaryDialogGui, ADataSetsSummaryEditedAndHandedBackByOk) {
  ProbeLst.clear();
  // Added in reverse order on purpose: P-000 turning up at index 0 of the combo box shows that the
  // list is sorted.
  ProbeLst.records.add(Probe(L"P-720", L"EDDYCO", 720));
  ProbeLst.records.add(Probe(L"P-000", L"NOSIZE", 0));
  // Stored before the dialog opens, so the file and the list in memory agree.
  ProbeLst.store();
  struct {
    std::string caption, owner, cal, leg, tester, material, dir, levelBefore, level, operId, vendor, headSize;
    std::string headSizeKept, type0;
    int rows = -1;
  } seen;
  TickSteps steps({[&] {
                     SummaryDlg *d = Shown();
                     if (!d) return false;
                     seen.caption = CaptionOf(d);
                     seen.owner = Field(d, VF_OWNER);
                     seen.cal = Field(d, VF_CAL_NUM);
                     seen.leg = Narrow(d->comboOf(VF_LEG)->getText());
                     seen.tester = Field(d, VF_TESTER);
                     seen.material = Field(d, VF_MATERIAL);
                     seen.dir = Field(d, VF_DIR);
                     seen.rows = d->getTable()->numRow();
                     seen.type0 = CellText(d->getTable(), 0, SC_TYPE);
                     // Read before an operator is chosen, to compare with the level that the
                     // choice brings along.
                     seen.levelBefore = Field(d, VF_OPER_LEVEL2);
                     SaveWindowBmp(d->getWindow(), L"summary_dialog");
                     d->control(VF_DISK)->setText(JString(L"12B"));
                     d->control(VF_PROCEDURE)->setText(JString(L"PROC-7 REV 2"));
                     d->getComment()->setText(JString(L"Demo cal reviewed"), false);
                     PostChoice(d->comboOf(VF_OPER_ID2), 1); // BR2 of the demo's users
                     return true;
                   },
                   [&] {
                     SummaryDlg *d = Shown();
                     // The choice was only posted, so the step waits until the operator has
                     // reached the working header.
                     if (d->workingHeader(0).oper[1].id.isNull()) return false;
                     seen.operId = Field(d, VF_OPER_ID2);
                     seen.level = Field(d, VF_OPER_LEVEL2);
                     // A number that neither probe has, so it can be told apart from a size taken
                     // over: the model of size 0 must leave 555, the next one must replace it with
                     // 720.
                     d->control(VF_HEAD_SIZE)->setText(JString(L"555"));
                     PostChoice(d->comboOf(VF_PROBE_MODEL), 0); // sorted: P-000 first, size 0
                     return true;
                   },
                   [&] {
                     SummaryDlg *d = Shown();
                     if (d->workingHeader(0).probe.model != L"P-000") return false;
                     seen.headSizeKept = Field(d, VF_HEAD_SIZE);
                     PostChoice(d->comboOf(VF_PROBE_MODEL), 1);
                     return true;
                   },
                   [&] {
                     SummaryDlg *d = Shown();
                     // OK is posted only after the second model has arrived; otherwise the stored
                     // summary could still name the first.
                     if (d->workingHeader(0).probe.model != L"P-720") return false;
                     seen.vendor = Field(d, VF_PROBE_VENDOR);
                     seen.headSize = Field(d, VF_HEAD_SIZE);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowSummary(owner, toggle(), 0);
  // If the dialog had ended early, the later fields would be empty, and the comparisons below
  // would only mislead.
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("Summary 1 - ", seen.caption) << "the demo cal has no summary file yet";
  EXPECT_EQ("Demo Power", seen.owner);
  EXPECT_EQ("1", seen.cal);
  EXPECT_EQ("OUTLET", seen.leg) << "the demo cal was recorded from the cold leg";
  EXPECT_EQ("", seen.levelBefore) << "no level without an operator";
  EXPECT_EQ(4, seen.rows);
  EXPECT_EQ(Narrow(ChanTypeName(CHAN_DATA16)), seen.type0);
  EXPECT_EQ("BR2", seen.operId);
  EXPECT_EQ("IIA", seen.level);
  EXPECT_EQ("555", seen.headSizeKept) << "a model of size 0 keeps the head size";
  EXPECT_EQ("EDDYCO", seen.vendor);
  EXPECT_EQ("720", seen.headSize);
  EXPECT_EQ(0u, boxes.count()) << (boxes.count() ? boxes.lastText() : std::string());

  // OK: the data set's summary, its current header and the options took the edits.
  DataSet *ds = Dset[0];
  EXPECT_EQ(JString(L"Demo cal reviewed"), ds->summary.text);
  // The disk text "12B" is split into number 12 and a letter counted from A as 0, so B gives 1.
  EXPECT_EQ(12, ds->header.disk);
  EXPECT_EQ(1, ds->header.disk_letter);
  EXPECT_EQ(JString(L"BR2"), ds->header.oper[1].id);
  EXPECT_EQ(JString(L"PROC-7 REV 2"), ds->header.procedure);
  EXPECT_TRUE(ds->summary.fileName.endsWith(JString(L"PRI.SUM"))) << Narrow(ds->summary.fileName);
  // Read back through a separate object, so the edits are proved to be in the file and not just in
  // the data set.
  Summary stored;
  ASSERT_TRUE(stored.load(ds->summary.fileName));
  EXPECT_EQ(JString(L"Demo cal reviewed"), stored.text);
  EXPECT_EQ(JString(L"P-720"), stored.header.probe.model);
  DataSetOptions options;
  // The options are checked twice, as loaded from disk here and as held in memory by DataSetOpt
  // below.
  ASSERT_TRUE(options.load());
  EXPECT_EQ(JString(L"Demo cal reviewed"), options[0].summary.text);
  EXPECT_EQ(ds->summary.fileName, DataSetOpt[0].summary.fileName);
}

TEST_F(SummaryDialogGui, DataSetsSteppedACalCreatedAfterItsChecksAndEnded) {
  DataSet *ds = Dset[1];
  // A bad leg and a foreign format are both set from the start. The step then mends one fault at a
  // time, so each result shows which check comes next.
  ds->header.leg = 5;
  ds->format_name = L"Other";
  struct {
    std::vector<int> stepped;
    std::vector<int> results;
    std::string unshifted, button;
  } seen;
  TickSteps steps({[&] {
    SummaryDlg *d = Shown();
    if (!d) return false;
    MouseEvent plain = Click(Event::MOUSE_LEFT, false), left = Click(Event::MOUSE_LEFT, true),
               right = Click(Event::MOUSE_RIGHT, true);
    // Without shift the click changes nothing and brings up the first of the recorded boxes.
    d->dsetLabelHandler(d->getDsetLabel(), &plain);
    // Data sets count from 0 here but from 1 on screen, so 3 is data set 4 and the next step up
    // wraps to index 0.
    d->showDataSet(3);
    d->dsetLabelHandler(d->getDsetLabel(), &left); // 4 wraps to 1
    seen.stepped.push_back(d->current());
    d->dsetLabelHandler(d->getDsetLabel(), &right); // 1 wraps to 4
    seen.stepped.push_back(d->current());
    d->dsetLabelHandler(d->getDsetLabel(), &left);
    d->dsetLabelHandler(d->getDsetLabel(), &left); // data set 2
    seen.stepped.push_back(d->current());
    // This refusal goes to the dialog's own message line, so it adds no box.
    seen.results.push_back(d->calButton(false));
    seen.unshifted = MessageText(d);
    d->getCalNum()->setValue(1); // the demo's cal: refused first, whatever the leg
    seen.results.push_back(d->calButton(true));
    d->getCalNum()->setValue(7);
    // The project's site is kept aside because Proj is shared; it must be back before the next
    // attempt, which has to get past the site check to reach the leg.
    SiteInfo site = Proj.site;
    Proj.site = SiteInfo();
    seen.results.push_back(d->calButton(true));
    Proj.site = site;
    seen.results.push_back(d->calButton(true));
    // Mends the leg, so the next attempt is stopped by the format.
    d->comboOf(VF_LEG)->setCurSel(0);
    seen.results.push_back(d->calButton(true));
    ds->format_name = L"Tolvaran";
    seen.results.push_back(d->calButton(true)); // created: the dialog ends as with OK
    return true;
  }});
  ShowSummary(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ((std::vector<int>{0, 3, 1}), seen.stepped);
  std::vector<int> results = {SummaryDlg::CREATE_NOT_SHIFTED, SummaryDlg::CREATE_EXISTS, SummaryDlg::CREATE_BAD_SITE,
                              SummaryDlg::CREATE_BAD_LEG, SummaryDlg::CREATE_NOT_ACQ, SummaryDlg::CREATE_OK};
  EXPECT_EQ(results, seen.results);
  EXPECT_EQ("(02-1000) Press Shifted to create cal.", seen.unshifted);
  std::vector<std::string> texts;
  for (RecordedBox const &b : boxes.all()) texts.push_back(Narrow(b.text));
  std::vector<std::string> expected = {"Press Shifted to change DataSet.", "Cal 1 already exists.\nReopen it in the tlist.",
                                       "Please choose a valid site.", "Select a valid leg.",
                                       "Project is not valid for acquisition.\n\tMust be in Tolvaran format\n"};
  EXPECT_EQ(expected, texts);
  // One box for the plain click and one each for the existing cal, the site, the leg and the
  // format. The unshifted press and the successful creation show none.
  ASSERT_EQ(5u, boxes.count());
  EXPECT_NE(std::wstring::npos, boxes.all()[3].title.find(L"(02-1000)"));
  EXPECT_NE(std::wstring::npos, boxes.all()[4].title.find(L"(02-1120)"));
  ASSERT_TRUE(ds->cal.isOpen());
  EXPECT_EQ(7, ds->calNum());
  EXPECT_EQ(0, ds->leg());
  // The cal number is padded to five digits and followed by the analysis type, so cal 7 of PRI
  // gives 00007_PRI.
  EXPECT_EQ(JString(L"reports\\00007_PRI.rep"), ds->report.fileName);

  // Ending it: shifted only; the end-of-data marker is written.
  boxes.clear();
  std::string unshifted, button, buttonAfter;
  TickSteps end({[&] {
    SummaryDlg *d = Shown();
    if (!d) return false;
    button = Narrow(static_cast<JLabel *>(d->getCalButton())->getText());
    d->calButton(false);
    unshifted = MessageText(d);
    d->calButton(true);
    buttonAfter = Narrow(static_cast<JLabel *>(d->getCalButton())->getText());
    // Empties the status line, so the "Summary unchanged." found later can only come from this
    // Cancel.
    owner->mprintf("");
    PostClick(d->getCancelButton()); // nothing was changed: no question
    return true;
  }});
  // Taken while the cal is still open, because the dialog ends it and the folder is needed
  // afterwards for the marker and the removal.
  JString folder = ds->cal.getDirName();
  ShowSummary(owner, toggle(), 1);
  ASSERT_TRUE(end.done());
  EXPECT_EQ("END CAL", button);
  EXPECT_EQ("(02-1000) Press Shifted to end cal.", unshifted);
  EXPECT_EQ("CREATE CAL", buttonAfter);
  EXPECT_FALSE(ds->cal.isOpen());
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ("Summary unchanged.", owner->status());
  std::wstring marker = std::wstring(static_cast<wchar_t *>(folder)) + L"\\0000_000_000_000.EOD";
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(marker.c_str())) << Narrow(marker);
  RemoveTree(static_cast<wchar_t *>(folder)); // the other tests find the demo's one cal
}

TEST_F(SummaryDialogGui, CancelClearUpdateAndThePrintedForm) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  // Remembers the PDFs already there, so that the one printed by this test can be told from them.
  std::vector<std::wstring> earlierJobs = PdfPathsTitled(L"Summary");
  TolvaranHeader &eleven = Dset[3]->header;
  // Eleven channels give the listing a two-digit row. The last one has index 10 and frequency
  // 100,000 times 11, which is the "11 1,100,000" looked for on the page.
  eleven.num_chan = 11;
  for (int i = 0; i < 11; ++i) {
    eleven.chan[i].type = CHAN_DATA16;
    eleven.chan[i].index = static_cast<uint16_t>(i);
    eleven.chan[i].freq = 100000u * static_cast<unsigned>(i + 1);
    eleven.chan[i].coil_mode = COIL_ABS;
  }
  // Changed in the data set before the dialog opens; updateTesterConfig has to bring it into the
  // table, where it reads 20.
  Dset[0]->chans[0].span = 496;
  struct {
    std::string spanAfter, testerAfterClear, comment;
  } seen;
  // Lives outside the steps because print() runs a message loop in which ticks go on. The first
  // entry sets it, and entries during that loop return at once instead of printing again.
  bool printing = false;
  TickSteps steps({[&] {
                     SummaryDlg *d = Shown();
                     if (!d) return false;
                     d->updateTesterConfig();
                     seen.spanAfter = CellText(d->getTable(), 0, SC_SPAN);
                     d->getComment()->setText(JString(L"kept"), false);
                     // The answer is queued before the question is asked, since clearSummary waits
                     // for it.
                     boxes.answer(IDYES);
                     d->clearSummary();
                     seen.testerAfterClear = Field(d, VF_TESTER);
                     seen.comment = Narrow(d->getComment()->getText());
                     // Moves to the data set with eleven channels, which is the one printed.
                     d->showDataSet(3);
                     return true;
                   },
                   [&] {
                     SummaryDlg *d = Shown();
                     if (printing) return false; // ticks inside the Print dialog's loop wait
                     printing = true;
                     // print() blocks until its dialog is closed, so the driver that presses OK
                     // has to be set up before the call and joined after it.
                     DialogDriver printDialog(L"", [](HWND dialog) { PressButton(dialog, IDOK); });
                     d->print();
                     printDialog.join();
                     // Meant for the question about saving, which appears only when the posted
                     // Cancel is handled, after this step has returned.
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowSummary(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(" 20", seen.spanAfter) << "the data set's span";
  EXPECT_EQ("", seen.testerAfterClear);
  EXPECT_EQ("kept", seen.comment) << "clearing keeps the comment";
  // The order of the boxes is checked as well: first the question of Clear, then that of Cancel,
  // so each queued answer met its own question.
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ("Are you sure?", Narrow(boxes.all()[0].text));
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ("Summary unchanged.", owner->status());
  EXPECT_NE(JString(L"kept"), Dset[0]->summary.text) << "No discards the edits";

  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Summary", earlierJobs, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  // Finding the heading and the eleventh row on page 1 shows that the whole listing fits on the
  // single page.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"summary_dialog_print",
                               {{1, "CHAN FREQ      SPAN ROT"}, {1, "11 1,100,000"}}));
  // Removed last, once the pages have been kept and compared.
  RemovePdfs(pdfs);
}
