#include <simframe/control.h>

namespace simframe {

namespace {

bool Printable(uint8_t const *data, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if ((data[i] < 0x20 || data[i] > 0x7E) && data[i] != '\r' && data[i] != '\n' && data[i] != '\t') return false;
  return n > 0;
}

std::string Escaped(uint8_t const *data, size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\r') text += "\\r";
    else if (c == '\n') text += "\\n";
    else if (c == '\t') text += "\\t";
    else if (c == '\\') text += "\\\\";
    else text += c;
  }
  return text;
}

} // namespace

std::string HexOf(uint8_t const *data, size_t n) {
  static char const digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    hex += digits[data[i] >> 4];
    hex += digits[data[i] & 15];
  }
  return hex;
}

bool ParseHex(std::string const &text, std::vector<uint8_t> &bytes) {
  if (text.size() % 2) return false;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = text[k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  bytes.swap(out);
  return true;
}

std::string FormatEntry(double seconds, int port, std::string const &peer, char const *what, uint8_t const *data,
                        size_t n) {
  char time[32];
  snprintf(time, sizeof time, "%.6f", seconds);
  std::string line = std::string(time) + " " + std::to_string(port) + " " + peer + " " + what + " " + std::to_string(n) + " ";
  // Bulk data a device streams is recorded by its size alone (no data given).
  line += n && data ? HexOf(data, n) : "-";
  if (data && Printable(data, n)) line += " |" + Escaped(data, n) + "|";
  return line;
}

Transcript::Transcript(std::string const &path) : start(Clock::now()), file(nullptr) {
  if (!path.empty()) file = fopen(path.c_str(), "a");
}

Transcript::~Transcript() {
  if (file) fclose(file);
}

void Transcript::add(std::string const &line) {
  kept.push_back(line);
  if (file) {
    fputs(line.c_str(), file);
    fputc('\n', file);
    fflush(file);
  }
}

void Transcript::record(int port, std::string const &peer, char const *what, uint8_t const *data, size_t n) {
  std::lock_guard<std::mutex> hold(lock);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  add(FormatEntry(seconds, port, peer, what, data, n));
}

void Transcript::note(int port, std::string const &peer, std::string const &text) {
  record(port, peer, "note", reinterpret_cast<uint8_t const *>(text.data()), text.size());
}

std::vector<std::string> Transcript::lines() {
  std::lock_guard<std::mutex> hold(lock);
  return kept;
}

void Transcript::clear() {
  std::lock_guard<std::mutex> hold(lock);
  kept.clear();
  if (file) {
    fputs("# reset\n", file);
    fflush(file);
  }
}

} // namespace simframe
