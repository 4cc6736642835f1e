// The messages the 200-series pusher's controller sends by itself: lines of
// printable characters, several to a read. The driver acts on progress lines
// ("@" and nine numbers), the end of a profile and a limit switch hit.
#pragma once
#include <string>
#include <vector>

class ProfileProgressMsg;

namespace unsol {

// The lines of one read: a line ends at its first character that is not
// printable, and the CR and line-feed characters right after it are skipped.
// Empty lines are left out.
std::vector<std::string> SplitLines(char const *text);

enum Kind { OTHER, PROGRESS, PROFILE_DONE, LIMIT_SWITCH };

struct Message {
  Kind kind = OTHER;
  int scanned = 0;     // progress: how many of the nine numbers were read
  int counts[3] = {};  // progress: segment, segments, status
  float values[6] = {}; // progress: drive and poly positions, drive and poly speeds, turn point, error
  int switchNumber = 0; // limit switch: the number after the text (0 when none)

  bool complete() const { return kind == PROGRESS && scanned == 9; }
  bool reverseSwitch() const;
};

// "$Profile Done" and "$Limit Switch" are found in any letter case.
Message Parse(std::string const &line);
// The progress record of a complete progress line, before its scaling.
void FillProgress(Message const &m, ProfileProgressMsg &msg);
// The five state flags from the status bits.
void SetStateFlags(int status, ProfileProgressMsg &msg);

} // namespace unsol
