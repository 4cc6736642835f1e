// Converting another system's text report: a generated report of 10 MB in
// the default layout (page headers of three lines, then indication lines of
// 120 characters) is loaded as the text view loads it, converted with the
// default format and stored as a report file, beside a plain line-by-line
// read of the same file (fgets) as the yardstick of this machine and run
// (target: the whole conversion under 2 seconds). The same is done with a
// report of 20 MB, which should take about twice as long. Then the text view's
// redraw (its grid of 30 lines and 200 columns built and painted into an
// off-screen bitmap) in the middle of a small report and of both large ones,
// which should cost the same. The files are written in the system's temporary
// folder and removed at the end.
// Run it under Wine on a project: scripts/with-project build/demo build/bench/bench_conversion.exe
#include <basislib/project.h>
#include <dbms/reportconversion.h>
#include <dbms/textreport.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jmemory.h>
#include <cstdio>
#include <string>

namespace {

int const ROUNDS = 3;
int const REDRAWS = 200;
int const LINES_PER_PAGE = 60;
int const HEADER_LINES = 3; // of every page, as the default format's first lines
long long const MB = 1024 * 1024;

// One indication line in the default format's columns: section, row, column,
// volts, degrees, percent, channel, location, begin and end test, analyst,
// oper type, data file with its index.
std::string IndicationLine(long long i) {
  static char const *const locations[] = {"02H +0.50", "TSH -1.25 TSH +0.50", "07-09", "03C +12.75", "AV1"};
  static char const *const operTypes[] = {"primary", "secondary", "resolution", "tertiary"};
  char line[160];
  std::snprintf(line, sizeof line,
                "%3d %3lld %3lld %5.2f %3lld %3lld %-3lld %-24s TEHTEC%-21s %-5s %-11s%6s%-11s%03lld\n", 0,
                i % 120 + 1, i % 97 + 1, 0.1 + (i % 900) / 100.0, i % 180, i % 100, i % 8 + 1, locations[i % 5],
                "", "AA1", operTypes[i % 4], "", "SGA-R001C", i % 999);
  return line;
}

std::string PageHeader(int page) {
  char text[400];
  std::snprintf(text, sizeof text,
                "INSPECTION REPORT   STEAM GENERATOR A   PAGE %d\n"
                "Probe: BOBBIN-610   Analyst: AA1   Date & Time: 04/03/2024 10:00:00\n"
                "SEC ROW COL VOLTS DEG PCT CHN LOCATION                 BEG END\n",
                page);
  return text;
}

// Pages of header lines and indication lines until the file holds `bytes`.
bool WriteReport(JString const &path, long long bytes) {
  FILE *f = _wfopen(path, L"wb");
  if (!f) return false;
  long long written = 0, line = 0;
  std::string page;
  for (int p = 1; written < bytes; ++p) {
    page = PageHeader(p);
    for (int i = 0; i < LINES_PER_PAGE - HEADER_LINES; ++i) page += IndicationLine(line++);
    if (std::fwrite(page.data(), 1, page.size(), f) != page.size()) break;
    written += static_cast<long long>(page.size());
  }
  return std::fclose(f) == 0 && written >= bytes;
}

// The yardstick: every line read with fgets and its characters counted.
double PlainRead(JString const &path, long long &sink) {
  double t0 = get_time();
  FILE *f = _wfopen(path, L"rb");
  if (!f) return 0;
  char buffer[512];
  long long chars = 0;
  while (std::fgets(buffer, sizeof buffer, f))
    for (char const *c = buffer; *c; ++c) chars += *c != '\n';
  std::fclose(f);
  sink += chars;
  return get_time() - t0;
}

struct Timing {
  double plain = 1e9, load = 1e9, convert = 1e9, store = 1e9;
  int lines = 0, entries = 0;
  double whole() const { return load + convert + store; }
};

double Best(double a, double b) { return a < b ? a : b; }

// One round of what the conversion dialog does with a chosen report: the text
// view's load, the conversion, and STORE's completion and writing.
bool ConvertAndStore(JString const &path, JString const &stored, Timing &t, JArray<JString> &lines) {
  ReportConvSpec convFormat;
  ReportConvOptions options;
  Report report;
  double t0 = get_time();
  lines.clear();
  ReadTextReportLines(path, lines);
  int longest = 0;
  for (int i = 0; i < lines.getCount(); ++i) longest = longest > lines[i].length() ? longest : lines[i].length();
  double t1 = get_time();
  ReportConversion conversion(convFormat, options);
  conversion.convertLines(path, lines, report);
  double t2 = get_time();
  CompleteConvertedEntries(report, options, Proj.site, Proj.outage, JDateTime());
  bool ok = report.storeReport(stored, false);
  double t3 = get_time();
  t.load = Best(t.load, t1 - t0);
  t.convert = Best(t.convert, t2 - t1);
  t.store = Best(t.store, t3 - t2);
  t.lines = lines.getCount();
  t.entries = report.numEntry();
  return ok && longest > 0;
}

// The viewer's redraw in the middle of the lines: the largest grid the
// options allow, every report rule highlighted, painted off-screen.
double Redraw(JArray<JString> const &lines, JMemDC &dc, HFONT font, int charWidth, int charHeight) {
  ReportConvSpec convFormat;
  JArray<TextReportField> fields;
  for (int i = 0; i < convFormat.reportFields.getCount(); ++i) {
    ConvField const &f = convFormat.reportFields[i];
    fields.add(TextReportField{ReportFieldTypeTag(f.type), f.firstCol, f.lastCol, f.color});
  }
  TextGridView view;
  view.numDispLines = 29;
  view.numChars = 195;
  TextGrid grid;
  double t0 = get_time();
  for (int r = 0; r < REDRAWS; ++r) {
    view.firstLine = lines.getCount() / 2 + r % 7;
    grid.build(lines, fields, view);
    PaintTextGrid(dc, grid, font, charWidth, charHeight);
  }
  return (get_time() - t0) / REDRAWS;
}

void PrintTiming(char const *name, long long bytes, Timing const &t) {
  double mb = bytes / static_cast<double>(MB);
  std::printf("%s: %.1f MB, %d lines, %d entries (best of %d)\n", name, mb, t.lines, t.entries, ROUNDS);
  std::printf("  plain read line by line (fgets): %9.1f ms  %7.1f MB/s\n", t.plain * 1000, mb / t.plain);
  std::printf("  load into the text view:         %9.1f ms\n", t.load * 1000);
  std::printf("  convert:                         %9.1f ms\n", t.convert * 1000);
  std::printf("  store the report file:           %9.1f ms\n", t.store * 1000);
  std::printf("  whole conversion:                %9.1f ms  %7.1f MB/s  ratio to the plain read %.1f "
              "(target: under 2000 ms)\n",
              t.whole() * 1000, mb / t.whole(), t.whole() / t.plain);
}

} // namespace

