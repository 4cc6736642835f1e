// Operator messages without a window: the file's name and bytes, the number a
// new message takes, finding the next and previous message, and the printed
// page layout (a box taller than the page stands alone; no usable height, no pages).
#include "basistest.h"
#include "datafilebytes.h"
#include <basislib/messagedlg.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

namespace {

Cal CalOf(std::vector<int> types) {
  Cal cal;
  for (int i = 0; i < static_cast<int>(types.size()); ++i) {
    CalEntry e;
    e.type = types[i];
    e.file_num = i;
    cal.entries.add(e);
  }
  return cal;
}

} // namespace

TEST(MessageFile, NameAndBytes) {
  TempDir tmp;
  JString dir(tmp.path().c_str());
  JString path = MessageFileName(dir, 11);
  EXPECT_EQ(Narrow(tmp.path()) + "\\0011_000_000_000.MSG", Narrow(path));
  std::wstring text = L"Probe changed\nat tube R12 C34";
  WriteMessageFile(path, JString(text.c_str()));
  EXPECT_EQ(datafile::MessageFile(text).get(), ReadFileBytes(static_cast<wchar_t *>(path)));
}

TEST(MessageFile, NumberOfANewMessage) {
  std::vector<int> twelve(12, CAL_ENTRY_DATA);
  EXPECT_EQ(12, NewMessageNumber(CalOf(twelve)));
  twelve.back() = CAL_ENTRY_EOD;
  EXPECT_EQ(11, NewMessageNumber(CalOf(twelve))) << "the marker gives its place up";
  EXPECT_EQ(0, NewMessageNumber(Cal()));
}

TEST(MessageFile, FindsTheNextAndThePreviousMessage) {
  Cal cal = CalOf({CAL_ENTRY_DATA, CAL_ENTRY_MESSAGE, CAL_ENTRY_DATA, CAL_ENTRY_MESSAGE, CAL_ENTRY_EOD});
  struct Case {
    int from;
    bool forward;
    int found;
  } cases[] = {{0, true, 1}, {2, true, 3}, {4, true, -1}, {5, true, -1}, {2, false, 1}, {0, false, -1}, {-1, false, -1}};
  for (auto const &c : cases) EXPECT_EQ(c.found, FindMessage(cal, c.from, c.forward)) << c.from << c.forward;
}

TEST(MessagePages, BoxesFillPagesInOrder) {
  EXPECT_EQ(3 * 40 + 100 + 20, MessageBoxHeight(40, 100));
  struct Case {
    std::vector<int> boxes;
    int usable;
    std::vector<std::vector<int>> pages;
  } cases[] = {
      {{100, 100, 100}, 250, {{0, 1}, {2}}},
      {{100, 150}, 250, {{0, 1}}},            // exactly full
      {{300}, 250, {{0}}},                     // taller than the page: alone, clipped
      {{50, 300, 50}, 250, {{0}, {1}, {2}}},   // the tall one never shares a page
      {{100, 100}, 0, {}},                     // no usable height: nothing
      {{}, 250, {}},
  };
  for (auto const &c : cases) EXPECT_EQ(c.pages, LayMessagePages(c.boxes, c.usable)) << c.usable;
}

TEST(MessagePages, Geometry) {
  // A4 at 300 ppi with 0.5 inch margins, the heading 60 and the footer 30 pixels high.
  MessagePageGeometry g = ComputeMessagePage(2480, 3508, 300, 0.5, 0.5, 0.5, 0.5, 60, 30);
  EXPECT_EQ(150, g.left);
  EXPECT_EQ(2480 - 150 - 1, g.right);
  EXPECT_EQ(150, g.top);
  EXPECT_EQ(3508 - 150, g.bottom);
  EXPECT_EQ(3508 - 30 - 60 - 150 - 150, g.usable);
  EXPECT_GT(1, ComputeMessagePage(2480, 3508, 300, 0.5, 6, 0.5, 6, 60, 30).usable);
}
