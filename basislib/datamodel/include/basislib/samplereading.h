// How DataSet::readFile takes the samples of a data file. A file of many
// samples in the system's own byte order is taken a window at a time by
// several threads at once, each reading its own stretch of records at its own
// offsets and parsing it into its own stretch of points (SAMPLE_READING_MAPPED
// names that way); other files are read in blocks of at most 16 KB on the
// calling thread. Both give the same data set; tests and benchmarks may choose
// one.
#pragma once
#include <basislib/basislib.h>

enum SampleReadingPath { SAMPLE_READING_AUTO, SAMPLE_READING_BLOCKS, SAMPLE_READING_MAPPED };

struct BASISLIB_API SampleReading {
  SampleReadingPath path = SAMPLE_READING_AUTO;
  long long window_bytes = 64LL << 20; // the most of a file taken at once
  int threads = 0;                     // 0: as many as the processor runs at once, at most 4
};

BASISLIB_API void SetSampleReading(SampleReading const &how);
BASISLIB_API SampleReading GetSampleReading();
