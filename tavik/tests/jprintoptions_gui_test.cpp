// The print options dialog on real windows: its controls loaded from the
// arguments and read back, OK and Cancel with their questions, and the menu
// commands with the system's file dialogs answered from a second thread. The
// test runs in a project folder of its own (the current folder).
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprintoptions.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtabwin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <thread>

// One application object serves all the tests. SetUp gives it the current owner as main window,
// and TearDown withdraws that before the owner is deleted.
static TestApplication app("Print Options Test");

namespace {

std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// The main window that owns the dialogs under test. It is built in two steps, constructor and then
// init with its arguments, so tests obtain it through make. The caller deletes it. status() reads
// the first message field, where the dialog reports that nothing was changed.
class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Report") {}
  static Owner *make() {
    JArgList list;
    list.add(WA_X, 10);
    list.add(WA_Y, 10);
    list.add(WA_CLIENT_WIDTH, 300);
    list.add(WA_CLIENT_HEIGHT, 100);
    list.add(WA_MESSAGE_BOX, true);
    Owner *w = new Owner;
    w->init(nullptr, &list);
    return w;
  }
  std::string status() { return Text(getMessageWin()->field(0)->getText()); }
};

// Answers the next system file dialog with a path.
DialogDriver::Steps ChooseFile(std::wstring const &path) {
  // The path is captured by value because the steps run later, on the driver's thread, when the
  // caller's string may be gone.
  return [path](HWND d) {
    SetFileNameField(d, path);
    PressButton(d, IDOK);
  };
}

// The values differ from the defaults that Set Defaults is expected to bring back (size 14 against
// 20, left margin 1.0 against 0.75, separators off against on), so a restored value can be told
// from a kept one. The four margins also differ from each other, which would expose a mix-up
// between their buttons.
JTablePrintArg SampleArgs() {
  JTablePrintArg a(JString("Tube Report"));
  a.marginLeft = 1.0;
  a.marginTop = 0.75;
  a.marginRight = 0.25;
  a.marginBottom = 0.5;
  a.drawSeparators = 0;
  JReportSection &t = a.section(RS_REPORT_TITLE);
  t.text = "Inspection Results";
  t.fontFace = "Arial";
  t.pointSize = 14;
  t.color = RGB(0, 0, 128);
  t.align = 2;
  t.spacing = 0.3;
  a.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  a.section(RS_REPORT_FOOTER).align = 7; // not an alignment
  return a;
}

// Gives each test an empty project folder as the current folder, since the dialog's paths such as
// print_options\tubes.opt are relative, and a visible owner window.
class PrintOptionsGui : public ::testing::Test {
protected:
  void SetUp() override {
    // The window classes have to be registered before the owner creates its window.
    RegisterToolkitClasses();
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    previous = here;
    project.reset(new TempDir);
    // A failed ASSERT here ends SetUp and the test body is not run, so no option files are written
    // into the folder the tests were started from.
    ASSERT_TRUE(SetCurrentDirectoryW(project->path().c_str()));
    owner = Owner::make();
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
  }
  // The order matters. The application lets go of the owner before it is deleted, and messages
  // still queued are handled next. The current folder is put back before the project folder goes,
  // because Windows does not remove a folder that is a process's current one.
  void TearDown() override {
    app.setMainWindow(nullptr);
    delete owner;
    PumpPending();
    SetCurrentDirectoryW(previous.c_str());
    project.reset();
  }
  std::wstring inProject(std::wstring const &name) { return project->file(name); }
  // A dialog shown without its loop, for commands called one by one.
  JQueryOptionDlg *open(JTablePrintArg *args, JString *path) {
    // Tests delete a dialog opened this way themselves; one handed to ShowModal is not touched
    // again afterwards.
    JQueryOptionDlg *d = new JQueryOptionDlg(owner, args, path);
    d->show(true);
    Settle(200);
    return d;
  }

  std::wstring previous;
  // Held by pointer so that TearDown can choose the moment the folder is removed.
  std::unique_ptr<TempDir> project;
  // Null until SetUp has made the window, so TearDown may delete it even after SetUp stopped
  // early.
  Owner *owner = nullptr;
};

} // namespace

