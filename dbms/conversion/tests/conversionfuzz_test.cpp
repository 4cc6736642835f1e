// Fuzz drivers of the report conversion's readers: formats (".fmt"), the
// conversion's settings ("report_conv.opt") and text reports read as the text
// view reads them and converted with a format that uses every kind of rule.
// Every mutated input must end without a crash or a hang, and without asking
// for (or keeping) memory beyond what its size accounts for.
#include "conversionfixtures.h"
#include <dbms/reportconversion.h>
#include <dbms/textreport.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/conversionbytes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <memory>

namespace {

int const RUNS = 300;

convbytes::Format EveryRule() {
  convbytes::Format f = convbytes::DefaultFormat();
  for (int type = 0; type <= 23; ++type) f.report.push_back(convbytes::ColumnRule(type, type * 3, type * 3 + 4));
  f.report.back().value = L"value text";
  convbytes::Rule cal = convbytes::ColumnRule(0, 0, 4);
  cal.part = 1;
  convbytes::Rule operType = convbytes::ColumnRule(2, 6, 20);
  operType.part = 1;
  convbytes::Rule analyst = convbytes::ColumnRule(1, 0, 9);
  f.filename = {cal, operType, analyst};
  convbytes::Rule probe = convbytes::ColumnRule(1, 0, 9);
  probe.keyword = L"PROBE:";
  convbytes::Rule date = convbytes::ColumnRule(3, 0, 20);
  date.keyword = L"DATE:";
  convbytes::Rule fixed = convbytes::ColumnRule(2, 40, 44);
  fixed.part = 1;
  f.keyword = {probe, date, fixed};
  f.fileExts = {{L"Text Reports", L"*.rpt"}};
  return f;
}

ByteWriter Text(std::vector<std::wstring> const &lines) {
  ByteWriter w;
  for (auto const &l : lines) {
    for (wchar_t c : l) w.u8(static_cast<unsigned>(c) & 0xFF);
    w.u8('\r').u8('\n');
  }
  return w;
}

} // namespace

TEST(ConversionFuzz, FormatFiles) {
  convbytes::Format empty;
  empty.report.clear();
  FuzzTally tally = RunObjectFuzzDriver<ReportConvSpec>(
      {MakeFuzzSeed("default format", convbytes::FormatFile(convbytes::DefaultFormat())),
       MakeFuzzSeed("every rule", convbytes::FormatFile(EveryRule())),
       MakeFuzzSeed("empty lists", convbytes::FormatFile(empty))},
      RUNS, 4501, FuzzBounds(),
      [](ReportConvSpec &convFormat, std::wstring const &path) { return convFormat.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(ConversionFuzz, SettingsFiles) {
  convbytes::Options edited;
  edited.analyst = L"AA1";
  edited.probe = L"720-UL";
  edited.layout.sections[0].text = L"Converted reports";
  FuzzTally tally = RunObjectFuzzDriver<ReportConvOptions>(
      {MakeFuzzSeed("default settings", convbytes::OptionsFile(convbytes::Options())),
       MakeFuzzSeed("edited settings", convbytes::OptionsFile(edited))},
      RUNS, 4502, FuzzBounds(),
      [](ReportConvOptions &options, std::wstring const &path) { return options.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(ConversionFuzz, TextReportsThroughTheParser) {
  ReportConvSpec convFormat;
  TempDir tmp;
  ASSERT_TRUE(convbytes::FormatFile(EveryRule()).saveTo(tmp.file(L"every.fmt")));
  ASSERT_TRUE(convFormat.load(tmp.jfile(L"every.fmt"), false));
  std::vector<uint8_t> demo = ReadFileBytes(DemoProjectDir() + L"\\text_reports\\00012_primary.rpt");
  ASSERT_FALSE(demo.empty());
  ByteWriter demoReport;
  demoReport.bytes(demo);
  ByteWriter keywords = Text({L"PROBE: 720-UL-ABC" + std::wstring(23, L' ') + L"HS7",
                              L"DATE: 04/03/2024 10:00:00   CAL 0012",
                              convtest::Cols({{0, L"  0"}, {4, L"  2"}, {8, L"  5"}, {12, L" 1.85"}, {30, L"02H -1.25 03H +0.50"}}, 130),
                              L"  0   3  10  0.95 TSH+1.25 07-09 A1 B2 C3 D4 E5 F6 G7 H8"});

  // Every non-empty line becomes one entry, a header line one of the standard
  // report line's width: what the conversion may ask for is that much per line.
  int width = convtest::StandardWidth();
  FuzzBounds bounds;
  bounds.largestPerByte = sizeof(ReportEntry) + 64;
  bounds.totalPerByte = static_cast<size_t>(width) * sizeof(ReportChar) + 4 * sizeof(ReportEntry) + 1024;
  std::unique_ptr<Report> report;
  std::unique_ptr<ReportConvOptions> options;
  FuzzSteps steps;
  steps.prepare = [&] {
    report.reset(new Report);
    options.reset(new ReportConvOptions);
  };
  steps.read = [&](std::wstring const &path) {
    JArray<JString> lines;
    ReadTextReportLines(JString(path.c_str()), lines);
    ReportConversion conversion(convFormat, *options);
    conversion.convertLines(JString(path.c_str()), lines, *report);
    return report->numEntry() == lines.getCount();
  };
  steps.release = [&] {
    report.reset();
    options.reset();
  };
  BoxRecorder boxes; // a date that cannot be read at all is reported in a box
  FuzzTally tally = RunFuzzDriver({MakeFuzzSeed("demo text report", demoReport), MakeFuzzSeed("keywords", keywords)},
                                  RUNS, 4503, bounds, steps);
  EXPECT_GT(tally.taken, 0);
}
