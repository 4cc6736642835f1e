/*
 * Lets a test look at just the log text its own action produced: take LogMark before the action,
 * then pass it to LogSince afterwards. LogLinesWith instead searches a whole log file for a
 * marker.
 */
#include <testsupport/logtail.h>
#include <tavik/jdebug.h>
#include <testsupport/bytes.h>
#include <sstream>
#include <vector>

uint64_t LogMark() {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  // A log that does not exist yet counts as empty, so LogSince then reads from its start.
  if (!GetFileAttributesExW(JDebug::getLogFileName(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string LogSince(uint64_t mark) {
  // Sharing for writing is needed to open the log while the logger still holds it open.
  HANDLE h = CreateFileW(JDebug::getLogFileName(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(mark);
  SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
  std::string text;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  CloseHandle(h);
  return text;
}

std::vector<std::string> LogLinesWith(std::wstring const &logFile, std::string const &marker) {
  std::vector<uint8_t> bytes = ReadFileBytes(logFile);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    // Drops what stands before the marker: "10:15 [x] done" with marker "[x]" becomes "[x] done".
    line = line.substr(at);
    // getline removes the line feed but leaves the carriage return of a Windows line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
