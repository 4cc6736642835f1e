// The debug dump of the component model into the log.
#include <component/steamgen.h>
#include <gmock/gmock.h>
#include <tavik/jdebug.h>
#include <testsupport/boxes.h>

using testing::HasSubstr;

namespace {
// Reads the whole log as raw bytes, so line ends stay "\r\n" as the expected strings have them. A
// log that can't be opened gives an empty string.
std::string LogText() {
  JString name = JDebug::getLogFileName();
  // The share flags let the open succeed while another handle still has the log open for writing.
  HANDLE h = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  std::string text;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
  CloseHandle(h);
  return text;
}

// Overlapping hits count too, since the search resumes one character after each hit: "aa" is found
// twice in "aaa".
size_t Count(std::string const &text, std::string const &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DumpTest, PrintWritesTheModelIntoTheLog) {
  SteamGen m;
  m.model_name = L"SG-A";
  m.sec_name = L"SEC";
  m.xorient = -1;
  Landmark teh;
  teh.type = teh.name = L"TEH";
  teh.leg = 1;
  m.landmark_sets[0].land.add(teh);
  // Set 0 is already there; this second, empty one yields the "NUM LAND 0" line.
  m.landmark_sets.add(LandmarkSet());
  MapSym sym;
  sym.sym = L'*';
  sym.color = 0xFF00;
  m.map_syms.add(sym);
  MapTick tick;
  tick.col = 2;
  tick.pts[0] = JPoint<float>(1, 2);
  m.map_ticks.add(tick);
  m.row_lab.add(JString(L"A"));
  // The heading comes again after 20 rows, so tube 21, at index 20, is the one that brings the
  // second "INDX".
  for (short c = 1; c <= 21; ++c) {
    Tube t(1, c, 0);
    t.st_len = 100;
    t.center = JPoint<float>(1, 2);
    m.tubes.add(t);
  }
  // The size before printing marks where the new text starts, which keeps earlier log entries out
  // of the checks.
  size_t before = LogText().size();
  m.print();
  std::string log = LogText().substr(before);

  char const *const lines[] = {
      "STEAM GEN\r\n",
      "model_name     ='SG-A'\r\nrow_name       ='ROW'\r\ncol_name       ='TUB'\r\nsec_name       ='SEC'\r\n"
      "comp_type      ='Heat Exchanger'\r\ninlet_name     ='INLET'\r\noutlet_name    ='OUTLET'\r\n"
      "units_type     =''\r\n",
      "draw_sec_labels=0\r\nuse_tube_labels=0\r\nxorient        =-1\r\nyorient        =1\r\n",
      "NUM LAND 1\r\n TEH  TEH 1   0.00   0.00   1 999\r\nNUM LAND 0\r\n",
      "NUM SYM 1\r\nsym=* color=ff00\r\n",
      "NUM TICKS 1\r\n(  1,  2,  0) pt1=(   1.00,   2.00) pt2=(   0.00,   0.00) pt3=(   0.00,   0.00)\r\n",
      "NUM ROW LAB 1\r\nrow_lab[0]='A'\r\nNUM COL LAB 0\r\nNUM SEC LAB 0\r\n",
      "num_tube=21\r\n\r\nINDX SEC ROW COL GRP SET ST_LEN  UBEND      CENTER PNT\r\n"
      "   0   0   1   1   0   0 100.00   0.00 (  1.00,  2.00) \r\n",
      "  19   0   1  20   0   0 100.00   0.00 (  1.00,  2.00) \r\n\r\nINDX SEC",
      "  20   0   1  21   0   0 100.00   0.00 (  1.00,  2.00) \r\n",
  };
  // Each fragment is sought on its own, so the order between fragments isn't checked.
  for (char const *line : lines) EXPECT_THAT(log, HasSubstr(line));
  EXPECT_EQ(Count(log, "INDX"), 2u);
}
} // namespace