int main() {
  JString folder = GetTempDir() + JString(L"bench_conversion");
  CreateDirectoryW(folder, nullptr);
  long long const sizes[] = {10 * MB, 20 * MB};
  JString const names[] = {folder + JString(L"\\report10.txt"), folder + JString(L"\\report20.txt")};
  JString const small = folder + JString(L"\\small.txt");
  JString const stored = folder + JString(L"\\00001_PRI.rep");
  bool ok = WriteReport(small, 4096);
  for (int s = 0; s < 2 && ok; ++s) ok = WriteReport(names[s], sizes[s]);
  if (!ok) {
    std::printf("Cannot write the text reports in %ls.\n", static_cast<wchar_t const *>(folder));
    return 1;
  }

  HFONT font = DEFAULT_FIXED_FONT;
  JMemDC dc(1, 1);
  dc.setFont(font);
  SIZE w;
  GetTextExtentPoint32W(dc, L"W", 1, &w);
  JMemDC canvas(static_cast<int>(w.cx) * 200 + 2, static_cast<int>(w.cy) * 30 + 2);

  long long sink = 0;
  Timing timing[2];
  double redraw[3];
  JArray<JString> lines;
  try {
    for (int s = 0; s < 2 && ok; ++s) {
      for (int r = 0; r < ROUNDS && ok; ++r) {
        timing[s].plain = Best(timing[s].plain, PlainRead(names[s], sink));
        ok = ConvertAndStore(names[s], stored, timing[s], lines);
      }
      redraw[s + 1] = Redraw(lines, canvas, font, w.cx, w.cy);
    }
    lines.clear();
    ReadTextReportLines(small, lines);
    redraw[0] = Redraw(lines, canvas, font, w.cx, w.cy);
  } catch (TavikException &e) {
    std::printf("%ls\n", static_cast<wchar_t *>(e.text));
    ok = false;
  }

  if (ok) {
    PrintTiming("a text report of 10 MB", sizes[0], timing[0]);
    PrintTiming("a text report of 20 MB", sizes[1], timing[1]);
    std::printf("20 MB against 10 MB: plain read %.2f times, whole conversion %.2f times (target: about 2)\n",
                timing[1].plain / timing[0].plain, timing[1].whole() / timing[0].whole());
    std::printf("text view redraw of 29 lines and 195 columns (mean of %d): %.3f ms in a report of 4 KB, %.3f ms "
                "in 10 MB, %.3f ms in 20 MB (target: the same)\n",
                REDRAWS, redraw[0] * 1000, redraw[1] * 1000, redraw[2] * 1000);
    std::printf("(checksum %lld)\n", sink);
  } else {
    std::printf("The conversion failed.\n");
  }
  DeleteFileW(names[0]);
  DeleteFileW(names[1]);
  DeleteFileW(small);
  DeleteFileW(stored);
  RemoveDirectoryW(folder);
  return ok ? 0 : 1;
}
