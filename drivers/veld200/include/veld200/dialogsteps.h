// The configuration dialog's commands that change the configuration as a
// whole, without a window: the undo list, the view commands, the I-probe
// preset, Continuous Mode hiding the later slots' coils, and the memory dump.
#pragma once
#include <veld200/veld200config.h>
#include <veld200/virtexmemory.h>
#include <vector>

class JFile;

// Snapshots of the configuration taken before changes, newest last; no limit.
class Veld200UndoList {
public:
  void record(Veld200Config const &cfg, bool viewChange, JString const &description);
  bool empty() const { return steps.empty(); }
  int count() const { return static_cast<int>(steps.size()); }
  // Takes the newest step off into cfg (the whole configuration); false, and
  // nothing changes, when the list is empty. viewChange gets the step's flag.
  bool undo(Veld200Config &cfg, bool *viewChange = nullptr);
  // The Edit menu's item: "Undo <newest step>\tCtrl+Z", or "Undo\tCtrl+Z" when empty.
  JString menuText() const;

private:
  std::vector<Veld200Undo> steps;
};

// After the number of slots or the slices per slot changed: the coils of
// every slice outside the view go off; frequencies stay.
void ClearSlicesOutsideView(Veld200Config &cfg);
// The View menu's "Number Of Slots" (1..16) and "Slices Per Slot" (1..4), each
// clearing the slices outside the new view.
void SetSlotsShown(Veld200Config &cfg, int slots);
void SetSlicesShown(Veld200Config &cfg, int slices);
// "Show All": Phase Offset, Show Modulation and RFT Gains on, sixteen slots of
// four slices; Compensator and Array as they were.
void ShowAllView(Veld200ViewOptions &view);
// The pages are built without Array: the array switches go off and every
// tester coil is wired to the probe coil of its number again.
void LeaveArrayProbe(Veld200Config &cfg);

// The I-probe's wiring of tester coils 6, 7 and 8 in slots 1 to 8.
void ApplyIProbePreset(Veld200Config &cfg);

// Continuous Mode runs the first slot only: switching it on keeps the coils
// of slots 2 to 16 in the backup and clears them; switching it off brings
// them back from there.
void HideContinuousCoils(Veld200Config &cfg, Veld200Config &backup);
void RestoreContinuousCoils(Veld200Config &cfg, Veld200Config const &backup);

// "View Memory": the image as the instrument's words show it (swapped), 384
// lines of 16 bytes with their offset and characters.
void WriteVirtexMemoryDump(JFile &f, VirtexMemory const &swapped, JDateTime const &now);
// The dump of the image (swapped here) written to the file, whole or not at
// all; a failure shows the box (16-1007). written gets the file's full path.
bool PrintVirtexMemoryDump(VirtexMemory const &image, JString const &path, JString *written = nullptr,
                           JDateTime const &now = JDateTime());
