// The automatic-analysis panel base: bound to its report editor, registered as
// a data-set handler while it lives, and handing the editor's commands on.
#include "editorfixtures.h"
#include <basislib/autoanalysispanel.h>
#include <gtest/gtest.h>

using namespace editorfixture;

namespace {

class RulesPanel : public AutoAnalysisPanel {
public:
  using AutoAnalysisPanel::AutoAnalysisPanel;
  // Counts the calls, to show that screenData() reaches the derived panel.
  int screened = 0;
  void screenData() override { ++screened; }
};

} // namespace

TEST(AutoAnalysisPanel, ItFollowsDataSetsWhileItLives) {
  Report report;
  ReportEditor editor(&report, 0, 0);
  // The test compares with this count, not with zero, as other handlers may be registered already.
  // The inner block ends the panel's life before the last check.
  int before = DataSet::NumHandler();
  {
    RulesPanel panel(&editor);
    EXPECT_EQ(before + 1, DataSet::NumHandler());
    EXPECT_EQ(&editor, panel.getEditor());
    panel.screenData();
    EXPECT_EQ(1, panel.screened);
  }
  EXPECT_EQ(before, DataSet::NumHandler());
}

TEST(AutoAnalysisPanel, TheEditorsCommandsThroughThePanel) {
  Report report;
  for (int file : {1, 2, 2, 3}) report.addEntry(Call(file, 1, 1, "VOL"));
  ReportEditor editor(&report, 0, 0);
  RulesPanel panel(&editor);
  // Row 1 stands on file 2, and removing takes both its entries, leaving files 1 and 3.
  editor.setCurRow(1, false, false);
  panel.removeCurRowEntries();
  ASSERT_EQ(2, report.numEntry()) << "both entries of file 2";
  EXPECT_EQ(3, report[1].fileNum);
  // The cut buffer is static and outlives an editor, so it is emptied before use. Inserting at row
  // 1 then gives files 1, 9, 3.
  ReportEditor::cut_buff.clear();
  ReportEditor::cut_buff.add(Call(9, 1, 1, "DNT"));
  editor.setCurRow(1, false, false);
  panel.insertCutBuff();
  ASSERT_EQ(3, report.numEntry());
  EXPECT_EQ(9, report[1].fileNum);
}
