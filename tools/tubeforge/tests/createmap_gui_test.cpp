// The group editor on real windows, over the main window on a copy of the
// demo project: editing the demo group gives back its tubes, a new group laid
// out with the mouse and keys, the count typed before Insert, the '*' key,
// Cancel's question only after a change, Dupe Group, the group that cannot be
// edited, tube offsets, the fills, the zoom and the group parameters dialog.
#include "forgefixture.h"
#include <tavik/jbutton.h>
#include <tavik/jprompt.h>
#include <tubeforge/createmap.h>
#include <tubeforge/groupparamdlg.h>
#include <tubeforge/tubeoffsetdlg.h>
#include <tavik/jcombobox.h>

static TestApplication app("TubeForge");

namespace {

using GroupEditorGui = ForgeFixture;

// Gives null when no such editor is open, which a first step takes as a reason to wait.
CreateMap *Editor(wchar_t const *caption) { return OpenDialog<CreateMap>(caption); }

void PostKey(JWindow *w, WORD key) {
  PostMessageW(w->getWindow(), WM_KEYDOWN, key, 1);
  // As Windows sends it for a key release: repeat count 1, with bits 30 and 31 set for a key that
  // was down and is now going up.
  PostMessageW(w->getWindow(), WM_KEYUP, key, 0xC0000001);
}

void PostChar(JWindow *w, wchar_t ch) { PostMessageW(w->getWindow(), WM_CHAR, ch, 1); }

// The pixel is worked out from the view and group as they are at the call, so a zoom or a change
// of origin still queued at that moment would make the click miss the cell.
void ClickCell(CreateMap *e, int row, int col) {
  JPOINT p = e->getView().cellToPixel(e->getGroup(), row, col);
  PostClick(e->getDrawWin(), p.x, p.y);
}

// For events handed straight to keyHandler, which take effect at once, unlike those from PostKey
// and PostChar, which wait in the message queue.
KeyboardEvent Key(int kind, int key, int modifiers = 0) {
  KeyboardEvent e;
  e.kind = kind;
  e.key = static_cast<short>(key);
  e.modifiers = modifiers;
  return e;
}

// Draws the first cells of a grid row as text, 'x' for a present one, so that a failed comparison
// shows the layout.
std::string Row(CreateMap *e, int row, int cols) {
  std::string s;
  for (int c = 0; c < cols; ++c) s += e->getGrid().at(row, c).present ? 'x' : '.';
  return s;
}

std::string DialogStatus(JDialog *d) { return Narrow(d->getMessageWin()->field(0)->getText()); }

TEST_F(GroupEditorGui, EditingTheDemoGroupGivesBackItsTubes) {
  // A copy, because OK replaces the tubes in SG that the result is compared with.
  SteamGen before(SG);
  int present = 0, blackPixels = 0;
  TickSteps steps({[&] {
    CreateMap *e = Editor(L"Editing Group 0");
    if (!e) return false;
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 20; ++c) present += e->getGrid().at(r, c).present;
    e->getDrawWin()->update(); // no pumping here: the steps' own timer would come again
    SaveWindowBmp(e->getWindow(), L"tubeforge_group_editor");
    blackPixels = CountWindowPixels(e->getDrawWin()->getWindow(), RGB(0, 0, 0));
    PostClick(e->getOkButton());
    return true;
  }});
  // The menu command takes its group from the remembered click, so a tube of group 0 is picked
  // before the command runs.
  forge->rememberClick(pixelOf(4, 4), false);
  forge->menuHandler(CMD_EDIT_GROUP, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(present, 200);
  EXPECT_GT(blackPixels, 2000); // 200 filled circles
  EXPECT_EQ(undoText(), "Undo Edit Group 0\tCtrl+Z");
  ASSERT_EQ(SG.numTube(), 200);
  for (int i = 0; i < 200; ++i) {
    // Compared index by index, so the order of the tubes has to survive the edit as well as their
    // numbers.
    EXPECT_EQ(SG[i].row, before[i].row);
    EXPECT_EQ(SG[i].col, before[i].col);
    // The centres are computed anew from the grid, hence a tolerance instead of equality.
    EXPECT_NEAR(SG[i].center.x, before[i].center.x, 1e-4);
    EXPECT_NEAR(SG[i].center.y, before[i].center.y, 1e-4);
  }
}

TEST_F(GroupEditorGui, ANewGroupLaidOutWithTheMouseAndKeys) {
  TubeGroup last = SG.getTubeGroup(0);
  last.first_row = 20; // the new group starts from the last one's parameters
  SG.setTubeGroup(0, last);
  // The count buffer is static and outlives an editor; digits left in it would be read together
  // with the '3' typed below.
  CreateMap::countBuffer().clear();
  int beeps = PromptBeepCount();
  std::string row0, row1, shown;
  TickSteps steps({[&] {
                     CreateMap *e = Editor(L"Adding Group 1");
                     if (!e) return false;
                     // The click puts the cursor on (0, 0), 3 Insert fills columns 0 to 2, and
                     // Return goes to row 1, column 0. The '*' then mirrors the cursor about the
                     // middle of the row below: that row spans 0 to 2 with its middle at 1, so
                     // column 0 mirrors to 2 and columns 0 to 2 are filled.
                     ClickCell(e, 0, 0);
                     PostChar(e->getDrawWin(), '3');
                     PostKey(e->getDrawWin(), VK_INSERT);
                     PostKey(e->getDrawWin(), VK_RETURN);
                     PostChar(e->getDrawWin(), '*');
                     return true;
                   },
                   [&] {
                     CreateMap *e = Editor(L"Adding Group 1");
                     // Cell (1, 2) is the last one the '*' fills, so its presence shows that the
                     // posted click and keys have all been handled.
                     if (e->cursorRow() != 1 || !e->getGrid().at(1, 2).present) return false;
                     row0 = Row(e, 0, 5);
                     row1 = Row(e, 1, 5);
                     shown = DialogStatus(e);
                     // More digits than the count holds sound the beep and are dropped.
                     for (int i = 0; i < 100; ++i) {
                       KeyboardEvent digit = Key(Event::KIND_CHAR, '7');
                       e->keyHandler(&digit);
                     }
                     PostClick(e->getOkButton());
                     return true;
                   }});
  // Puts the toggle in the state a user's click would leave it in; adding the group has to release
  // it again, which is checked below.
  forge->getAddGroupToggle()->setState(true, false, false);
  AddTubeGroup(forge, forge->getAddGroupToggle());
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(row0, "xxx..");
  EXPECT_EQ(row1, "xxx..");
  EXPECT_EQ(shown, "Grid row=1 col=0.");
  // Counted over the whole run, so the click, the keys and the '*' must not beep either.
  EXPECT_EQ(PromptBeepCount(), beeps + 1);
  EXPECT_EQ(CreateMap::countBuffer().size(), CreateMap::COUNT_DIGITS);
  // Takes the sevens out of the shared buffer, so that they do not become part of a count in a
  // later test.
  CreateMap::countBuffer().clear();
  EXPECT_FALSE(forge->getAddGroupToggle()->getState());
  EXPECT_EQ(undoText(), "Undo Add Group 1\tCtrl+Z");
  ASSERT_EQ(SG.numGroup(), 2);
  // The demo group's 200 tubes and two new rows of three.
  ASSERT_EQ(SG.numTube(), 206);
  // Grid rows 0 and 1 are numbered from first_row, giving 20 and 21, and grid columns 0 to 2
  // become columns 1 to 3.
  for (int row : {20, 21})
    for (int col : {1, 2, 3}) {
      int t = SG.findTube(row, col, 0);
      ASSERT_GE(t, 0) << row << "," << col;
      EXPECT_EQ(SG[t].group, 1);
    }
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "206 Tubes");
}

