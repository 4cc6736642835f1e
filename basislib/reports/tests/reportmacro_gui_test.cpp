// The macro editor on real windows: a report window on the project's macros
// file with its own menus and caption, leaving data set 1's report alone, and
// OK storing the macros and loading them into the library's macro set; the
// right click of a report grid without macros.
#include "../../datamodel/tests/basistest.h"
#include "editorfixtures.h"
#include "reportbytes.h"
#include <basislib/reportmacro.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

using namespace editorfixture;

// Runs the macro editor and a report grid in real windows. Two tests write a macros file, open
// ReportMacroDlg modally and act on it from a TickSteps step while the modal call is running, then
// check the stored file or the loaded RptMac. The third sends mouse messages to a grid inside a
// host window. RptMac and the file at DEFAULT_REPT_MACRO_FILE are shared state, so a test sets up
// the one it depends on before acting.
static TestApplication app("Report Macro Test");

namespace {

// Makes a text line of one cell per character and marks the cells from "from" up to, but not
// including, "to". The defaults give an empty range, so nothing is marked. With 4 and 9, "CAL
// ..... STARTED" has its five dots marked.
reportbytes::EntryRec TextRec(std::wstring const &text, unsigned macro = 0, size_t from = 0, size_t to = 0) {
  reportbytes::EntryRec e;
  for (size_t i = 0; i < text.size(); ++i) {
    reportbytes::Cell c;
    c.ch = text[i];
    if (i >= from && i < to) c.macro = macro;
    e.header.push_back(c);
  }
  return e;
}

std::vector<std::string> TopMenus(HMENU menu) {
  std::vector<std::string> names;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) names.push_back(Narrow(GetMenuStringW(menu, i, MF_BYPOSITION)));
  return names;
}

bool HasItem(HMENU menu, int id) {
  HMENU holder = nullptr;
  int pos = 0;
  return FindPos(menu, id, &holder, &pos);
}

class Host : public JMainWin {
public:
  Host() : JMainWin(L"Macro Host") {}
};

} // namespace

TEST(MacroEditor, ItsMenusCaptionAndOk) {
  RegisterToolkitClasses();
  WithDataSets sets;
  BoxRecorder boxes;
  reportbytes::ReportFile({TextRec(L"[start cal]"), TextRec(L"CAL ..... STARTED", MACRO_CAL_NUMBER, 4, 9),
                           TextRec(L"[end cal]"), TextRec(L"CAL ENDED")})
      .saveTo(DEFAULT_REPT_MACRO_FILE);
  // Gives data set 1 an entry and a file name that would show if the editor worked on that report
  // instead of its own.
  Dset[0]->report.addEntry(Call(1, 1, 1, "VOL"));
  Dset[0]->report.fileName = "reports\\untouched.rep";
  std::string caption;
  std::vector<std::string> menus;
  // Each value starts as the opposite of what is expected, so a reading that was not taken cannot
  // pass.
  bool importMacros = false, open = true, saveAs = true, saveCopy = true, attribShown = false;
  int lines = -1;
  ReportMacroDlg *d = new ReportMacroDlg(nullptr);
  // The dialog is read while it is open and the results are kept in locals; after ShowModal the
  // test uses only those copies.
  TickSteps steps({[&] {
    caption = Narrow(d->getCaption());
    HMENU menu = d->getMenu();
    menus = TopMenus(menu);
    importMacros = HasItem(menu, RD_IMPORT_MACROS) && HasItem(menu, RD_EXPORT_MACROS);
    open = HasItem(menu, RD_OPEN);
    saveAs = HasItem(menu, RD_SAVE_AS);
    saveCopy = HasItem(menu, RD_SAVE_COPY);
    attribShown = d->getEditor()->isAttribMenuShown();
    lines = d->getEditor()->numLine();
    // The file has four lines, numbered from 0, so 4 is the position after the last one. The blank
    // line therefore joins "end cal", which is why that macro has two lines below.
    d->getEditor()->insertBlankLine(4);
    SaveWindowBmp(d->getWindow(), L"report_macro_editor");
    PostClick(d->getOkButton());
    return true;
  }});
  ShowModal(d);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("Edit Macros - macros.rep", caption);
  EXPECT_EQ(std::vector<std::string>({"File", "Edit"}), menus);
  EXPECT_TRUE(importMacros);
  EXPECT_FALSE(open);
  EXPECT_FALSE(saveAs);
  EXPECT_FALSE(saveCopy);
  EXPECT_TRUE(attribShown);
  EXPECT_EQ(4, lines);
  EXPECT_EQ(1, Dset[0]->report.numEntry()) << "data set 1's report stays as it was";
  EXPECT_EQ("reports\\untouched.rep", Narrow(Dset[0]->report.fileName));
  ASSERT_EQ(2, RptMac.numMacro()) << "OK loads the stored macros";
  // The file says "start cal"; loading capitalises the words of the name.
  EXPECT_EQ("Start Cal", Narrow(RptMac.macros[0].name));
  EXPECT_EQ(2, RptMac.macros[1].lines.getCount()) << "the line added in the editor";
  EXPECT_EQ(0u, boxes.count());
}

