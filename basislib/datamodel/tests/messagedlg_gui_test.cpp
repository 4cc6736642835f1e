// The "Messages" dialog on real windows over the demo project's cal (nine data
// files and standards, then its end-of-data marker): a new message written in
// TEST mode takes the marker's place; a message reached with NEXT is stored
// again under its own file; review mode refuses CLEAR and warns at the last
// message; a message met while reading opens the dialog; the messages print
// "Message 1 of 3 ..." on the test printer, a message taller than the page
// alone on its page.
#include "demodialog.h"
#include "datafilebytes.h"
#include <basislib/datasetservices.h>
#include <basislib/messagedlg.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jeditcontrol.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

static TestApplication app("Message Dialog Test");

TestApplication &TheApp() { return app; }

namespace {

MessageDlg *Shown() { return ShownWindow<MessageDlg>(); }

class MessageDialogGui : public DemoDialogTest {
protected:
  // The demo cal as it was for the next test: no messages, its marker at 9.
  void TearDown() override {
    std::wstring dir = static_cast<wchar_t *>(ds->cal.getDirName());
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((dir + L"\\*.MSG").c_str(), &found);
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileW(h, &found))
      DeleteFileW((dir + L"\\" + found.cFileName).c_str());
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    ByteWriter().saveTo(dir + L"\\0009_000_000_000.EOD");
    DemoDialogTest::TearDown();
  }
  // A message file added to the cal as the file list would find it.
  void addMessage(int n, std::wstring const &text) {
    JString path = MessageFileName(ds->cal.getDirName(), n);
    ASSERT_TRUE(datafile::MessageFile(text).saveTo(static_cast<wchar_t *>(path)));
    CalEntry e;
    e.file_name = path;
    e.type = CAL_ENTRY_MESSAGE;
    e.file_num = n;
    ASSERT_TRUE(ds->cal.addEntry(e));
  }
  std::vector<uint8_t> bytesOf(int n) { return ReadFileBytes(static_cast<wchar_t *>(MessageFileName(ds->cal.getDirName(), n))); }
  JToggleButton *toggle() { return DemoDialogTest::toggle(L"MESSAGE"); }
};

} // namespace