TEST_F(GroupEditorGui, KeysOnTheCursor) {
  struct Step {
    int kind, key, modifiers;
  };
  std::vector<std::string> rows;
  int cursorRow = -1, cursorCol = -1;
  TickSteps steps({[&] {
    CreateMap *e = Editor(L"Adding Group 1");
    if (!e) return false;
    KeyboardEvent before = Key(Event::KIND_KEY_DOWN, VK_SHIFT);
    e->keyHandler(&before); // no cursor yet: nothing changes
    // Gives the editor a cursor; the keys that follow work from cell (2, 2).
    e->moveCursor(2, 2);
    // Lower Left (the demo group's): Left goes to lower columns; square pitch: one row per Up.
    Step const keys[] = {{Event::KIND_KEY_DOWN, VK_SHIFT, 0},
                         {Event::KIND_KEY_DOWN, VK_LEFT, Event::MODIFIER_SHIFT},
                         {Event::KIND_KEY_DOWN, VK_UP, Event::MODIFIER_SHIFT},
                         {Event::KIND_KEY_DOWN, VK_RIGHT, 0},
                         {Event::KIND_KEY_DOWN, VK_CONTROL, 0},
                         {Event::KIND_CHAR, '9', 0},
                         {Event::KIND_KEY_DOWN, VK_INSERT, 0},
                         {Event::KIND_CHAR, '2', 0},
                         {Event::KIND_KEY_DOWN, VK_DELETE, 0},
                         {Event::KIND_KEY_DOWN, VK_DOWN, 0},
                         {Event::KIND_KEY_DOWN, VK_DOWN, 0},
                         {Event::KIND_KEY_DOWN, VK_DOWN, 0},
                         {Event::KIND_KEY_DOWN, VK_DOWN, 0}}; // the last one would leave the rows
    // Shift marks (2, 2), Shift+Left marks (2, 1) and Shift+Up marks (3, 1). Right moves to (3, 2)
    // without marking. 9 Insert then fills from column 2 on and 2 Delete clears columns 2 and 3,
    // both leaving the cursor where it is. Each Down lowers the row by one.
    for (Step const &s : keys) {
      KeyboardEvent k = Key(s.kind, s.key, s.modifiers);
      e->keyHandler(&k);
    }
    // Read before the wipe below, which would empty row 3.
    for (int r = 0; r < 4; ++r) rows.push_back(Row(e, r, 8));
    cursorRow = e->cursorRow();
    cursorCol = e->cursorCol();
    KeyboardEvent wipe = Key(Event::KIND_KEY_DOWN, VK_DELETE, Event::MODIFIER_SHIFT);
    // Shift+Delete works on the cursor's row, and the Down keys have left the cursor in row 0.
    e->moveCursor(3, 0);
    e->keyHandler(&wipe);
    rows.push_back(Row(e, 3, 20));
    // The layout has changed, so Cancel asks; No closes the editor without adding the group.
    boxes.answer(IDNO);
    PostClick(e->getCancelButton());
    return true;
  }});
  AddTubeGroup(forge, nullptr);
  ASSERT_TRUE(steps.done());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "........");
  EXPECT_EQ(rows[1], "........");
  EXPECT_EQ(rows[2], ".xx.....");
  // Row 3: column 1 set by Shift+Up, then 9 Insert from column 2 and 2 Delete there.
  EXPECT_EQ(rows[3], ".x..xxxx");
  // Three Downs lead from row 3 to row 0, and the fourth is refused there instead of giving -1.
  EXPECT_EQ(cursorRow, 0);
  EXPECT_EQ(cursorCol, 2);
  EXPECT_EQ(rows[4], "....................");
  EXPECT_EQ(status(), "Group unchanged.");
}