TEST(MacroEditor, ARightClickWithoutMacrosSaysHowToDefineThem) {
  RegisterToolkitClasses();
  WithDataSets sets;
  BoxRecorder boxes;
  TempDir tmp;
  std::wstring empty = tmp.file(L"empty.rep");
  reportbytes::ReportFile({}).saveTo(empty);
  // RptMac outlives a single test, so loading a file without entries also drops macros and menu
  // left by an earlier one.
  RptMac.load(JString(empty.c_str()));
  ASSERT_EQ(nullptr, RptMac.menu);
  Report report;
  report.addEntry(Call(1, 1, 1, "VOL"));
  JArgList list = WindowArgs(20, 20, 700, 300, true);
  Host *host = new Host;
  host->init(nullptr, &list);
  // The notice is read from this host's message window, so the host is made the main window before
  // the click.
  app.setMainWindow(host);
  ReportEditor *editor = MakeReportEditor(host->mainForm(), &empty_arg_list, &report, 0, 0);
  host->mainForm()->attachForm(editor, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  host->configureAll(false);
  SendMessageW(editor->getGridWindow()->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  // SendMessageW returns only after the window has handled the message, so the notice can be
  // checked on the next line.
  SendMessageW(editor->getGridWindow()->getWindow(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ("(02-1188) No macros defined. Define them using main window's Edit->Report Macros ...",
            Narrow(host->getMessageWin()->field(0)->getText()));
  // The application must let go of the host before it is deleted, or it would keep a pointer to a
  // destroyed window.
  app.setMainWindow(nullptr);
  delete host;
  PumpPending();
}

TEST(MacroEditor, CancelWithNoLeavesTheMacrosFileAsItWas) {
  RegisterToolkitClasses();
  WithDataSets sets;
  BoxRecorder boxes;
  ByteWriter macros = reportbytes::ReportFile({TextRec(L"[note]"), TextRec(L"A NOTE")});
  macros.saveTo(DEFAULT_REPT_MACRO_FILE);
  ReportMacroDlg *d = new ReportMacroDlg(nullptr);
  // The answer has to be in place before ShowModal, because the question comes up while that call
  // is still running.
  boxes.answer(IDNO);
  TickSteps steps({[&] {
    // Deleting gives the editor an unsaved change, which is what makes Cancel ask.
    d->getEditor()->deleteLines(0, 1, true);
    PostClick(d->getCancelButton());
    return true;
  }});
  ShowModal(d);
  ASSERT_TRUE(steps.done());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(macros.get(), ReadFileBytes(DEFAULT_REPT_MACRO_FILE)) << "the macros as the editor found them";
}
