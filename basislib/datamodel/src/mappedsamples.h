// The reading of samples by threads, for DataSet::readFile (see <basislib/samplereading.h>).
#pragma once
#include "sampleparser.h"
#include <basislib/samplereading.h>
#include <tavik/jfile.h>

enum MappedResult { MAPPED_NOT_TRIED, MAPPED_DONE, MAPPED_FAILED };

// Parses up to n records of the file from byte `start` into the arrays the
// parser is bound to, and gives points 0..got - 1 the colour. Not tried (the
// caller reads in blocks) for small data, when blocks are asked for, or when
// the file's handle cannot be had; failed when its bytes could not be had.
MappedResult ReadMappedSamples(JFile &source, long long start, SampleParser const &parser, int n, COLORREF colour,
                               COLORREF *colours, int &got);