TEST_F(GroupEditorGui, CancelAsksOnlyAfterTheDrawingChanged) {
  TickSteps mirrorOnly({[&] {
    CreateMap *e = Editor(L"Adding Group 1");
    if (!e) return false;
    e->moveCursor(0, 0);
    e->setCell(0, 0, true);
    e->command(MAP_MIRROR_VERT);
    e->command(MAP_MIRROR_HORZ);
    e->command(MAP_FLOOD_FILL);
    PostClick(e->getCancelButton());
    return true;
  }});
  // setCell marks the drawing; a fresh editor with only mirrors and fills does not.
  boxes.answer(IDNO);
  AddTubeGroup(forge, nullptr);
  EXPECT_EQ(boxes.count(), 1u);
  // Starts the box count at 0 again for the second editor.
  boxes.clear();
  bool filled = false;
  TickSteps fills({[&] {
    CreateMap *e = Editor(L"Adding Group 1");
    if (!e) return false;
    e->moveCursor(3, 3);
    // Mirroring an empty grid leaves it empty, so the flood fill from (3, 3) meets no wall.
    e->command(MAP_MIRROR_VERT);
    e->command(MAP_MIRROR_VERT);
    e->command(MAP_FLOOD_FILL);
    // Opposite corners of the 10 by 20 grid: both present means the fill spread from (3, 3) across
    // the area.
    filled = e->getGrid().at(0, 0).present && e->getGrid().at(9, 19).present;
    PostClick(e->getCancelButton());
    return true;
  }});
  AddTubeGroup(forge, nullptr);
  EXPECT_TRUE(filled);
  // The grid went from empty to full, yet mirrors and fills do not count as a change, so Cancel
  // closes without a question.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(status(), "Group unchanged.");
  EXPECT_EQ(SG.numGroup(), 1);
  EXPECT_TRUE(forge->getHistory().empty());
}

