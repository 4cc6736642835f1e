// The component builder's main window on real windows, on a copy of the demo
// project: its menus and right-click menu, the landmark-set submenu, the undo
// history, the mouse modes on the map, the group and tick commands and the
// tube-count report.
#include "forgefixture.h"
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tavik/jpromptdlg.h>
#include <tavik/jsystem.h>
#include <testsupport/process.h>
#include <tubeforge/autotickdlg.h>
#include <tubeforge/tubeedits.h>
#include <algorithm>
#include <fstream>
#include <sstream>

// Gives the main window menu commands and mouse messages and compares the shared model SG, the
// undo label, the status fields and the message boxes with what each should leave behind. Many
// commands act on the tube under the last remembered click, so the tests set it before they call
// menuHandler. Commands that open a dialog or popup menu are answered by TickSteps, which must
// exist before the command starts. Direct calls take effect at once, while posted mouse messages
// need pumping before anything can be checked.
static TestApplication app("TubeForge");

namespace {

using ForgeGui = ForgeFixture;

std::string MenuText(HMENU menu, int id) {
  wchar_t text[256] = {};
  if (!GetMenuStringW(menu, static_cast<UINT>(id), text, 256, MF_BYCOMMAND)) return "<none>";
  return Narrow(text);
}

struct MenuCase {
  int id;
  char const *text;
};

// The texts are those of a fresh window, so Undo has no step name yet. The last two ids must not
// be in the menu at all.
MenuCase const PROJECT_MENU[] = {
    {0, "&Open Project ...\tCtrl+O"}, {8, "&New Component"}, {1, "&Save\tCtrl+S"}, {4, "&Import ..."},
    {5, "&Export ..."}, {6, "Print Preview..."}, {7, "&Print ...\tCtrl+P"}, {20, "E&xit ..."},
    {21, "Undo\tCtrl+Z"}, {226, "Auto Compute Ticks ..."}, {227, "Delete All Ticks"}, {229, "Delete Selected Tubes"},
    {228, "Auto Compute Sec Labels"}, {22, "Set Periph Tubes"}, {23, "Clear Periph Tubes"},
    {245, "Map Full Screen\tEsc"}, {246, "Flip &Horizontal"}, {247, "Flip &Vertical"}, {248, "Show Floating ID"},
    {249, "Print Tubes Per row ..."}, {251, "&Project Info"}, {252, "&About TubeForge"},
    {3, "<none>"}, {2, "<none>"}};

// Some texts occur twice, as with 234 and 235, so only the id tells such entries apart.
MenuCase const RIGHT_MENU[] = {
    {234, "Align Group"}, {232, "Add Selected"}, {230, "Delete Selected"}, {235, "Align Group"},
    {233, "Add Selected"}, {231, "Delete Selected"}, {236, "Edit Group ..."}, {241, "Move Group"},
    {237, "Select Group"}, {238, "Delete Group ..."}, {239, "Select Section"}, {240, "Select Row"},
    {242, "Edit Tube ID ..."}, {224, "Set Landmark Set ..."}, {225, "Reset Landmark Sets"},
    {243, "Radial Array ..."}, {244, "Cancel"}};

// Runs the command with the tick parameters dialog answered as it comes.
void WithTickDialog(TubeForge *forge, int command, wchar_t const *caption, bool ok) {
  // The step returns false and is tried again until a window with this caption is there. It is set
  // up before the command because the command does not return while its dialog is open.
  TickSteps answer({[caption, ok] {
    AutoTickDlg *d = OpenDialog<AutoTickDlg>(caption);
    if (!d) return false;
    PostClick(ok ? d->getOkButton() : d->getCancelButton());
    return true;
  }});
  forge->menuHandler(static_cast<unsigned>(command), 0);
  EXPECT_TRUE(answer.done()) << Narrow(caption);
}

int Selected() {
  int n = 0;
  for (int i = 0; i < SG.numTube(); ++i) n += SG[i].selected;
  return n;
}

TEST_F(ForgeGui, MainWindowMenusAndScreenshot) {
  JString full = GetFullPath(JString(DEFAULT_COMP_FILE));
  EXPECT_EQ(Narrow(forge->getCaption()), "Component - " + Narrow(full));
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "200 Tubes");
  EXPECT_EQ(Narrow(forge->getParamToggle()->getText()), "PARAMETERS");
  EXPECT_EQ(Narrow(forge->getAddGroupToggle()->getText()), "ADD GROUP");
  EXPECT_EQ(Narrow(static_cast<JLabel *>(forge->getRefreshButton())->getText()), "REFRESH");
  for (MenuCase const &c : PROJECT_MENU) EXPECT_EQ(MenuText(forge->getMenu(), c.id), c.text) << c.id;
  EXPECT_TRUE(undoGreyed());
  for (MenuCase const &c : RIGHT_MENU) EXPECT_EQ(MenuText(forge->getRightMenu(), c.id), c.text) << c.id;

