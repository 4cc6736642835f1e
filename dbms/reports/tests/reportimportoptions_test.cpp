// "report_import.opt" byte for byte in its own order of fields, its defaults,
// and a damaged file that keeps them.
#include <dbms/reportimport.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/planbytes.h>

namespace {

// Stores a ReportImportOptions holding values other than its defaults and compares the file with
// bytes that planbytes builds from the same settings, then loads it into a fresh object.
// Settings() feeds both sides: Apply() copies it into printArgs, while ReportImportOptionFile()
// takes it directly. The second test writes malformed files and expects load() to return false
// with the defaults still in place.
planbytes::PrintSettings Settings() {
  planbytes::PrintSettings p;
  p.left = 0.75;
  p.separators = 0;
  for (int i = 0; i < 7; ++i) {
    p.sections[i].text = L"section " + std::to_wstring(i);
    p.sections[i].pointSize = 8 + i;
    p.sections[i].colour = 0x102030u + i;
    p.sections[i].align = i % 3;
    p.sections[i].spacing = 0.25;
  }
  return p;
}

void Apply(planbytes::PrintSettings const &p, JTablePrintArg &args) {
  args.marginLeft = p.left;
  args.marginTop = p.top;
  args.marginRight = p.right;
  args.marginBottom = p.bottom;
  args.drawSeparators = p.separators;
  for (int i = 0; i < 7; ++i) {
    JReportSection &s = args.section(i);
    s.text = p.sections[i].text.c_str();
    s.fontFace = p.sections[i].font.c_str();
    s.pointSize = p.sections[i].pointSize;
    s.color = p.sections[i].colour;
    s.align = p.sections[i].align;
    s.spacing = p.sections[i].spacing;
  }
}

} // namespace

TEST(ReportImportOptions, DefaultsAndTheFileByteForByte) {
  ReportImportOptions o;
  EXPECT_EQ("Tolvaran", Narrow(o.reservedText));
  EXPECT_TRUE(o.reservedFlag);
  EXPECT_EQ(0, o.reservedValue);
  EXPECT_EQ("[DATE]", Narrow(o.printArgs.section(RS_REPORT_HEADER).text));
  EXPECT_EQ("Page [CUR_PAGE] of [NUM_PAGE]", Narrow(o.printArgs.section(RS_PAGE_FOOTER).text));
  EXPECT_EQ("Analyst " + std::string(52, '_'), Narrow(o.printArgs.section(RS_REPORT_FOOTER).text));

  TempDir tmp;
  BoxRecorder boxes;
  // These three and the applied settings differ from the defaults checked above, so a field that
  // store() skipped would show in the bytes.
  o.reservedText = L"kept";
  o.reservedValue = 7;
  o.reservedFlag = false;
  Apply(Settings(), o.printArgs);
  ASSERT_TRUE(o.store(tmp.jfile(L"report_import.opt"), true));
  EXPECT_EQ(planbytes::ReportImportOptionFile(L"kept", 7, false, Settings()).get(),
            ReadFileBytes(tmp.file(L"report_import.opt")));
  // A new object starts from the defaults again, so the 7, "section 6" and 0.75 below can only
  // come from the file.
  ReportImportOptions back;
  ASSERT_TRUE(back.load(tmp.jfile(L"report_import.opt"), true));
  EXPECT_EQ(7, back.reservedValue);
  EXPECT_EQ("section 6", Narrow(back.printArgs.section(6).text));
  EXPECT_EQ(0.75, back.printArgs.marginLeft);
}

TEST(ReportImportOptions, ADamagedFileKeepsTheDefaults) {
  TempDir tmp;
  BoxRecorder boxes;
  planbytes::PrintSettings six = Settings();
  // Leaves six sections where a good file has seven.
  six.sections.pop_back();
  std::vector<uint8_t> cut = planbytes::ReportImportOptionFile(L"kept", 7, false, Settings()).get();
  // The other kind of damage: correct up to its end, which comes three bytes early.
  cut.resize(cut.size() - 3);
  std::vector<std::vector<uint8_t>> damaged = {planbytes::ReportImportOptionFile(L"kept", 7, false, six).get(), cut};
  for (auto const &bytes : damaged) {
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.opt"), bytes));
    // Made anew for each file, so nothing of the first failed load can reach the second.
    ReportImportOptions o;
    EXPECT_FALSE(o.load(tmp.jfile(L"bad.opt"), true));
    EXPECT_EQ("Tolvaran", Narrow(o.reservedText));
    EXPECT_EQ(0, o.reservedValue);
    EXPECT_EQ("[DATE]", Narrow(o.printArgs.section(RS_REPORT_HEADER).text));
  }
}