TEST_F(PrintOptionsGui, ControlsShowTheArgumentsAndTheirLook) {
  JTablePrintArg args = SampleArgs();
  JString path("print_options\\tubes.opt");
  JQueryOptionDlg *d = open(&args, &path);
  // The caption shows the file name without its folder.
  EXPECT_EQ(Text(d->getCaption()), "Print Options - tubes.opt");
  EXPECT_TRUE(FileExists(JString(inProject(L"print_options").c_str()))); // the project chooser's folder

  PrintSectionControls const &t = d->getSectionControls(RS_REPORT_TITLE);
  ASSERT_TRUE(t.text != nullptr);
  EXPECT_EQ(Text(t.text->getText()), "Inspection Results");
  EXPECT_EQ(t.size->getValue(), 14);
  EXPECT_EQ(Text(t.font->getCurString()), "Arial");
  EXPECT_EQ(Text(t.align->getCurString()), "Right");
  EXPECT_EQ(t.color->getColor(), RGB(0, 0, 128));
  EXPECT_DOUBLE_EQ(t.spacing->getValue(), 0.3);
  EXPECT_EQ(t.text->getTextForeground(), RGB(0, 0, 128)); // the text box in the section's look
  // The body has no text box and only "Left"; an unknown alignment shows "???".
  PrintSectionControls const &body = d->getSectionControls(RS_REPORT_BODY);
  EXPECT_TRUE(body.text == nullptr);
  EXPECT_EQ(body.align->getCount(), 1);
  EXPECT_EQ(Text(d->getSectionControls(RS_REPORT_FOOTER).align->getCurString()), "???");
  EXPECT_EQ(d->getSectionControls(RS_PAGE_FOOTER).align->getCount(), 3);
  EXPECT_DOUBLE_EQ(d->getMarginButton(0)->getValue(), 1.0);
  EXPECT_DOUBLE_EQ(d->getMarginButton(3)->getValue(), 0.5);
  EXPECT_FALSE(d->getSeparatorBox()->getState());
  // Filling the controls from the arguments must not count as a change, or Cancel would ask about
  // edits nobody made.
  EXPECT_FALSE(d->isAnyModified());
  EXPECT_FALSE(SaveWindowBmp(d->getWindow(), L"print_options_headers").empty());
  d->getTabWin()->setCurTab(2, false);
  Settle(200);
  EXPECT_FALSE(SaveWindowBmp(d->getWindow(), L"print_options_options").empty());

  // Read back: an unknown alignment stays what it was.
  d->readControls();
  EXPECT_EQ(d->getOptions().args.section(RS_REPORT_FOOTER).align, 7);
  EXPECT_EQ(d->getOptions().args.section(RS_REPORT_TITLE).align, 2);
  delete d;
}

TEST_F(PrintOptionsGui, FontSizeAndColourChangesRestyleTheTextBox) {
  JTablePrintArg args = SampleArgs();
  JQueryOptionDlg *d = open(&args, nullptr);
  PrintSectionControls const &t = d->getSectionControls(RS_REPORT_TITLE);
  // Both helpers ask the text box for its font on each call, so they see the font in use after a
  // change and not one remembered from before.
  auto face = [&] {
    LOGFONTW lf = {};
    GetObjectW(t.text->getFont(), sizeof lf, &lf);
    return Narrow(lf.lfFaceName);
  };
  auto height = [&] {
    LOGFONTW lf = {};
    GetObjectW(t.text->getFont(), sizeof lf, &lf);
    // Windows gives a negative height for character height and a positive one for cell height, so
    // just the size is compared.
    return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  };
  EXPECT_EQ(face(), "Arial");
  ASSERT_GT(t.font->getCount(), 1);
  // Picks a list entry other than the current Arial: the first one, or the second if Arial comes
  // first. That is why at least two fonts are required above.
  int other = Text(t.font->getListString(0)) == "Arial" ? 1 : 0;
  std::string otherFace = Text(t.font->getListString(other));
  t.font->setCurSel(other, true); // as the user's choice reports it
  EXPECT_EQ(face(), otherFace);
  long before = height();
  t.size->arrowHandler(1, true); // ten points up
  EXPECT_EQ(t.size->getValue(), 24);
  EXPECT_GT(height(), before);
  t.color->arrowHandler(1, false);
  // The colour that follows is not fixed here; what counts is that the text box matches the
  // button.
  EXPECT_EQ(t.text->getTextForeground(), t.color->getColor());
  EXPECT_TRUE(d->isAnyModified());
  delete d;
}