  // Flips are checked from the map's orientation when the menu opens.
  forge->menuHandler(CMD_FLIP_HORZ, 0);
  // The check marks are set when the menu is about to open, so the handler is called here as
  // Windows would call it; the flip command alone is not relied on to set them.
  forge->initMenuHandler(WM_INITMENU, forge->getMenu());
  EXPECT_TRUE(IsMenuItemChecked(forge->getMenu(), CMD_FLIP_HORZ));
  EXPECT_FALSE(IsMenuItemChecked(forge->getMenu(), CMD_FLIP_VERT));
  // The second flip cancels the first, so the screenshot shows the map in its usual orientation.
  forge->menuHandler(CMD_FLIP_HORZ, 0);

  forge->update();
  // The window must have finished drawing before its pixels are saved and counted.
  Settle();
  SaveWindowBmp(forge->getWindow(), L"tubeforge_main");
  // The map's pale yellow, and the tubes drawn on it.
  EXPECT_GT(CountWindowPixels(forge->getMap()->getWindow(), RGB(253, 255, 208)), 10000);
  // A lower bound and not an exact count, so small differences in drawing do not fail the test.
  EXPECT_GT(CountWindowPixels(forge->getMap()->getWindow(), RGB(0, 0, 0)), 500);
}

TEST_F(ForgeGui, LandmarkSetSubmenuAndSelection) {
  SG[0].landmark_set = 3;
  SG[1].landmark_set = 199;
  SG[2].landmark_set = 200;
  SG[3].landmark_set = 250;
  HMENU sets = forge->makeLandmarkSetMenu();
  ASSERT_NE(sets, nullptr);
  // Sets 0, 3 and 199 are listed; 200 and 250 are in the model but get no entry. Set 0 comes from
  // the tubes left untouched.
  ASSERT_EQ(GetMenuItemCount(sets), 3); // never a set above 199
  // The menu id is 24 plus the set: 3 gives 27 and 199 gives 223. Set 200 would give 224, which is
  // already the id of Set Landmark Set in the right-click menu, so the list must stop at 199.
  int const ids[] = {24, 27, 223};
  char const *const texts[] = {"0", "3", "199"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<int>(GetMenuItemID(sets, i)), ids[i]);
    EXPECT_EQ(MenuText(sets, ids[i]), texts[i]);
  }
  forge->menuHandler(27, 0);
  EXPECT_EQ(status(), "1 tubes in landmark set 3.");
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(SG.last_selected, 0);
  // Id 28 stands for set 4, which no tube has and the submenu does not list. The command still
  // clears the old selection.
  forge->menuHandler(28, 0);
  EXPECT_EQ(status(), "Landmark set 4 does not exist.");
  EXPECT_EQ(Selected(), 0);
  // Asking for a set: a number, or 0 for any other text.
  for (wchar_t const *typed : {L"7", L"abc"}) {
    // The set goes to the selected tubes, and the commands above left none selected.
    SG[5].selected = true;
    TickSteps answer({[typed] {
      JPromptDlg *d = OpenDialog<JPromptDlg>(L"Landmark Set");
      if (!d) return false;
      d->getPrompt()->setText(JString(typed));
      PostClick(d->getOkButton());
      return true;
    }});
    forge->menuHandler(CMD_SET_LANDMARK_SET, 0);
    EXPECT_TRUE(answer.done());
    // The undo label carries the number that was really set, so abc must show up as 0 there as
    // well as in the tube.
    int set = typed[0] == L'7' ? 7 : 0;
    EXPECT_EQ(SG[5].landmark_set, set);
    EXPECT_EQ(undoText(), "Undo Set Landmark Set " + std::to_string(set) + "\tCtrl+Z");
  }
}

