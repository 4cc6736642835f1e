// Converting another system's text report: a generated report of 10 MB in
// the default layout (page headers of three lines, then indication lines of
// 120 characters) is loaded as the text view loads it, converted with the
// default format and stored as a report file, beside a plain line-by-line
// read of the same file (fgets) timed in the same round as the yardstick
// (aim: the whole conversion within 10 times the plain read). The same is
// done with a report of 20 MB, which should take about twice as long, and
// with a report of 100,000 short lines. The memory the converted report and
// the text view's lines keep is measured in a process of its own for each
// report (a fresh heap hides nothing in blocks freed before), against the
// file's size (aim: within 20 times). Then the text view's redraw (its grid
// of 30 lines and 200 columns built and painted into an off-screen bitmap) in
// the middle of a small report and of both large ones, which should cost the
// same. The files are written in the system's temporary folder and removed at
// the end.
// Run it under Wine on a project: scripts/with-project build/demo build/bench/bench_conversion.exe
#include "benchsupport.h"
#include <basislib/project.h>
#include <dbms/reportconversion.h>
#include <dbms/textreport.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jmemory.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// Lines of 16 bytes (four numbers) until the file holds `count` of them: each
// becomes a header entry of the standard line's width.
bool WriteShortLines(JString const &path, int count) {
  FILE *f = _wfopen(path, L"wb");
  if (!f) return false;
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) ok = std::fprintf(f, "%3d %3d %3d %3d\n", i % 7, i % 120, i % 97, i % 50) > 0;
  return std::fclose(f) == 0 && ok;
}

long long FileBytes(JString const &path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &a)) return 0;
  return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// The process's committed private memory, region by region (the run time's
// heap and large blocks alike).
long long PrivateBytes() {
  long long total = 0;
  MEMORY_BASIC_INFORMATION m;
  for (char *at = nullptr; VirtualQuery(at, &m, sizeof m) == sizeof m; at = static_cast<char *>(m.BaseAddress) + m.RegionSize) {
    if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) total += static_cast<long long>(m.RegionSize);
    if (static_cast<char *>(m.BaseAddress) + m.RegionSize <= at) break;
  }
  return total;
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
  double coldPlain = 0, coldWhole = 0;
  double warmPlain = 0, warmWhole = 1e9; // the best round, beside its own plain read
  int lines = 0, entries = 0;
  double whole() const { return load + convert + store; }
};

double Best(double a, double b) { return a < b ? a : b; }

// One round of what the conversion dialog does with a chosen report: the text
// view's load, the conversion, and STORE's completion and writing; the plain
// read of the same file just before it.
bool ConvertAndStore(JString const &path, JString const &stored, Timing &t, JArray<JString> &lines, long long &sink,
                     bool first) {
  double plain = PlainRead(path, sink);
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
  t.plain = Best(t.plain, plain);
  t.load = Best(t.load, t1 - t0);
  t.convert = Best(t.convert, t2 - t1);
  t.store = Best(t.store, t3 - t2);
  if (first) {
    t.coldPlain = plain;
    t.coldWhole = t3 - t0;
  } else if (t3 - t0 < t.warmWhole) {
    t.warmWhole = t3 - t0;
    t.warmPlain = plain;
  }
  t.lines = lines.getCount();
  t.entries = report.numEntry();
  return ok && longest > 0;
}

// What the text view's lines and the converted report keep of the heap and of
// the process's private bytes, measured in this process (a fresh one): printed
// as "kept <heap bytes> <private bytes> <largest request>".
int MeasureMemory(JString const &path) {
  JArray<JString> lines;
  ReportConvSpec convFormat;
  ReportConvOptions options;
  Report report;
  size_t heap0 = GetHeapSize();
  long long private0 = PrivateBytes();
  StartAllocationWatch();
  ReadTextReportLines(path, lines);
  ReportConversion conversion(convFormat, options);
  conversion.convertLines(path, lines, report);
  AllocationTally tally = StopAllocationWatch();
  size_t heap1 = GetHeapSize();
  long long private1 = PrivateBytes();
  std::printf("kept %lld %lld %lld\n", static_cast<long long>(heap1 - heap0), private1 - private0,
              static_cast<long long>(tally.largest));
  return report.numEntry() > 0 ? 0 : 1;
}

struct Memory {
  bool ok = false;
  long long heap = 0, process = 0, largest = 0;
};

