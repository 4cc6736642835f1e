#include <simframe/control.h>
#include <cstdlib>

namespace simframe {

std::vector<std::string> SplitWords(std::string const &line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::vector<std::string> RunControlLine(Line const &line, ControlTarget &target) {
  if (line.tooLong) return {"ERR line too long"};
  std::vector<std::string> words = SplitWords(line.text);
  if (words.empty()) return {"ERR empty line"};
  std::string const &command = words[0];
  if (command == "reset") {
    target.reset();
    return {"OK"};
  }
  if (command == "fault") {
    Fault f;
    std::string error;
    if (!ParseFault(words, f, error)) return {"ERR " + error};
    target.faults().add(f);
    return {"OK"};
  }
  if (command == "hold") {
    int port = words.size() == 2 ? std::atoi(words[1].c_str()) : 0;
    if (port <= 0 || !target.holdConnections(port)) return {"ERR hold needs a TCP port of the device"};
    return {"OK"};
  }
  if (command == "transcript") {
    std::vector<std::string> entries = target.transcript().lines();
    std::vector<std::string> answer = {"OK " + std::to_string(entries.size())};
    answer.insert(answer.end(), entries.begin(), entries.end());
    return answer;
  }
  std::string answer;
  if (target.deviceCommand(words, answer)) return {answer};
  return {"ERR unknown command " + command};
}

void LineReader::feed(char const *data, size_t n, std::vector<Line> &lines) {
  for (size_t i = 0; i < n; ++i) {
    char c = data[i];
    if (c == '\n') {
      Line line;
      line.tooLong = skipping;
      if (!skipping) {
        if (!partial.empty() && partial.back() == '\r') partial.pop_back();
        line.text.swap(partial);
      }
      partial.clear();
      skipping = false;
      lines.push_back(line);
    } else if (!skipping) {
      if (partial.size() >= maxLine) {
        partial.clear();
        skipping = true;
      } else {
        partial += c;
      }
    }
  }
}

} // namespace simframe
