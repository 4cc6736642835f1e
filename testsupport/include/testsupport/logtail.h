// What a test wrote to the program's log: a mark before, the text after it.
#pragma once
#include <cstdint>
#include <string>

// The log file's current size.
uint64_t LogMark();
// The log's bytes written since the mark.
std::string LogSince(uint64_t mark);