TEST_F(PrintOptionsGui, OkStoresTheFileAndGivesTheArgumentsBack) {
  JTablePrintArg args = SampleArgs();
  JString path("print_options\\tubes.opt");
  JQueryOptionDlg *d = new JQueryOptionDlg(owner, &args, &path);
  PrintSectionControls const &t = d->getSectionControls(RS_REPORT_TITLE);
  // The true reports the text as a user's change. The size and margin below are set without such a
  // flag and are still expected in the result, so OK must read the controls' present values.
  t.text->setText(JString("Edited Title"), true);
  t.size->setValue(18);
  d->getMarginButton(1)->setValue(1.5);
  // Has to exist before ShowModal, which does not return until the dialog closes. The button
  // already has its window, since the constructor creates the controls.
  ClickWhenShown ok(d->getOkButton()->getWindow());
  BoxRecorder boxes;
  EXPECT_TRUE(ShowModal(d));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Text(args.section(RS_REPORT_TITLE).text), "Edited Title");
  EXPECT_EQ(args.section(RS_REPORT_TITLE).pointSize, 18);
  EXPECT_DOUBLE_EQ(args.marginTop, 1.5);
  EXPECT_EQ(Text(args.title), "Tube Report"); // the job's name stays the caller's
  EXPECT_EQ(Text(path), "print_options\\tubes.opt");

  JTablePrintArg stored;
  // Loads into fresh arguments, so the values checked below come from the disk and not from the
  // dialog's memory.
  ASSERT_TRUE(LoadPrintOptions(JString(inProject(L"print_options\\tubes.opt").c_str()), stored));
  EXPECT_EQ(Text(stored.section(RS_REPORT_TITLE).text), "Edited Title");
  EXPECT_DOUBLE_EQ(stored.marginTop, 1.5);
  EXPECT_EQ(stored.drawSeparators, 0);
}

TEST_F(PrintOptionsGui, WithoutAPathTheProjectsDefaultFileIsTheCurrentOne) {
  JTablePrintArg args = SampleArgs();
  // An empty path, unlike a null one, gives the dialog a place to return the name of the file it
  // used.
  JString path;
  JQueryOptionDlg *d = new JQueryOptionDlg(owner, &args, &path);
  EXPECT_EQ(Text(d->getCaption()), "Print Options - default.opt");
  // Nothing is edited here, yet OK is expected to write the file.
  ClickWhenShown ok(d->getOkButton()->getWindow());
  EXPECT_TRUE(ShowModal(d));
  EXPECT_EQ(Text(path), "print_options\\default.opt");
  EXPECT_TRUE(FileExists(JString(inProject(L"print_options\\default.opt").c_str())));
}

TEST_F(PrintOptionsGui, CancelAsksAboutChangesAndNoClosesWithoutStoring) {
  JTablePrintArg args = SampleArgs();
  JString path("print_options\\tubes.opt");
  // An answer of 0 means that no question is expected, so none is prepared. The Yes row comes last
  // because it is the one that changes args, which all rows share.
  struct Case {
    char const *what;
    bool modify;
    int answer;
    bool accepted;
    bool stored;
  } const cases[] = {
      {"unchanged", false, 0, false, false},
      {"changed, No", true, IDNO, false, false},
      {"changed, Yes acts as OK", true, IDYES, true, true},
  };
  for (auto const &c : cases) {
    // Each row starts without the file and with an empty status, so that neither can be left over
    // from the row before.
    DeleteFileW(inProject(L"print_options\\tubes.opt").c_str());
    owner->clearMessageWin();
    JQueryOptionDlg *d = new JQueryOptionDlg(owner, &args, &path);
    if (c.modify) d->getSectionControls(RS_PAGE_HEADER).text->setText(JString("typed"), true);
    BoxRecorder boxes;
    if (c.answer) boxes.answer(c.answer);
    ClickWhenShown cancel(d->getCancelButton()->getWindow());
    EXPECT_EQ(ShowModal(d), c.accepted) << c.what;
    EXPECT_EQ(boxes.count(), c.modify ? 1u : 0u) << c.what;
    if (c.modify) {
      EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?") << c.what;
    }
    EXPECT_EQ(FileExists(JString(inProject(L"print_options\\tubes.opt").c_str())), c.stored) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(owner->status(), "No changes to print options.") << c.what;
    }
  }
  EXPECT_EQ(Text(args.section(RS_PAGE_HEADER).text), "typed"); // from the Yes
}

