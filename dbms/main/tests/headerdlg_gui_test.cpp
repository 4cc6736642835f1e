// The map header dialog on real windows, run from the HEADER toggle: the
// caption's '*' following the edits, EXPAND held and released, the macro list,
// OK without a file name (the name asked for and refused, the header applied
// as one undoable step), Cancel, and the template files: stored byte for
// byte, a version-1 template changing only the texts, a damaged one changing
// nothing, an Import answered No loading nothing.
#include "dbasefixture.h"
#include <dbms/headerdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jrangebtn.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/dialogdriver.h>
#include <functional>

using namespace dbasefixture;

namespace {

// Opens the map header dialog through EditMapHeader, works its controls from inside and checks
// what reaches the legend, the undo steps and the template files. EditMapHeader returns only when
// the dialog has closed, so HeaderDialog::run hands the steps to a TickSteps driver first, and
// each tick finds the dialog by its caption. Steps put what they read into locals, which the test
// compares after run. The last step has to press OK or Cancel, and answers to message boxes are
// queued before run.
BOOL CALLBACK FindHeaderDlg(HWND hwnd, LPARAM param) {
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  // Only the start of the caption is compared, since the file name and the star after it change
  // with the edits.
  if (IsWindowVisible(hwnd) && std::wstring(title).rfind(L"Map Header - ", 0) == 0) {
    *reinterpret_cast<HWND *>(param) = hwnd;
    // FALSE ends the enumeration at the first match; it does not report a failure.
    return FALSE;
  }
  return TRUE;
}

// The open header dialog (its caption changes with the edits), or null.
HeaderDlg *OpenHeaderDlg() {
  HWND found = nullptr;
  // The dialog runs on the test's own thread, so the windows of this thread are enough.
  EnumThreadWindows(GetCurrentThreadId(), &FindHeaderDlg, reinterpret_cast<LPARAM>(&found));
  return found ? dynamic_cast<HeaderDlg *>(WindowFromHandle(found)) : nullptr;
}

// Text typed over the whole text of a control, as the keyboard replaces a selection.
void Type(JEditControl *control, wchar_t const *text) {
  // 0 to -1 selects the whole text, so the next message replaces all of it; an empty string thus
  // clears the control.
  SendMessageW(control->getControl(), EM_SETSEL, 0, -1);
  SendMessageW(control->getControl(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

std::string CaptionOf(JWindow *w) {
  wchar_t text[256] = {};
  GetWindowTextW(w->getWindow(), text, 256);
  return Narrow(text);
}

class HeaderDialog : public DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    makeWindow();
  }
  // Runs the dialog from the HEADER toggle; each step gets the open dialog.
  void run(std::vector<std::function<bool(HeaderDlg *)>> const &steps) {
    std::vector<TickSteps::Step> ticks;
    for (auto const &s : steps)
      ticks.push_back([s] {
        HeaderDlg *d = OpenHeaderDlg();
        // False while no dialog is open, so the step is tried again at a later tick.
        return d && s(d);
      });
    TickSteps driver(ticks);
    // The toggle is set as a click would leave it, and put back once the dialog has closed.
    db->headerToggle->setState(1);
    EditMapHeader(db, db->headerToggle);
    db->headerToggle->setState(0);
  }
};

} // namespace

TEST_F(HeaderDialog, TheCaptionMarksAnEditAndCancelAsksBeforeLeavingTheHeader) {
  std::vector<std::string> captions;
  boxes.answer(IDNO);
  run({[&](HeaderDlg *d) {
         captions.push_back(CaptionOf(d));
         Type(d->getHeaderText(), L"A title");
         captions.push_back(CaptionOf(d));
         // Back to the text the dialog opened with. The star goes again, so the caption follows
         // the difference from the start and not the mere fact of an edit.
         Type(d->getHeaderText(), L"");
         captions.push_back(CaptionOf(d));
         d->getSize(0)->setValue(14); // a size alone: no new caption, but a change
         captions.push_back(CaptionOf(d));
         SaveWindowBmp(d->getWindow(), L"dbms_header_dialog");
         // Posted rather than sent, so the step can return before the click is handled and the
         // save question comes up.
         PostClick(d->getCancelButton());
         return true;
       }});
  EXPECT_EQ((std::vector<std::string>{"Map Header -  ", "Map Header - *", "Map Header -  ", "Map Header -  "}),
            captions);
  // The question comes although the last caption had no star: the size changed to 14 counts as a
  // change. After the No the legend keeps its 20.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(20, db->legend.header.headerSize1);
  EXPECT_EQ("Header unchanged.", status());
  EXPECT_EQ(0, db->undoCount());
}

TEST_F(HeaderDialog, ExpandShowsTheExpansionWhileHeldAndStoresNothing) {
  std::string held, released, heldLine, releasedLine;
  boxes.answer(IDNO); // Cancel's question
  run({[&](HeaderDlg *d) {
         d->getHeaderText()->setText(JString(L"[SITE CODE] [MAP TUBE COUNT]"), true);
         MouseEvent press;
         press.kind = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
         // The handler is called directly with a press and later a release, so the expanded text
         // can be read in between, while the button counts as held.
         d->expandEvent(d->getExpand(), &press);
         held = Narrow(d->getHeaderText()->getText());
         heldLine = Narrow(d->getMessageWin()->field(0)->getText());
         MouseEvent release;
         release.kind = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
         d->expandEvent(d->getExpand(), &release);
         released = Narrow(d->getHeaderText()->getText());
         releasedLine = Narrow(d->getMessageWin()->field(0)->getText());
         PostClick(d->getCancelButton());
         return true;
       }});
  // In the demo project [SITE CODE] expands to DMO and [MAP TUBE COUNT] to its 200 tubes.
  EXPECT_EQ("DMO 200", held);
  EXPECT_EQ("Expand macros.", heldLine);
  EXPECT_EQ("[SITE CODE] [MAP TUBE COUNT]", released);
  EXPECT_EQ("Show template.", releasedLine);
  EXPECT_TRUE(db->legend.header.headerTemplate.isNull());
}

TEST_F(HeaderDialog, TheMacroListOffersEveryMacroAndInsertsTheChosenOne) {
  // A macro of the user's, set before the dialog opens, so the list has to offer one more than the
  // system macros.
  DbmsOpt.userMacros.set(JString(L"[INSPECTOR]"), "%s", "Ann");
  int count = 0;
  std::string inserted;
  boxes.answer(IDNO); // Cancel's question
  run({[&](HeaderDlg *d) {
         // The opening event comes before the count and the selection, as a user opens the list
         // before choosing. Both events are handed to the handler by hand.
         ComboBoxEvent opening(d->getMacros(), ComboBoxEvent::OPENING);
         d->macroEvent(d->getMacros(), &opening);
         count = d->getMacros()->getCount();
         d->getMacros()->selectString(L"[INSPECTOR]");
         ComboBoxEvent chosen(d->getMacros(), ComboBoxEvent::SELECTED);
         d->macroEvent(d->getMacros(), &chosen);
         inserted = Narrow(d->getHeaderText()->getText());
         PostClick(d->getCancelButton());
         return true;
       }});
  EXPECT_EQ(DbmsOpt.systemMacros.numEntry() + 1, count);
  EXPECT_EQ("[INSPECTOR]", inserted);
}

TEST_F(HeaderDialog, OkWithoutAFileNameAsksForOneAndAppliesTheHeaderEvenWhenRefused) {
  // OK asks for a file name because the header has none yet; the driver cancels that chooser.
  DialogDriver chooser(L"", [](HWND dialog) { PressButton(dialog, IDCANCEL); });
  run({[&](HeaderDlg *d) {
         d->getHeaderText()->setText(JString(L"Plant [SITE CODE]"), true);
         PostClick(d->getOkButton());
         return true;
       }});
  // The driver has to be finished before found() tells whether the chooser came up.
  chooser.join();
  EXPECT_TRUE(chooser.found());
  EXPECT_EQ("Plant [SITE CODE]", Narrow(db->legend.header.headerTemplate));
  // The template keeps the macro while the text holds its expansion, so the two differ after one
  // OK.
  EXPECT_EQ("Plant DMO", Narrow(db->legend.header.headerText));
  EXPECT_EQ("Set Map Header", Narrow(db->undoLabel()));
  EXPECT_TRUE(db->legend.modified);
  EXPECT_EQ("Set new map header.", status());
  // A single undo brings the empty header back, so template and text were set in one step.
  db->undo();
  EXPECT_TRUE(db->legend.header.headerTemplate.isNull());
}

TEST_F(HeaderDialog, TemplatesAreStoredByteForByteAndLoadedIntoTheEditedHeader) {
  CreateDirectoryW(file(L"map_headers").c_str(), nullptr);
  std::wstring stored = file(L"map_headers\\plant.hdr");
  dbmsbytes::Header v1;
  v1.headerText = L"old text";
  v1.headerTemplate = L"old template";
  // The 1 writes the file as version 1; the other template files here are written without it.
  ASSERT_TRUE(dbmsbytes::HeaderTemplateFile(v1, 1).saveTo(file(L"map_headers\\old.hdr")));
  std::vector<uint8_t> bad = dbmsbytes::HeaderTemplateFile(v1).get();
  // Six bytes cut off the end, so the file stops before the header is complete.
  bad.resize(bad.size() - 6);
  ASSERT_TRUE(WriteFileBytes(file(L"map_headers\\bad.hdr"), bad));
  std::string afterStore, afterBad, templateAfterBad, fontAfterOld, textAfterOld;
  // Starts as true, so the check for false also fails if the step never gets as far as the load.
  bool loadedBad = true;
  size_t boxesAfterBad = 0;
  // Answers are queued in the order in which the boxes come: the load's error first, Cancel's
  // question last.
  boxes.answer(IDOK); // the load's error
  boxes.answer(IDNO); // Cancel's question
  run({[&](HeaderDlg *d) {
         d->getHeaderText()->setText(JString(L"Plant"), true);
         d->getSize(2)->setValue(9);
         EXPECT_TRUE(d->storeHeader(JString(stored.c_str()), true));
         afterStore = CaptionOf(d);
         loadedBad = d->loadHeader(JString(file(L"map_headers\\bad.hdr").c_str()));
         // Counted inside the step, because Cancel's question adds another box later.
         boxesAfterBad = boxes.count();
         afterBad = CaptionOf(d);
         templateAfterBad = Narrow(d->getHeaderText()->getText());
         d->getFont(0)->setText(JString(L"Arial"));
         // Takes the font from the control into the edited header, so that the load that follows
         // has a value it could wrongly replace.
         d->readControls();
         EXPECT_TRUE(d->loadHeader(JString(file(L"map_headers\\old.hdr").c_str())));
         fontAfterOld = Narrow(d->edited().headerFont1);
         textAfterOld = Narrow(d->getHeaderText()->getText());
         PostClick(d->getCancelButton());
         return true;
       }});
  dbmsbytes::Header want;
  want.headerTemplate = L"Plant";
  // The dialog was given only a template and a footer size; the footer text expected here is the
  // one the header has without any edit.
  want.footerTemplate = L"Tolvaran International Corp., DBMS Rev 6.2, [CUR DATETIME]";
  want.footerSize = 9;
  EXPECT_EQ(dbmsbytes::HeaderTemplateFile(want).get(), ReadFileBytes(stored));
  EXPECT_EQ("Map Header - plant.hdr*", afterStore);
  EXPECT_FALSE(loadedBad);
  EXPECT_EQ(1u, boxesAfterBad);
  // The first box by index, as the last one is Cancel's question.
  EXPECT_NE(std::string::npos, boxes.all()[0].title.find(L"(03-1037)"));
  EXPECT_EQ(0u, Narrow(boxes.all()[0].text).find("Could not load map header."));
  EXPECT_EQ("Map Header - plant.hdr*", afterBad);
  EXPECT_EQ("Plant", templateAfterBad);
  EXPECT_EQ("Arial", fontAfterOld); // a version-1 template changes only the texts
  EXPECT_EQ("old template", textAfterOld);
}

TEST_F(HeaderDialog, ImportOfANameThatExistsAsksAndNoLoadsNothing) {
  std::wstring install = tmp.file(L"install");
  CreateDirectoryW(install.c_str(), nullptr);
  dbmsbytes::Header h;
  h.headerTemplate = L"from the user folder";
  ASSERT_TRUE(dbmsbytes::HeaderTemplateFile(h).saveTo(install + L"\\same.hdr"));
  CreateDirectoryW(file(L"map_headers").c_str(), nullptr);
  h.headerTemplate = L"the project's";
  // The same name in both folders but different texts, so the text shown would tell which file had
  // been loaded.
  ASSERT_TRUE(dbmsbytes::HeaderTemplateFile(h).saveTo(file(L"map_headers\\same.hdr")));
  std::string shown;
  boxes.answer(IDNO);
  run({[&](HeaderDlg *d) {
         d->importHeader(JString((install + L"\\same.hdr").c_str()));
         shown = Narrow(d->getHeaderText()->getText());
         PostClick(d->getCancelButton());
         return true;
       }});
  // The one box is the overwrite question. Cancel asked nothing, since the refused import left the
  // header unchanged.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("File already exists.\nDo you wish to overwrite it?", boxes.lastText());
  EXPECT_EQ("", shown);
}