TEST_F(ForgeGui, TheRightButtonRemembersTheTubeAndOpensTheMenu) {
  JPOINT p = pixelOf(4, 7);
  bool shown = false;
  // An open popup menu holds the command in its own message loop until it is dismissed, so the
  // step that ends it has to be waiting before the right button is posted.
  TickSteps dismiss({[&] {
    shown = true;
    EndMenu();
    return true;
  }});
  HWND map = forge->getMap()->getWindow();
  PostMessageW(map, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(p.x, p.y));
  PostMessageW(map, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(p.x, p.y));
  PumpUntil([&] { return dismiss.done(); }, 5000);
  EXPECT_TRUE(shown);
  EXPECT_EQ(forge->getClickTube(), SG.findTube(4, 7, 0));
  forge->menuHandler(CMD_SELECT_ROW, 0);
  // Each row of the demo project has 20 tubes, and row 4 is the one under the click.
  EXPECT_EQ(Selected(), 20);
  forge->rememberClick(pixelOf(9, 1), true); // with Shift: added to the selection
  forge->menuHandler(CMD_SELECT_ROW, 0);
  // The 20 tubes of row 4 stay selected and the 20 of row 9 join them.
  EXPECT_EQ(Selected(), 40);
  forge->rememberClick(pixelOf(9, 1), false);
  forge->menuHandler(CMD_SELECT_SECTION, 0);
  // Without Shift the old selection is replaced. The model has one section and one group, so both
  // commands select all 200 tubes.
  EXPECT_EQ(Selected(), 200);
  forge->menuHandler(CMD_SELECT_GROUP, 0);
  EXPECT_EQ(Selected(), 200);
  EXPECT_EQ(forge->groupUnderClick(), 0);
  EXPECT_EQ(forge->getCurrentGroup(), 0);
}

TEST_F(ForgeGui, UndoLabelsAndTwoUndosStoreTheFirstModel) {
  TempDir dir;
  SteamGen first(SG);
  // Stored before any edit, so that the model after two undos can be compared with it byte for
  // byte.
  ASSERT_TRUE(first.store(dir.jfile(L"first.cmp"), false));
  forge->menuHandler(CMD_UNDO, 0); // nothing to undo: nothing happens
  EXPECT_EQ(SG.numTube(), 200);
  EXPECT_FALSE(SG.isModified());

  forge->rememberClick(pixelOf(3, 3), false);
  forge->menuHandler(CMD_SELECT_ROW, 0);
  forge->menuHandler(CMD_SET_PERIPH, 0);
  EXPECT_EQ(undoText(), "Undo Set Periph Tubes\tCtrl+Z");
  EXPECT_FALSE(undoGreyed());
  EXPECT_TRUE(SG.isModified());
  // The row of 20 tubes selected above is still selected and goes, which leaves 180.
  forge->menuHandler(CMD_DELETE_SELECTED, 0);
  EXPECT_EQ(undoText(), "Undo Delete Selected Tubes\tCtrl+Z");
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "180 Tubes");
  forge->menuHandler(CMD_UNDO, 0);
  // The menu names the step that the next undo would take back, so the label of the older edit
  // returns.
  EXPECT_EQ(undoText(), "Undo Set Periph Tubes\tCtrl+Z");
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "200 Tubes");
  forge->menuHandler(CMD_UNDO, 0);
  EXPECT_EQ(undoText(), "Undo\tCtrl+Z");
  EXPECT_TRUE(undoGreyed());
  // What comes back may differ from the file a store wrote meanwhile: it counts as changed.
  EXPECT_TRUE(SG.isModified());
  SteamGen back(SG);
  ASSERT_TRUE(back.store(dir.jfile(L"back.cmp"), false));
  EXPECT_EQ(ReadFileBytes(dir.file(L"back.cmp")), ReadFileBytes(dir.file(L"first.cmp")));

  struct Step {
    int command;
    char const *label;
  };
  // The label is not always the command's menu text: clearing the periphery flags is recorded
  // under the same name as setting them. The new model comes last because it replaces the one the
  // other commands work on.
  Step const steps[] = {{CMD_CLEAR_PERIPH, "Set Periph Tubes"},        {CMD_DELETE_TICKS, "Clear All Ticks"},
                        {CMD_RESET_LANDMARK_SETS, "Reset All Landmark Sets"}, {CMD_DELETE_SELECTED, "Delete Selected Tubes"},
                        {CMD_NEW, "New Model"}};
  for (Step const &s : steps) {
    forge->menuHandler(static_cast<unsigned>(s.command), 0);
    EXPECT_EQ(undoText(), std::string("Undo ") + s.label + "\tCtrl+Z");
  }
  forge->setLandmarkSet(4);
  EXPECT_EQ(undoText(), "Undo Set Landmark Set 4\tCtrl+Z");
  // Five commands and the landmark set make six; the two undos above had emptied the history.
  EXPECT_EQ(forge->getHistory().size(), 6);
}