TEST_F(PrintOptionsGui, CancelAnsweredWithCancelKeepsTheDialogOpen) {
  JTablePrintArg args = SampleArgs();
  JQueryOptionDlg *d = open(&args, nullptr);
  d->getSectionControls(RS_REPORT_HEADER).text->setText(JString("typed"), true);
  BoxRecorder boxes;
  boxes.answer(IDCANCEL);
  // Called directly, without a modal loop, so the dialog can still be examined after the handler
  // returns.
  d->cancelHandler();
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_TRUE(d->isWindowVisible());
  EXPECT_FALSE(d->isOk());
  delete d;
}

TEST_F(PrintOptionsGui, SetDefaultsKeepsTheTextsAndRestoresTheLooks) {
  JTablePrintArg args = SampleArgs();
  args.section(RS_REPORT_VERSION).text = "old version line";
  JQueryOptionDlg *d = open(&args, nullptr);
  // This text exists only in the control, not in args. Finding it again after the command shows
  // that the texts are taken from the controls before the defaults are loaded.
  d->getSectionControls(RS_REPORT_HEADER).text->setText(JString("Typed header"), true);
  d->menuHandler(PO_SET_DEFAULTS, 0);
  PrintSectionControls const &t = d->getSectionControls(RS_REPORT_TITLE);
  EXPECT_EQ(Text(t.text->getText()), "Inspection Results");
  EXPECT_EQ(t.size->getValue(), 20);
  EXPECT_EQ(Text(t.font->getCurString()), "Times New Roman");
  EXPECT_EQ(Text(t.align->getCurString()), "Center");
  EXPECT_EQ(Text(d->getSectionControls(RS_REPORT_HEADER).text->getText()), "Typed header");
  // rfind with position 0 tests for a prefix, because it tries no later place. The version line is
  // the exception among the texts: it is renewed, and the old one set above must disappear.
  EXPECT_EQ(Text(d->getSectionControls(RS_REPORT_VERSION).text->getText()).rfind("Tolvaran Quellaform ", 0), 0u);
  EXPECT_DOUBLE_EQ(d->getMarginButton(0)->getValue(), 0.75);
  EXPECT_TRUE(d->getSeparatorBox()->getState());
  EXPECT_TRUE(d->isAnyModified()); // the defaults are in no file yet
  delete d;
}

