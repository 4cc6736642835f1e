// What a test wrote to the program's log: a mark before, the text after it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The log file's current size.
uint64_t LogMark();
// The log's bytes written since the mark.
std::string LogSince(uint64_t mark);

// The lines of another program's log file that hold the marker, each from the
// marker on and without its line end (the log's own indentation dropped).
std::vector<std::string> LogLinesWith(std::wstring const &logFile, std::string const &marker);
