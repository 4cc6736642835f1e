// The conversion's settings: "report_conv.opt" byte for byte with its printed
// layout, the date of a header line never stored, missing and damaged files.
#include <dbms/reportconvoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/conversionbytes.h>
#include <testsupport/paths.h>

namespace {
std::string Text(JString const &s) { return Narrow(s); }

// Serves as the input of the load and again as the expected output of the store, so a field lost
// on the way in or out shows as a difference in the bytes.
convbytes::Options Edited() {
  convbytes::Options o;
  o.formatFile = L"report_formats\\plant.fmt";
  o.reportDir = L"Z:\\incoming";
  // The first section is the one the options address as RS_REPORT_TITLE.
  o.layout.sections[0].text = L"Converted";
  o.layout.left = 1.25;
  o.sourceCols = 132;
  o.reportLines = 20;
  o.extraFields = 3;
  o.fontSize = 11;
  o.highlight = false;
  o.cal = 12;
  o.leg = 0;
  o.sec = 2;
  o.analyst = L"AA1";
  o.oper = L"OP2";
  o.probe = L"720-UL";
  o.probeSerial = L"SN-77";
  o.operType = L"SEC";
  o.filterIndex = 2;
  return o;
}
} // namespace

TEST(ReportConvOptionsFile, DefaultsByteForByte) {
  ReportConvOptions options;
  EXPECT_EQ(Text(options.getTypeName()), "ConvertReport Options");
  EXPECT_EQ(Text(options.getFileName()), "config\\dbms\\report_conv.opt");
  EXPECT_TRUE(options.convDate.isNull());
  TempDir tmp;
  BoxRecorder boxes;
  ASSERT_TRUE(options.store(tmp.jfile(L"report_conv.opt"), false));
  EXPECT_EQ(boxes.count(), 0u);
  // The expected bytes are built by the test support from its own defaults, so a changed default
  // or a changed order of fields in the options shows here.
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"report_conv.opt"))),
            HexDump(convbytes::OptionsFile(convbytes::Options()).get()));
}

TEST(ReportConvOptionsFile, EveryFieldRoundTripsAndTheDateIsNeverStored) {
  TempDir tmp;
  // The file is written without the options class, so loading is tested on its own before anything
  // that class has stored.
  ASSERT_TRUE(convbytes::OptionsFile(Edited()).saveTo(tmp.file(L"edited.opt")));
  ReportConvOptions options;
  BoxRecorder boxes;
  ASSERT_TRUE(options.load(tmp.jfile(L"edited.opt"), false));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Text(options.formatFile), "report_formats\\plant.fmt");
  EXPECT_EQ(options.sourceCols, 132);
  EXPECT_FALSE(options.highlightFields);
  EXPECT_EQ(options.cal, 12);
  EXPECT_EQ(Text(options.oper), "OP2");
  EXPECT_EQ(Text(options.operType), "SEC");
  EXPECT_EQ(options.filterIndex, 2);
  EXPECT_EQ(Text(options.printLayout.section(RS_REPORT_TITLE).text), "Converted");
  EXPECT_TRUE(options.convDate.isNull());

  // A date read from a header line travels with copies but not into the file.
  options.convDate = JDateTime(1712138400L);
  ReportConvOptions copy;
  // Assignment has to carry the date along, because the copy is what gets stored next; otherwise
  // the byte comparison would prove nothing about leaving it out.
  copy = options;
  EXPECT_EQ(copy.convDate, options.convDate);
  ASSERT_TRUE(copy.store(tmp.jfile(L"again.opt"), false));
  // Equal to the file from before the date was set, so the date adds no bytes and changes none.
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"again.opt"))), HexDump(convbytes::OptionsFile(Edited()).get()));
  ReportConvOptions reopened;
  ASSERT_TRUE(reopened.load(tmp.jfile(L"again.opt"), false));
  EXPECT_TRUE(reopened.convDate.isNull());
}

TEST(ReportConvOptionsFile, MissingAndDamagedFilesKeepTheSettings) {
  TempDir tmp;
  std::vector<uint8_t> cut = convbytes::OptionsFile(Edited()).get();
  // Three bytes short, so the fields at the front can still be read and the failure comes late.
  // That is the case in which a load could leave half of the file's settings behind.
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.opt"), cut));
  struct Case {
    std::wstring file;
    // A missing file is normal and passes in silence; a damaged one is reported once. Both make
    // load return false.
    size_t boxes;
  } const cases[] = {{L"config\\dbms\\missing.opt", 0}, {L"cut.opt", 1}};
  for (Case const &c : cases) {
    ReportConvOptions options;
    // These values differ from those in the cut file, 12 and SEC, so they tell whether the load
    // has touched the settings.
    options.cal = 77;
    options.operType = L"RES";
    BoxRecorder boxes;
    EXPECT_FALSE(options.load(tmp.jfile(c.file), false));
    EXPECT_EQ(boxes.count(), c.boxes) << Narrow(c.file);
    EXPECT_EQ(options.cal, 77);
    EXPECT_EQ(Text(options.operType), "RES");
    // Comes from the defaults; the cut file names plant.fmt, which must not have been taken over
    // before the damage was found.
    EXPECT_EQ(Text(options.formatFile), "report_formats\\default.fmt");
  }
}
