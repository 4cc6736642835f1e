// Fuzz drivers of the readers of outside input: a fixed number of mutated
// copies of a valid input, made from a fixed seed so every run reads the same
// ones, and the process's peak memory, to see that no input made a reader
// allocate beyond what its size can justify.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Each copy gets one to four mutations: flipped bits, a 32-bit field set to an
// extreme or random value (counts and lengths), a cut end, a zeroed or
// repeated stretch.
std::vector<std::vector<uint8_t>> MutatedInputs(std::vector<uint8_t> const &valid, int count, uint32_t seed = 1);

// The most memory the process has committed so far, in bytes.
size_t PeakMemory();
