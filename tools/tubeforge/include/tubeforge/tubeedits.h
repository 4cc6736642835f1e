// The component builder's simple edits on the tubes of a model, without a
// window: moving a group, periphery flags, landmark sets, deleting selected
// tubes with the renumbering of rows numbered without gaps, the text of the
// tube-count report, and the printed page's rectangle.
#pragma once
#include <component/steamgen.h>
#include <tavik/jdatetime.h>
#include <tavik/jgeometry.h>

// Moves group g's offsets, its tubes' centres and the points of the ticks of
// its tubes (a tick whose tube is gone stays) by (dx, dy).
void MoveGroup(SteamGen &sg, int g, double dx, double dy);
// Every selected tube's periphery flag becomes the flag.
void SetPeriphTubes(SteamGen &sg, bool flag);
// Selects exactly the tubes of the landmark set; returns how many.
int SelectLandmarkSet(SteamGen &sg, int set);
// Every selected tube gets the landmark set.
void SetLandmarkSet(SteamGen &sg, int set);
// Every tube of a valid group gets its group's landmark set.
void ResetLandmarkSets(SteamGen &sg);
// Removes the selected tubes; a row that lost a tube and whose group numbers
// its tubes without gaps ("Row (Skip Spaces)") is numbered 1, 2, 3, ... again.
// The tubes end in section, row, column order.
void DeleteSelectedTubes(SteamGen &sg);
// "temp\tube_count.txt": the project, component, model and date, then the
// number of tubes of each row (of each section and row with sections).
JString TubeCountText(SteamGen const &sg, JString const &projectDir, JString const &compName, JDateTime const &date);
// The page inside margins of a quarter inch on each side.
DCRect PageRect(int pixelsPerInch, int pageWidth, int pageHeight);