TEST_F(ForgeGui, MovingAGroupWithTheRubberLine) {
  // Row 1 and column 1 tie this tick to a tube of the group, so it must travel with the group.
  MapTick tick;
  tick.row = 1;
  tick.col = 1;
  tick.pts[0] = tick.pts[1] = tick.pts[2] = JPoint<float>(-9.5f, 0);
  SG.map_ticks.add(tick);
  forge->menuHandler(CMD_MOVE_GROUP, 0);
  EXPECT_EQ(forge->getMode(), TubeForge::MODE_MOVE_GROUP);
  HWND map = forge->getMap()->getWindow();
  JPOINT from = pixelOf(1, 1), to = pixelOf(3, 3);
  // Read before the drag, since the new position is checked against it.
  float x = SG[SG.findTube(5, 5, 0)].center.x, y = SG[SG.findTube(5, 5, 0)].center.y;
  // The move is measured from the press to the release; the moves between them only draw the line
  // along.
  PostMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
  PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  PostMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  ASSERT_TRUE(PumpUntil([&] { return forge->getMode() == TubeForge::MODE_NORMAL; }));
  EXPECT_EQ(undoText(), "Undo Move Group 0\tCtrl+Z");
  // The distance is worked out from the whole pixels that were posted. It is therefore only near
  // two pitches, while the tubes must match it to 1e-4.
  double dx = forge->getMap()->x_to_X(to.x) - forge->getMap()->x_to_X(from.x);
  double dy = forge->getMap()->y_to_Y(to.y) - forge->getMap()->y_to_Y(from.y);
  EXPECT_NEAR(dx, 2, 0.2); // two pitches towards the third row and column
  EXPECT_NEAR(dy, 2, 0.2);
  EXPECT_NEAR(SG[SG.findTube(5, 5, 0)].center.x, x + dx, 1e-4);
  EXPECT_NEAR(SG[SG.findTube(5, 5, 0)].center.y, y + dy, 1e-4);
  EXPECT_NEAR(SG.map_ticks[0].pts[2].x, -9.5 + dx, 1e-4); // the tick of a tube of the group went along
  EXPECT_EQ(Selected(), 0); // the map did not select while the mode lasted

  // In the normal mode a press shows the point's model coordinates.
  PostMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  PostMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  PumpUntil([&] { return !field(TubeForge::FIELD_POINTER).empty(); });
  char expected[64];
  snprintf(expected, sizeof expected, "X=%.2f Y=%.2f", forge->getMap()->x_to_X(to.x), forge->getMap()->y_to_Y(to.y));
  EXPECT_EQ(field(TubeForge::FIELD_POINTER), expected);
  // The same kind of click now selects one tube, which shows that the map has its normal behaviour
  // back.
  EXPECT_EQ(Selected(), 1);

  // Cancel leaves the mode without a move.
  forge->menuHandler(CMD_MOVE_GROUP, 0);
  forge->menuHandler(CMD_CANCEL_MODE, 0);
  EXPECT_EQ(forge->getMode(), TubeForge::MODE_NORMAL);
  // Only the finished move is in the history; the cancelled one added nothing.
  EXPECT_EQ(forge->getHistory().size(), 1);
}

TEST_F(ForgeGui, GroupCommandsWithoutATubeUnderTheClick) {
  forge->rememberClick(pixelOf(2, 2), false);
  forge->menuHandler(CMD_DELETE_GROUP, 0);
  EXPECT_EQ(undoText(), "Undo Delete Group 0\tCtrl+Z");
  // The demo project has a single group, so deleting it removes every tube.
  EXPECT_EQ(SG.numTube(), 0);
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "0 Tubes");
  // A model without tubes: the click finds no tube and no group.
  forge->rememberClick(JPOINT(100, 100), false);
  EXPECT_EQ(forge->getClickTube(), -1);
  int steps = forge->getHistory().size();
  // With -1 as the clicked tube these commands have nothing to act on and must leave the history
  // alone. CMD_CANCEL_MODE stands last, so a mode that CMD_MOVE_GROUP might have started does not
  // reach the checks below.
  for (int id : {CMD_SELECT_GROUP, CMD_SELECT_SECTION, CMD_SELECT_ROW, CMD_DELETE_GROUP, CMD_ALIGN_ROW_TICKS,
                 CMD_EDIT_GROUP, CMD_MOVE_GROUP, CMD_CANCEL_MODE})
    forge->menuHandler(static_cast<unsigned>(id), 0);
  EXPECT_EQ(forge->getHistory().size(), steps);
  EXPECT_EQ(boxes.count(), 0u);
  // Moving with no tube to find records nothing either.
  forge->moveGroup(JPOINT(10, 10), JPOINT(40, 40));
  EXPECT_EQ(forge->getHistory().size(), steps);
}

