// The parameter dialogs on real windows, opened by their linkers' header
// reads: the stored values shown, values entered and OK or Cancel.
#include "foreigntest.h"
#include <basislib/paramdlgs.h>
#include <tavik/jcombobox.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("Parameter Dialogs Test");

using namespace foreigntest;

namespace {
// Registers the window classes before a dialog can open, and gives each test its own folder and
// message box recorder. The header reads block while a parameter dialog is open; TickSteps fills
// it in and closes it meanwhile, and the read then goes on with the values entered.
class ParamDlgGui : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
  void SetUp() override { RegisterToolkitClasses(); }
  // The content is all zeros. These tests need just the name and the size, from which the number
  // of samples follows.
  std::wstring file(std::wstring const &name, size_t bytes) {
    MakeFile(tmp.file(name), std::vector<uint8_t>(bytes));
    return tmp.file(name);
  }
};
} // namespace

TEST_F(ParamDlgGui, Mad4DAskedOnceAndOk) {
  auto &linker = static_cast<Mad4DDataLinker &>(Linker(L"Mad4D"));
  Cal c;
  c.dir_name = tmp.path().c_str();
  linker.scanCal(c);
  std::wstring f = file(L"010203.ECD", 200 + 32);
  // Starts at -1 so that the 0 expected later can come from nothing but the dialog.
  int shownRate = -1;
  TickSteps steps({[&] {
    Mad4DDlg *d = OpenDialog<Mad4DDlg>(L"Mad 4D Header");
    if (!d) return false;
    shownRate = d->getSampleRate()->getValue();
    d->getSampleRate()->setValue(5000);
    // Frequencies are entered in kHz, 100 to 400, and stored in the header in Hz, so the fourth
    // becomes 400000.
    for (int i = 0; i < 4; ++i) d->getFreq(i)->setValue(100 * (i + 1));
    SaveWindowBmp(d->getWindow(), L"mad4d_dialog");
    PostClick(d->getOkButton());
    return true;
  }});
  TolvaranHeader h = ReadHeaderOf(linker, f);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(0, shownRate) << "zero before the first entry";
  EXPECT_EQ(5000u, h.sample_rate);
  EXPECT_EQ(400000u, h.chan[3].freq);
  // Four channels of 4 bytes make 16 bytes per sample: the 32 bytes after the first 200 are 2
  // samples.
  EXPECT_EQ(2u, h.num_sample);
}

TEST_F(ParamDlgGui, RawByteOrderChosenAndCancel) {
  auto &linker = static_cast<RawDataLinker &>(Linker(L"Raw"));
  std::wstring f = file(L"tube.raw", 1024 + 320);
  TickSteps steps({[&] {
                     RawDataDlg *d = OpenDialog<RawDataDlg>(L"Raw Data");
                     if (!d) return false;
                     d->getSampleRate()->setValue(800);
                     d->getDataOffset()->setValue(1024);
                     d->getNumChan()->setValue(8);
                     d->getFreq(0)->setValue(250);
                     // The choice is made in a step of its own. The next step presses OK once the
                     // list really shows entry 1, since closing earlier could lose the selection.
                     PostChoice(d->getByteOrder(), 1);
                     return true;
                   },
                   [&] {
                     RawDataDlg *d = OpenDialog<RawDataDlg>(L"Raw Data");
                     if (!d || d->getByteOrder()->getCurSel() != 1) return false;
                     SaveWindowBmp(d->getWindow(), L"raw_dialog");
                     PostClick(d->getOkButton());
                     return true;
                   },
                   [&] {
                     // This step serves the second read, by RefusalOf, which opens the dialog
                     // again.
                     RawDataDlg *d = OpenDialog<RawDataDlg>(L"Raw Data");
                     if (!d) return false;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  TolvaranHeader h = ReadHeaderOf(linker, f);
  // 320 bytes after the offset of 1024, divided by 8 channels of 4 bytes, are 10 samples.
  EXPECT_EQ(10u, h.num_sample);
  EXPECT_EQ(1, h.conv_byte_order) << "Little Endian (PC's)";
  EXPECT_EQ(250000u, h.chan[0].freq);
  EXPECT_EQ("Invalid parameters.", RefusalOf(linker, f)) << "cancelled, asked again for the next file";
  ASSERT_TRUE(steps.done());
  // Cancel refuses the file but leaves the parameters of the first entry in place.
  EXPECT_EQ(8, linker.getParams().num_chan);
}

TEST_F(ParamDlgGui, SwirlmateIncompleteEntryStaysInvalid) {
  auto &linker = static_cast<SwirlmateLinker &>(Linker(L"Swirlmate"));
  Cal c;
  c.dir_name = tmp.path().c_str();
  linker.scanCal(c);
  std::wstring f = file(L"01203400.SEI", 18 + 16);
  TickSteps steps({[&] {
    SwirlmateDlg *d = OpenDialog<SwirlmateDlg>(L"Swirlmate");
    if (!d) return false;
    d->getSampleRate()->setValue(1000);
    // Four channels are announced but two frequencies follow. OK closes the dialog all the same;
    // the linker then stays invalid and the read is refused.
    d->getNumChan()->setValue(4);
    d->getFreq(0)->setValue(100);
    d->getFreq(1)->setValue(200);
    SaveWindowBmp(d->getWindow(), L"swirlmate_dialog");
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ("Invalid parameters.", RefusalOf(linker, f));
  ASSERT_TRUE(steps.done());
  EXPECT_FALSE(linker.isValid());
  // The parameters hold the value in kHz as typed, not in Hz as a header does.
  EXPECT_EQ(200, linker.getParams().freq[1]) << "the values entered are kept";
}
