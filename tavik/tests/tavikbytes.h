// Byte writers for the toolkit's own records, shared by the tests of their
// readers and the fuzz drivers; laid out from the record layouts, sharing no
// code with the toolkit.
#pragma once
#include <tavik/tavik.h>
#include <testsupport/bytes.h>
#include <string>

// The plot settings as laid out: version, tag, exponents, steps, then per
// cursor x value, y value, two flag bytes and two colours.
inline ByteWriter ParamBytes(int version, int tag, int xExp, int yExp, int xStep, int yStep, double const xc[2],
                             double const yc[2], int const xOn[2], int const yOn[2], uint32_t const xCol[2],
                             uint32_t const yCol[2]) {
  ByteWriter w;
  w.i32(version).i32(tag).i32(xExp);
  if (version >= 2) w.i32(yExp);
  w.i32(xStep).i32(yStep);
  for (int i = 0; i < 2; ++i) w.f64(xc[i]).f64(yc[i]).u8(xOn[i]).u8(yOn[i]).u32(xCol[i]).u32(yCol[i]);
  return w;
}

// A print option file from the layouts: the option-file header, then the
// arguments' record with `count` default-looking sections.
inline ByteWriter OptionFileBytes(int count, std::wstring const &titleText, double left = 0.75,
                                  std::wstring const &type = L"Print Options") {
  ByteWriter w;
  w.fileHeader(type, 1, 0);
  w.i32(1).f64(left).f64(0.5).f64(0.5).f64(0.25).i32(1).count(count, 7);
  std::wstring version = L"Tolvaran Quellaform " + std::wstring(QUELLAFORM_REV);
  for (int i = 0; i < count && i < 7; ++i) {
    std::wstring text = i == 0 ? titleText : i == 6 ? version : L"";
    std::wstring face = i == 3 ? L"Courier New" : L"Times New Roman";
    int const points[] = {20, 12, 10, 10, 10, 12, 7};
    int const align[] = {0, 1, 1, 1, 2, 1, 2};
    double const spacing[] = {0.1, 0.1, 0.1, 0.2, 0.1, 0.1, 0};
    w.i32(1).jstring(text).jstring(face).i32(points[i]).u32(0).i32(align[i]).f64(spacing[i]);
  }
  return w;
}