TEST_F(ForgeGui, TickCommands) {
  WithTickDialog(forge, CMD_AUTO_TICKS, L"Auto Tick Param", true);
  EXPECT_EQ(undoText(), "Undo Auto Compute Ticks\tCtrl+Z");
  EXPECT_EQ(status(), "Auto compute ticks.");
  std::vector<int> rows;
  for (int i = 0; i < SG.numTick(); ++i) rows.push_back(SG.map_ticks[i].row);
  // Sorted so that the comparison does not depend on the order in which ticks are placed.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<int>{1, 5, 10})); // the first and last row and every fifth
  // Accepting the dialog also writes its parameters to this file.
  EXPECT_TRUE(FileExists(L"config\\tubeforge\\auto_tick.opt"));

  forge->rememberClick(pixelOf(5, 5), false);
  forge->menuHandler(CMD_ALIGN_ROW_TICKS, 0);
  EXPECT_EQ(undoText(), "Undo Align Group Row Ticks\tCtrl+Z");
  forge->menuHandler(CMD_SELECT_ROW, 0);
  forge->menuHandler(CMD_CLEAR_ROW_TICKS, 0);
  EXPECT_EQ(undoText(), "Undo Clear Selected Row Ticks\tCtrl+Z");
  // Row 5 was selected, so its tick goes and those of rows 1 and 10 stay.
  EXPECT_EQ(SG.numTick(), 2);
  forge->rememberClick(pixelOf(1, 5), false); // the bottom row: room for column ticks below it
  forge->menuHandler(CMD_SELECT_ROW, 0);
  WithTickDialog(forge, CMD_ADD_COL_TICKS, L"Manual Tick Param", true);
  EXPECT_EQ(undoText(), "Undo Add Selected Col Ticks\tCtrl+Z");
  // The 20 selected tubes get one column tick each. The two row ticks remain, because a tick
  // replaces only one of its own kind at the same tube.
  EXPECT_EQ(SG.numTick(), 2 + 20);
  forge->menuHandler(CMD_DELETE_TICKS, 0);
  EXPECT_EQ(undoText(), "Undo Clear All Ticks\tCtrl+Z");
  EXPECT_EQ(SG.numTick(), 0);
  // A cancelled dialog records nothing.
  int steps = forge->getHistory().size();
  // With Cancel the dialog must end the command before an undo step is made.
  WithTickDialog(forge, CMD_AUTO_TICKS, L"Auto Tick Param", false);
  EXPECT_EQ(forge->getHistory().size(), steps);
}

// Opened in binary mode, since text mode on Windows would turn the line ends into single newlines
// and the comparison with crlf would fail.
std::string FileText(std::wstring const &path) {
  std::ifstream in(Narrow(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ForgeGui, TubeCountReportIsWrittenAndShown) {
  // Removes a report from an earlier run, so the text read below can only come from this command.
  DeleteFileW(L"temp\\tube_count.txt");
  forge->menuHandler(CMD_TUBE_COUNT, 0);
  DWORD pid = 0;
  HANDLE notepad = AwaitChild(L"notepad.exe", &pid, 30000);
  // Not an ASSERT, so the written file is still checked if the editor fails to appear.
  EXPECT_NE(notepad, nullptr);
  if (notepad) {
    // The editor is a process of its own and would stay open after the test.
    TerminateProcess(notepad, 0);
    CloseHandle(notepad);
  }
  std::string text = Narrow(TubeCountText(SG, Proj.getProjDir(), Proj.compName(), JDateTime()));
  std::string crlf;
  // TubeCountText separates lines with single newlines, while the file has a carriage return
  // before each, so the expected text is converted first.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(FileText(L"temp\\tube_count.txt"), crlf);
  EXPECT_NE(text.find("ROW COUNT\n  1    20\n"), std::string::npos);
  EXPECT_EQ(boxes.count(), 0u);

  // A report that cannot be written is reported, and no editor starts.
  ASSERT_TRUE(DeleteFileW(L"temp\\tube_count.txt"));
  // A directory of the same name makes writing the file fail. It can be created only after the
  // report itself has been deleted.
  ASSERT_TRUE(CreateDirectoryW(L"temp\\tube_count.txt", nullptr));
  EXPECT_FALSE(forge->writeTubeCount());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "TubeForge (04-1004)");
  // Compares just the 27 characters of the fixed sentence and leaves open what follows it.
  EXPECT_EQ(boxes.lastText().substr(0, 27), "Could not store tube count.");
  // That no editor starts can be seen only by waiting the time out, so the wait is much shorter
  // than the one above.
  EXPECT_EQ(AwaitChild(L"notepad.exe", &pid, 1500), nullptr);
  // Frees the name, so that the report can be written there again.
  RemoveDirectoryW(L"temp\\tube_count.txt");
}

} // namespace
