/*
 * Turns the text the controller sends on its own into messages the poll can pass to the host.
 * SplitLines cuts the text, Parse sorts each line by how it begins, and FillProgress copies the
 * numbers of a progress line. Nothing is kept between calls, so a line cut off at the end of the
 * text counts as a line of its own. FillProgress does not check how many numbers were read; its
 * caller tests complete() first.
 */
#include <spoolrun200/dmcwire.h>
#include <spoolrun200/unsolicited.h>
#include <feedkit/pusher.h>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace unsol {

namespace {

bool Printable(char c) { return c >= 0x20 && c <= 0x7E; }

bool BeginsWith(std::string const &line, char const *text) {
  size_t n = std::strlen(text);
  return line.size() >= n && strncasecmp(line.c_str(), text, n) == 0;
}

} // namespace

std::vector<std::string> SplitLines(char const *text) {
  std::vector<std::string> lines;
  if (!text) return lines;
  std::string line;
  for (char const *at = text; *at;) {
    // Any unprintable character ends a line, a tab included; empty lines are left out, so callers
    // may read line[0].
    if (Printable(*at)) {
      line += *at++;
      continue;
    }
    ++at; // the character that ends the line
    while (*at == '\r' || *at == '\n') ++at;
    if (!line.empty()) lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool Message::reverseSwitch() const { return switchNumber == dmcwire::REVERSE_SWITCH; }

Message Parse(std::string const &line) {
  Message m;
  if (!line.empty() && line[0] == dmcwire::PROGRESS_MARK) {
    m.kind = PROGRESS;
    m.scanned = sscanf(line.c_str() + 1, "%d %d %d %f %f %f %f %f %f", &m.counts[0], &m.counts[1], &m.counts[2],
                       &m.values[0], &m.values[1], &m.values[2], &m.values[3], &m.values[4], &m.values[5]);
    // sscanf returns EOF, a negative number, when nothing follows the mark.
    if (m.scanned < 0) m.scanned = 0;
  } else if (BeginsWith(line, dmcwire::PROFILE_DONE)) {
    m.kind = PROFILE_DONE;
  } else if (BeginsWith(line, dmcwire::LIMIT_SWITCH)) {
    m.kind = LIMIT_SWITCH;
    if (sscanf(line.c_str() + std::strlen(dmcwire::LIMIT_SWITCH), "%d", &m.switchNumber) != 1) m.switchNumber = 0;
  }
  return m;
}

void FillProgress(Message const &m, ProfileProgressMsg &msg) {
  msg.segment = m.counts[0];
  msg.segments = m.counts[1];
  msg.drivePosition = m.values[0];
  msg.polyPosition = m.values[1];
  msg.driveSpeed = m.values[2];
  msg.polySpeed = m.values[3];
  msg.target = m.values[4];
  msg.error = m.values[5];
  SetStateFlags(m.counts[2], msg);
}

void SetStateFlags(int status, ProfileProgressMsg &msg) {
  // The first three flags are true when their bit is clear, the limits when it is set: status 0
  // means moving, in a profile, at speed and no limit.
  msg.moving = (status & dmcwire::STATUS_STOPPED) == 0;
  msg.inProfile = (status & dmcwire::STATUS_NO_PROFILE) == 0;
  msg.atSpeed = (status & dmcwire::STATUS_CHANGING) == 0;
  msg.forwardLimit = (status & dmcwire::STATUS_FORWARD_LIMIT) != 0;
  msg.reverseLimit = (status & dmcwire::STATUS_REVERSE_LIMIT) != 0;
}

} // namespace unsol