// MeasureMemory in a process of its own: this program again, on the same project.
Memory MemoryOf(JString const &path) {
  Memory m;
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  JString out = GetTempDir() + JString(L"bench_conversion_memory.txt");
  wchar_t project[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, project); // the project folder is the current one
  JString command, program(exe), folder(project);
  command.set("\"%S\" \"%S\" --memory \"%S\"", &program, &folder, &path);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(out, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return m;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = file;
  PROCESS_INFORMATION pi = {};
  std::vector<wchar_t> line(static_cast<wchar_t *>(command), static_cast<wchar_t *>(command) + command.length() + 1);
  bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(file);
  if (!started) return m;
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  FILE *f = _wfopen(out, L"rb");
  char text[256] = {};
  while (f && std::fgets(text, sizeof text, f))
    if (std::sscanf(text, "kept %lld %lld %lld", &m.heap, &m.process, &m.largest) == 3) m.ok = true;
  if (f) std::fclose(f);
  DeleteFileW(out);
  return m;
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
  std::printf("%s: %.1f MB, %d lines, %d entries (parts: best of %d)\n", name, mb, t.lines, t.entries, ROUNDS);
  std::printf("  plain read line by line (fgets): %9.1f ms  %7.1f MB/s\n", t.plain * 1000, mb / t.plain);
  std::printf("  load into the text view:         %9.1f ms\n", t.load * 1000);
  std::printf("  convert:                         %9.1f ms\n", t.convert * 1000);
  std::printf("  store the report file:           %9.1f ms\n", t.store * 1000);
  std::printf("  whole conversion, first round:   %9.1f ms  beside its plain read %.1f ms: %.1f x\n", t.coldWhole * 1000,
              t.coldPlain * 1000, t.coldWhole / t.coldPlain);
  std::printf("  whole conversion, best round:    %9.1f ms  beside its plain read %.1f ms: %.1f x\n", t.warmWhole * 1000,
              t.warmPlain * 1000, t.warmWhole / t.warmPlain);
}

void PrintMemory(char const *name, long long bytes, Memory const &m) {
  if (!m.ok) {
    std::printf("%s: the memory could not be measured\n", name);
    return;
  }
  double mb = bytes / static_cast<double>(MB);
  std::printf("%s: kept by the text view's lines and the converted report: heap blocks %.1f MB (%.1f x the file), "
              "private bytes %.1f MB (%.1f x); largest single request %.1f MB\n",
              name, m.heap / static_cast<double>(MB), m.heap / static_cast<double>(bytes),
              m.process / static_cast<double>(MB), m.process / static_cast<double>(bytes),
              m.largest / static_cast<double>(MB));
  char what[120];
  std::snprintf(what, sizeof what, "memory kept (private bytes), %s", name);
  bench::Result(what, m.process / static_cast<double>(MB), "the file's size", mb, "MB", "within 20 x");
}

} // namespace

int main(int argc, char **argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--memory") == 0) return MeasureMemory(JString(argv[i + 1]));
  JString folder = GetTempDir() + JString(L"bench_conversion");
  CreateDirectoryW(folder, nullptr);
  long long const sizes[] = {10 * MB, 20 * MB};
  JString const names[] = {folder + JString(L"\\report10.txt"), folder + JString(L"\\report20.txt")};
  JString const small = folder + JString(L"\\small.txt");
  JString const shortLines = folder + JString(L"\\short.txt");
  JString const stored = folder + JString(L"\\00001_PRI.rep");
  bool ok = WriteReport(small, 4096) && WriteShortLines(shortLines, 100000);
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
  Timing timing[3];
  double redraw[3];
  JArray<JString> lines;
  JString const reports[] = {names[0], names[1], shortLines};
  try {
    for (int s = 0; s < 3 && ok; ++s) {
      for (int r = 0; r <= ROUNDS && ok; ++r) ok = ConvertAndStore(reports[s], stored, timing[s], lines, sink, r == 0);
      if (s < 2) redraw[s + 1] = Redraw(lines, canvas, font, w.cx, w.cy);
    }
    lines.clear();
    ReadTextReportLines(small, lines);
    redraw[0] = Redraw(lines, canvas, font, w.cx, w.cy);
  } catch (TavikException &e) {
    std::printf("%ls\n", static_cast<wchar_t *>(e.text));
    ok = false;
  }
  lines.clear();
  Memory memory[3];
  for (int s = 0; s < 3 && ok; ++s) memory[s] = MemoryOf(reports[s]);

  if (ok) {
    char const *const what[] = {"a text report of 10 MB", "a text report of 20 MB", "100,000 short lines"};
    for (int s = 0; s < 3; ++s) PrintTiming(what[s], s < 2 ? sizes[s] : FileBytes(shortLines), timing[s]);
    std::printf("20 MB against 10 MB: plain read %.2f times, whole conversion %.2f times (target: about 2)\n",
                timing[1].plain / timing[0].plain, timing[1].whole() / timing[0].whole());
    std::printf("text view redraw of 29 lines and 195 columns (mean of %d): %.3f ms in a report of 4 KB, %.3f ms "
                "in 10 MB, %.3f ms in 20 MB (target: the same)\n",
                REDRAWS, redraw[0] * 1000, redraw[1] * 1000, redraw[2] * 1000);
    for (int s = 0; s < 3; ++s) PrintMemory(what[s], s < 2 ? sizes[s] : FileBytes(shortLines), memory[s]);
    std::printf("(checksum %lld)\n", sink);
    bench::ResultMs("conversion of a 10 MB report, first round", timing[0].coldWhole, "plain line read",
                    timing[0].coldPlain, "within 10 x");
    bench::ResultMs("conversion of a 10 MB report, best round", timing[0].warmWhole, "plain line read",
                    timing[0].warmPlain, "within 10 x");
    bench::ResultMs("conversion of a 20 MB report, best round", timing[1].warmWhole, "plain line read",
                    timing[1].warmPlain, "within 10 x");
    bench::ResultMs("conversion of 100,000 short lines, best round", timing[2].warmWhole, "plain line read",
                    timing[2].warmPlain, "no aim set");
  } else {
    std::printf("The conversion failed.\n");
  }
  DeleteFileW(names[0]);
  DeleteFileW(names[1]);
  DeleteFileW(small);
  DeleteFileW(shortLines);
  DeleteFileW(stored);
  RemoveDirectoryW(folder);
  return ok ? 0 : 1;
}