TEST_F(GroupEditorGui, DupeGroupAddsASecondGroupAndLeavesTheFirst) {
  std::string caption;
  TickSteps steps({[&] {
    CreateMap *e = Editor(L"Editing Group 0");
    if (!e) return false;
    // Turns the open editor from editing group 0 into adding a new group with the same layout,
    // which the caption shows at once. OK therefore leaves group 0 as it was.
    e->command(MAP_DUPE_GROUP);
    caption = Narrow(e->getCaption());
    PostClick(e->getOkButton());
    return true;
  }});
  EditTubeGroup(forge, 0);
  EXPECT_EQ(caption, "Adding Group 1");
  EXPECT_EQ(SG.numGroup(), 2);
  // The 200 tubes of group 0 and as many in its copy.
  EXPECT_EQ(SG.numTube(), 400);
  EXPECT_EQ(undoText(), "Undo Add Group 1\tCtrl+Z");
  // On a new group Dupe only beeps.
  int beeps = PromptBeepCount();
  // The copy took number 1, so the next new group is number 2.
  TickSteps again({[&] {
    CreateMap *e = Editor(L"Adding Group 2");
    if (!e) return false;
    e->command(MAP_DUPE_GROUP);
    PostClick(e->getCancelButton());
    return true;
  }});
  AddTubeGroup(forge, nullptr);
  EXPECT_EQ(PromptBeepCount(), beeps + 1);
}

TEST_F(GroupEditorGui, AGroupWithoutSizeOrGridPlacesCannotBeEdited) {
  TubeGroup g = SG.getTubeGroup(0);
  // Both conditions are needed. A group with a size opens even when no tube has a grid place, and
  // one without a size gets its size from the tubes' grid places, so the rows are set to 0 here
  // and the places to -1 below.
  g.num_rows = 0;
  SG.setTubeGroup(0, g);
  for (int i = 0; i < SG.numTube(); ++i) SG[i].grid_row = -1;
  EditTubeGroup(forge, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "TubeForge (04-1001)");
  EXPECT_EQ(boxes.lastText(), "This group cannot be edited!");
  EXPECT_TRUE(forge->getHistory().empty());
}