TEST_F(MessageDialogGui, ANewMessageTakesTheMarkersPlace) {
  TestScreen acquisition(true);
  int entries = ds->cal.numEntry();
  std::string before, after;
  bool readOnly = true;
  TickSteps steps({[&] {
                     MessageDlg *d = Shown();
                     if (!d) return false;
                     before = CaptionOf(d);
                     readOnly = (GetWindowLongW(d->getEdit()->getControl(), GWL_STYLE) & ES_READONLY) != 0;
                     d->getEdit()->setText(JString(L"Probe changed\nafter tube R5 C10"), false);
                     SendMessageW(d->getEdit()->getControl(), WM_CHAR, L'!', 1); // typed at the caret
                     return true;
                   },
                   [&] {
                     MessageDlg *d = Shown();
                     after = CaptionOf(d);
                     SaveWindowBmp(d->getWindow(), L"message_dialog_new");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowMessages(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("New Message 1 -  ", before);
  EXPECT_EQ("New Message 1 - *", after);
  EXPECT_FALSE(readOnly) << "TEST mode on an open cal writes messages";
  int n = entries - 1;
  EXPECT_EQ(entries, ds->cal.numEntry()) << "the marker went, the message came";
  EXPECT_EQ(CAL_ENTRY_MESSAGE, ds->cal[n].type);
  EXPECT_EQ(datafile::MessageFile(L"!Probe changed\nafter tube R5 C10").get(), bytesOf(n));
  EXPECT_EQ(n, ds->cur_file);
  EXPECT_EQ(n, static_cast<int>(ds->header.entry_number));
  JString name = MessageFileName(ds->cal.getDirName(), n);
  EXPECT_EQ("Stored new message file \"" + Narrow(name) + "\".", owner->status());
  EXPECT_EQ(0u, boxes.count()) << (boxes.count() ? boxes.lastText() : std::string());
}

TEST_F(MessageDialogGui, AMessageReachedWithNextIsStoredUnderItsOwnFile) {
  TestScreen acquisition(true);
  addMessage(10, L"first");
  addMessage(11, L"second");
  ds->cur_file = 10;
  std::string shownFirst, shownSecond, caption;
  TickSteps steps({[&] {
                     MessageDlg *d = Shown();
                     if (!d) return false;
                     d->showDataSet(0); // as reading the message opens it
                     shownFirst = Narrow(d->getEdit()->getText());
                     d->next(true);
                     shownSecond = Narrow(d->getEdit()->getText());
                     caption = CaptionOf(d);
                     d->getEdit()->setText(JString(L"second, corrected"), true);
                     boxes.answer(IDYES); // the file exists: overwrite
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowMessages(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("first", shownFirst);
  EXPECT_EQ("second", shownSecond);
  EXPECT_EQ("Message 1 - 000001.CAL\\0011_000_000_000.MSG ", caption);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("File " + Narrow(MessageFileName(ds->cal.getDirName(), 11)) + " already exists.\nOverwrite it?",
            boxes.lastText());
  EXPECT_EQ(datafile::MessageFile(L"second, corrected").get(), bytesOf(11)) << "its own file";
  EXPECT_EQ(datafile::MessageFile(L"first").get(), bytesOf(10)) << "not the data set's current file";
}

TEST_F(MessageDialogGui, ReviewModeBrowsesAndRefusesClear) {
  addMessage(10, L"only one");
  ds->cur_file = 10;
  std::string warning, shown, closed;
  bool readOnly = false;
  TickSteps steps({[&] {
                     MessageDlg *d = Shown();
                     if (!d) return false;
                     d->showDataSet(0);
                     readOnly = (GetWindowLongW(d->getEdit()->getControl(), GWL_STYLE) & ES_READONLY) != 0;
                     EXPECT_FALSE(d->next(true));
                     warning = MessageText(d);
                     shown = Narrow(d->getEdit()->getText());
                     d->clear();
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowMessages(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_TRUE(readOnly);
  EXPECT_NE(std::string::npos, warning.find("No more messages.")) << warning;
  EXPECT_EQ("only one", shown) << "the shown message stays";
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Messages can only be cleared in TEST mode!", boxes.lastText());
  EXPECT_EQ("No changes to message.", owner->status());
}

TEST_F(MessageDialogGui, AMessageMetWhileReadingOpensTheDialog) {
  ASSERT_EQ(&ShowFileMessage, DsetServices.showFileMessage);
  addMessage(10, L"met while reading");
  std::string shown;
  int fileAfter = -1;
  TickSteps steps({[&] {
    MessageDlg *d = Shown();
    if (!d) return false;
    shown = Narrow(d->getEdit()->getText());
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_FALSE(ds->readFile(10, DataSet::READ_NO_HISTORY));
  ASSERT_TRUE(steps.done());
  fileAfter = ds->cur_file;
  EXPECT_EQ("met while reading", shown);
  EXPECT_EQ(10, fileAfter) << "OK read on: the next entry (none) leaves the message current";
}

TEST_F(MessageDialogGui, PrintAllNumbersTheMessagesAndGivesATallOneItsOwnPage) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::vector<std::wstring> earlier = PdfPathsTitled(L"Messages");
  std::wstring tall;
  for (int i = 0; i < 120; ++i) tall += L"line " + std::to_wstring(i + 1) + L"\n";
  addMessage(10, L"first");
  addMessage(11, tall);
  addMessage(12, L"third");
  ds->cur_file = 10;
  std::string noneWarning;
  bool printing = false;
  TickSteps steps({[&] {
                     MessageDlg *d = Shown();
                     if (!d) return false;
                     if (printing) return false;
                     printing = true;
                     d->showDataSet(0);
                     ds->cur_file = 3;
                     d->showDataSet(0); // a data file: PRINT has nothing
                     d->print(false);
                     noneWarning = MessageText(d);
                     DialogDriver printDialog(L"", [](HWND dialog) { PressButton(dialog, IDOK); });
                     d->print(true);
                     printDialog.join();
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowMessages(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  EXPECT_NE(std::string::npos, noneWarning.find("No Messages.")) << noneWarning;
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Messages", earlier, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(3, pdfs[0].pages) << "the tall message alone on the middle page";
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"message_dialog_print",
                               {{1, "Message 1 of 3 Tlist Entry 10"}, {1, "Messages for Site:"}, {1, "Page 1 of 3"},
                                {2, "Message 2 of 3 Tlist Entry 11"}, {2, "line 1"}, {3, "Message 3 of 3 Tlist Entry 12"},
                                {3, "Page 3 of 3"}}));
  RemovePdfs(pdfs);
}
