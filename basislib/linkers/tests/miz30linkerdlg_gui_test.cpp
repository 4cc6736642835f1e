// The Miz30 viewer on a real window: a summary file's fields, labels and
// texts; a data file changes only the caption.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/miz30datalinker.h>
#include <basislib/miz30linkerdlg.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Built before main runs, so the application object exists before any test opens a window.
static TestApplication app("Miz30 Viewer Test");

using namespace foreigntest;

TEST(Miz30ViewerGui, ASummaryShownAndADataFileLeavesIt) {
  // Needed before the viewer opens, since its controls are windows of these classes.
  RegisterToolkitClasses();
  TempDir tmp;
  BoxRecorder boxes;
  std::wstring summary = tmp.file(L"SAB000X000Y007"), data = tmp.file(L"DAB012X034Y005.T");
  foreignbytes::Miz30Header h;
  // Each text stands at its offset in the file. A label and its value are often 12 bytes apart, as
  // 8192 and 8204 or 8524 and 8536. The operator's two parts are at 8368 and 8400.
  std::vector<foreignbytes::Miz30SummaryText> texts = {
      {8192, "OWNER:"}, {8204, "DEMO POWER"}, {8312, "LEG HOT"},   {8368, "JS"},  {8388, "OPER 1:"},
      {8400, "SMITH"},  {8524, "TUBE OD:"},   {8536, "0.875"},     {9412, "CONFIGURATION LINE"},
      {8772, "FIRST ADDITIONAL LINE"},        {8852, "SECOND LINE"}};
  foreignbytes::Miz30Summary(h, texts).saveTo(summary);
  foreignbytes::Miz30File(h).saveTo(data);
  // Copied out while the dialog is open, because its controls are gone by the time the checks run.
  std::string owner, ownerLabel, leg, oper, probeSn, config, info, afterData;
  // The steps must be set up before viewFile, which holds this thread until the viewer closes. A
  // step returns false while its dialog is not there yet and true when it is finished.
  TickSteps steps({[&] {
                     std::wstring caption = L"Miz30 - " + summary;
                     Miz30LinkerDlg *d = OpenDialog<Miz30LinkerDlg>(caption.c_str());
                     if (!d) return false;
                     owner = Text(d->getField(0)->getText());
                     ownerLabel = Text(d->getField(0)->getPrompt());
                     leg = Text(d->getField(4)->getPrompt());
                     oper = Text(d->getField(7)->getText());
                     probeSn = Text(d->getField(16)->getText());
                     config = Text(d->getConfigBox()->getText());
                     info = Text(d->getInfoBox()->getText());
                     SaveWindowBmp(d->getWindow(), L"miz30_viewer_summary");
                     // Loads into the open viewer. The caption changes with it, and the next step
                     // finds the dialog by that new caption.
                     d->loadFile(JString(data.c_str()));
                     return true;
                   },
                   [&] {
                     std::wstring caption = L"Miz30 - " + data;
                     Miz30LinkerDlg *d = OpenDialog<Miz30LinkerDlg>(caption.c_str());
                     if (!d) return false;
                     afterData = Text(d->getField(0)->getText());
                     // Closes the viewer; without it viewFile would not return.
                     PostClick(d->getOkButton());
                     return true;
                   }});
  Linker(L"Miz30").viewFile(nullptr, JString(tmp.path().c_str()), JString(summary.c_str()));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("DEMO POWER", owner);
  EXPECT_EQ("OWNER:", ownerLabel) << "the label comes from the summary";
  EXPECT_EQ("LEG HOT", leg);
  EXPECT_EQ("JS SMITH", oper) << "the label shows the value without its leading blanks";
  // The first part is set to the right in six places, so "JS" gets four blanks before it. A longer
  // one, as the seven letters below, is not cut.
  EXPECT_EQ("    JS SMITH", Text(Miz30OperatorText(JString(L"JS"), JString(L"SMITH"))));
  EXPECT_EQ("ABCDEFG X", Text(Miz30OperatorText(JString(L"ABCDEFG"), JString(L"X"))));
  // No text above holds this value; it comes from the header part of the summary.
  EXPECT_EQ("11", probeSn);
  EXPECT_EQ("CONFIGURATION LINE", config);
  // Only the start is checked, as more may follow these two lines.
  EXPECT_EQ(0u, info.find("FIRST ADDITIONAL LINE\nSECOND LINE\n")) << info;
  EXPECT_EQ("DEMO POWER", afterData) << "only summaries are read into the viewer";
  EXPECT_EQ(0u, boxes.count());
}