TEST_F(GroupEditorGui, TubeOffsetsInBlue) {
  std::string refused, nulled;
  // Start values that neither offset can end up with, so that the 0 expected for dy has to come
  // from the grid.
  float dx = -1, dy = -1;
  int blue = 0;
  TickSteps steps({[&] {
                     CreateMap *e = Editor(L"Editing Group 0");
                     if (!e) return false;
                     // Written straight into the grid to get an empty cell; this is also why one
                     // tube is missing at the end.
                     e->getGrid().at(0, 0).present = false;
                     e->moveCursor(0, 0);
                     e->command(MAP_SET_OFFSET); // an empty cell
                     refused = DialogStatus(e);
                     e->moveCursor(5, 5);
                     // Posted: the offset dialog's own loop must run the next steps, not this one.
                     PostMessageW(e->getWindow(), WM_COMMAND, MAP_SET_OFFSET, 0);
                     return true;
                   },
                   [&] {
                     TubeOffsetDlg *d = OpenDialog<TubeOffsetDlg>(L"Offset");
                     if (!d) return false;
                     SaveWindowBmp(d->getWindow(), L"tubeforge_tube_offset");
                     d->getXField()->setText(JString(L"0.25"));
                     d->getYField()->setText(JString(L"abc"));
                     PostClick(d->getOkButton());
                     return true;
                   },
                   [&] {
                     CreateMap *e = Editor(L"Editing Group 0");
                     // The typed offsets reach the cell once the offset dialog has closed, so this
                     // step waits while it is still open.
                     if (!e || OpenDialog<TubeOffsetDlg>(L"Offset")) return false;
                     dx = e->getGrid().at(5, 5).dx;
                     dy = e->getGrid().at(5, 5).dy;
                     // Paints now, so that the pixels counted next show the offset tube; the count
                     // must also come before the offsets are set to zero.
                     e->getDrawWin()->update();
                     blue = CountWindowPixels(e->getDrawWin()->getWindow(), RGB(0, 0, 255));
                     // Queued first, because the command asks for confirmation before it returns.
                     boxes.answer(IDYES);
                     e->command(MAP_NULL_OFFSETS);
                     nulled = DialogStatus(e);
                     boxes.answer(IDYES);
                     PostClick(e->getCancelButton()); // changed: asked, and Yes keeps the layout
                     return true;
                   }});
  EditTubeGroup(forge, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(refused, "(04-1000) Select a tube.");
  EXPECT_FLOAT_EQ(dx, 0.25f);
  EXPECT_FLOAT_EQ(dy, 0); // text that is no number
  EXPECT_GT(blue, 20);
  EXPECT_EQ(nulled, "All offsets have been set to zero.");
  // The 200 tubes less the one taken from cell (0, 0).
  EXPECT_EQ(SG.numTube(), 199);
  EXPECT_EQ(undoText(), "Undo Edit Group 0\tCtrl+Z");
}

TEST_F(GroupEditorGui, ZoomShiftAndResetLandmarkSets) {
  double zoomIn = 0, zoomOut = 0, fitted = 0;
  bool shifted = false, changed = false;
  std::string reset;
  int cellSet = 0;
  TickSteps steps({[&] {
                     CreateMap *e = Editor(L"Editing Group 0");
                     if (!e) return false;
                     JWindow *zoom = e->getZoomButton();
                     // A left click on the zoom button enlarges by 1.2.
                     PostClick(zoom);
                     return true;
                   },
                   [&] {
                     CreateMap *e = Editor(L"Editing Group 0");
                     // The click was posted, so the step comes again until the zoom has changed.
                     if (e->getView().zoom == 1.0) return false;
                     zoomIn = e->getView().zoom;
                     JWindow *zoom = e->getZoomButton();
                     // Two right clicks: the first goes back from 1.2 to 1.0, the second below it.
                     PostMessageW(zoom->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
                     PostMessageW(zoom->getWindow(), WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
                     PostMessageW(zoom->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
                     PostMessageW(zoom->getWindow(), WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
                     return true;
                   },
                   [&] {
                     CreateMap *e = Editor(L"Editing Group 0");
                     // After one right click the zoom is exactly 1.0, so a value below that shows
                     // that both have been handled.
                     if (e->getView().zoom >= 1.0) return false;
                     zoomOut = e->getView().zoom;
                     JWindow *zoom = e->getZoomButton();
                     // The middle button fits the group to the window again, back to zoom 1.0.
                     PostMessageW(zoom->getWindow(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(3, 3));
                     PostMessageW(zoom->getWindow(), WM_MBUTTONUP, 0, MAKELPARAM(3, 3));
                     return true;
                   },
                   [&] {
                     CreateMap *e = Editor(L"Editing Group 0");
                     if (e->getView().zoom != 1.0) return false;
                     fitted = e->getView().zoom;
                     PostClick(e->getHorzButton());
                     return true;
                   },
                   [&] {
                     CreateMap *e = Editor(L"Editing Group 0");
                     // The shift marks the drawing as changed, which serves here as the sign that
                     // the posted click has been handled.
                     if (!e->isDrawingChanged()) return false;
                     // Lower Left: the column direction is -1, so the left button shifts towards lower columns.
                     shifted = !e->getGrid().at(0, 19).present && e->getGrid().at(0, 0).present;
                     // Any set other than the reset value will do; it shows that the command
                     // clears a cell's own choice.
                     e->getGrid().at(2, 2).landmarkSet = 5;
                     boxes.answer(IDYES);
                     e->command(MAP_RESET_LANDMARK_SETS);
                     reset = DialogStatus(e);
                     cellSet = e->getGrid().at(2, 2).landmarkSet;
                     changed = e->isDrawingChanged();
                     boxes.answer(IDNO);
                     PostClick(e->getCancelButton());
                     return true;
                   }});
  EditTubeGroup(forge, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_DOUBLE_EQ(zoomIn, 1.2);
  // Divided in the same steps as the clicks, about 0.833.
  EXPECT_DOUBLE_EQ(zoomOut, 1.2 / 1.2 / 1.2);
  EXPECT_DOUBLE_EQ(fitted, 1.0);
  EXPECT_TRUE(shifted);
  EXPECT_EQ(reset, "All tubes were reset to landmark set 0.");
  // In a cell, -1 means no landmark set of its own, so its tube takes the group's.
  EXPECT_EQ(cellSet, -1);
  EXPECT_TRUE(changed);
  EXPECT_EQ(SG.numTube(), 200); // answered No: nothing taken
}

TEST_F(GroupEditorGui, GroupParameters) {
  // The angles typed, the origin the group starts with, whether the angle box is expected, and the
  // second angle stored after OK.
  struct Case {
    char const *what;
    wchar_t const *angle1, *angle2;
    int xorient, yorient;
    bool error;
    double stored2;
  };
  // 90 + 90 makes 180 and leaves nothing for the triangle's third angle, so the box appears and
  // the second angle is stored as 89. 60 + 60 leaves 60 and is taken as typed.
  Case const cases[] = {{"90 and 90", L"90", L"90", 0, 0, true, 89},
                        {"60 and 60", L"60", L"60", -1, -1, false, 60}};
  for (Case const &c : cases) {
    TubeGroup g;
    g.xorient = c.xorient;
    g.yorient = c.yorient;
    g.num_rows = 12;
    std::string origin, shownAngle2;
    boxes.clear();
    // Made anew for each case, since the steps refer to that case's group and strings.
    TickSteps steps({[&] {
                       GroupParamDlg *d = OpenDialog<GroupParamDlg>(L"Group Parameters");
                       if (!d) return false;
                       GroupParamControls const &k = d->getControls();
                       origin = Narrow(k.origin->getText());
                       if (c.error) SaveWindowBmp(d->getWindow(), L"tubeforge_group_parameters");
                       k.pitchAngle1->setText(JString(c.angle1));
                       k.pitchAngle2->setText(JString(c.angle2));
                       // 600 is out of range: the field gives back what it held.
                       k.numRows->setFocus();
                       k.numRows->setText(JString(L"600"));
                       k.numRows->editChangeHandler();
                       PostClick(d->getOkButton());
                       return true;
                     }});
    // OK is pressed once in either case: the refused angle is corrected and the dialog still
    // accepts.
    bool accepted = ShowGroupParamDlg(forge, &g, nullptr);
    EXPECT_TRUE(accepted) << c.what;
    EXPECT_EQ(origin, c.xorient == 0 ? "Lower Right" : "Upper Left") << c.what;
    // The first character is enough to tell the two cases' angles apart.
    EXPECT_EQ(g.pitch_angle1, c.angle1[0] == L'9' ? 90 : 60) << c.what;
    EXPECT_EQ(g.pitch_angle2, c.stored2) << c.what;
    EXPECT_EQ(g.num_rows, 12) << c.what;
    if (c.xorient == 0) {
      EXPECT_EQ(g.xorient, 1) << c.what; // (0, 0) shows "Lower Right" and is stored so
      EXPECT_EQ(g.yorient, 1) << c.what;
    }
    if (c.error) {
      ASSERT_EQ(boxes.count(), 1u) << c.what;
      EXPECT_EQ(boxes.lastTitle(), "TubeForge (04-1002)");
      EXPECT_EQ(boxes.lastText(), "Triangles can only have 180 degrees.");
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.what;
    }
  }
  // Cancel without a change leaves the group and says so.
  TubeGroup g;
  TickSteps cancel({[&] {
    GroupParamDlg *d = OpenDialog<GroupParamDlg>(L"Group Parameters");
    if (!d) return false;
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(ShowGroupParamDlg(forge, &g, nullptr));
  EXPECT_EQ(status(), "Parameters unchanged.");
}

} // namespace