TEST_F(PrintOptionsGui, SaveAsOpenExportAndImport) {
  JTablePrintArg args = SampleArgs();
  JQueryOptionDlg *d = open(&args, nullptr);
  EXPECT_EQ(Text(d->getCaption()), "Print Options - default.opt");

  // Save As: a file of the user's choice becomes the current one.
  {
    // The driver must be waiting before the command runs, since menuHandler stays inside the file
    // dialog until it is answered. join comes before found() so that the result is final.
    DialogDriver chooser(L"", ChooseFile(inProject(L"print_options\\first.opt")));
    d->menuHandler(PO_SAVE_AS, 0);
    chooser.join();
    EXPECT_TRUE(chooser.found());
  }
  EXPECT_EQ(Text(d->getCaption()), "Print Options - first.opt");
  // Save As writes just the chosen file, not the one that was current before.
  EXPECT_FALSE(FileExists(JString(inProject(L"print_options\\default.opt").c_str())));
  JTablePrintArg back;
  ASSERT_TRUE(LoadPrintOptions(JString(inProject(L"print_options\\first.opt").c_str()), back));
  EXPECT_EQ(Text(back.section(RS_REPORT_TITLE).text), "Inspection Results");

  // A second file with another title, made apart from the dialog.
  PrintOptions other;
  other.args.section(RS_REPORT_TITLE).text = "Other Title";
  ASSERT_TRUE(other.store(JString(inProject(L"print_options\\other.opt").c_str()), true));

  // Open after a change: the question first (No), then the file.
  d->getSectionControls(RS_REPORT_TITLE).text->setText(JString("unsaved"), true);
  {
    BoxRecorder boxes;
    // No discards the edit and still goes on to the file chooser, so "unsaved" is replaced by the
    // title from the file.
    boxes.answer(IDNO);
    DialogDriver chooser(L"", ChooseFile(inProject(L"print_options\\other.opt")));
    d->menuHandler(PO_OPEN, 0);
    chooser.join();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "Do you with do save changes first?");
  }
  EXPECT_EQ(Text(d->getSectionControls(RS_REPORT_TITLE).text->getText()), "Other Title");
  EXPECT_EQ(Text(d->getCaption()), "Print Options - other.opt");
  EXPECT_FALSE(d->isAnyModified());

  // Export to the master folder: stored there, the current file stays.
  TempDir master;
  // This edit is saved nowhere before the export, so finding it in the exported file shows that
  // the controls' contents are written.
  d->getSectionControls(RS_PAGE_HEADER).text->setText(JString("Exported header"), true);
  {
    DialogDriver chooser(L"", ChooseFile(master.file(L"shared.opt")));
    d->menuHandler(PO_EXPORT, 0);
    chooser.join();
  }
  ASSERT_TRUE(LoadPrintOptions(JString(master.file(L"shared.opt").c_str()), back));
  EXPECT_EQ(Text(back.section(RS_PAGE_HEADER).text), "Exported header");
  // Exporting does not make the exported file the current one, unlike Save As above and the import
  // below.
  EXPECT_EQ(Text(d->getCaption()), "Print Options - other.opt");

  // Import from the master folder: copied into the project, loaded, current.
  PrintOptions masterCopy;
  masterCopy.args.section(RS_REPORT_TITLE).text = "Master Title";
  ASSERT_TRUE(masterCopy.store(JString(master.file(L"standard.opt").c_str()), true));
  {
    BoxRecorder boxes;
    boxes.answer(IDNO); // the export left the header changed
    DialogDriver chooser(L"", ChooseFile(master.file(L"standard.opt")));
    d->menuHandler(PO_IMPORT, 0);
    chooser.join();
  }
  // The import is expected to leave a copy under the same name in the project, and the caption
  // then names that copy.
  EXPECT_TRUE(FileExists(JString(inProject(L"print_options\\standard.opt").c_str())));
  EXPECT_EQ(Text(d->getSectionControls(RS_REPORT_TITLE).text->getText()), "Master Title");
  EXPECT_EQ(Text(d->getCaption()), "Print Options - standard.opt");

  // A chooser left without a name changes nothing.
  {
    DialogDriver chooser(L"", [](HWND f) { PressButton(f, IDCANCEL); });
    d->menuHandler(PO_SAVE_AS, 0);
    chooser.join();
  }
  EXPECT_EQ(Text(d->getCaption()), "Print Options - standard.opt");
  delete d;
}

TEST_F(PrintOptionsGui, EditPrintOptionsRunsTheDialogModally) {
  JTablePrintArg args = SampleArgs();
  JString path("print_options\\modal.opt");
  // EditPrintOptions blocks this thread, so a second one finds the dialog by its caption and
  // closes it.
  std::thread closer([] {
    HWND d = WaitForProcessWindow(L"Print Options - modal.opt");
    if (!d) return;
    Sleep(200);
    // Posting returns at once and leaves the close command to the dialog's own message loop on the
    // test's thread.
    PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); // the close box cancels
  });
  BoxRecorder boxes;
  EXPECT_FALSE(EditPrintOptions(owner, &args, &path));
  // A std::thread must be joined before it is destroyed, otherwise the program is terminated.
  closer.join();
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(owner->status(), "No changes to print options.");

  // Without arguments of the caller's, the file's own are edited.
  PrintOptions onFile;
  onFile.args.section(RS_REPORT_TITLE).text = "From the file";
  ASSERT_TRUE(onFile.store(JString(inProject(L"print_options\\modal.opt").c_str()), true));
  // With null arguments the dialog has no values from the caller, so the title shown can come only
  // from the file stored just above.
  JQueryOptionDlg *d = open(nullptr, &path);
  EXPECT_EQ(Text(d->getSectionControls(RS_REPORT_TITLE).text->getText()), "From the file");
  delete d;
}
