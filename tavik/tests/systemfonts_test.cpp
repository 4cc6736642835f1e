// The Windows faces the programs name measure as on Windows: each is replaced
// by an installed font of the same widths ("Arial" by Liberation Sans, and so
// on), so layouts computed from text extents come out as they were designed,
// and "Courier New" stays monospaced. Expectations are measured from the
// substitute fonts themselves.
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <testsupport/boxes.h>
#include <string>

namespace {

struct Substitution {
  wchar_t const *face;       // the face the programs ask for
  wchar_t const *substitute; // the installed font that measures like it
  bool monospaced;
};

Substitution const Substitutions[] = {
    {L"Arial", L"Liberation Sans", false},
    {L"Times New Roman", L"Liberation Serif", false},
    {L"Courier New", L"Liberation Mono", true},
    {L"Lucida Console", L"DejaVu Sans Mono", true},
    {L"Lucida Sans Unicode", L"DejaVu Sans", false},
};

// Character heights in pixels (negative: without the internal leading).
int const Heights[] = {-11, -13, -16, -20, -27};

std::wstring const Samples[] = {L"iiii", L"MMMM", L"WWWW", L"....", L"0123456789", L"Tube R12 C40  -0.25 V",
                                L"Probe Settings: 100 %"};

// A context measuring text in one font.
struct Measure {
  JMemDC dc{8, 8};
  Measure(wchar_t const *face, int height) { dc.setFontSize(face, height, 0, FW_NORMAL); }
  int width(std::wstring const &text) {
    int w = 0, h = 0;
    dc.stringExtent(text.c_str(), static_cast<int>(text.size()), &w, &h);
    return w;
  }
  int height(std::wstring const &text) {
    int w = 0, h = 0;
    dc.stringExtent(text.c_str(), static_cast<int>(text.size()), &w, &h);
    return h;
  }
  std::wstring face() {
    wchar_t buffer[LF_FACESIZE] = {};
    dc.textFace(buffer, LF_FACESIZE);
    return buffer;
  }
};

} // namespace

// Otherwise every face falls back to one font and the comparisons below prove nothing.
TEST(SystemFonts, TheSubstituteFontsAreInstalled) {
  for (auto const &s : Substitutions) {
    Measure substitute(s.substitute, -20);
    EXPECT_EQ(Narrow(s.substitute), Narrow(substitute.face()));
  }
}

TEST(SystemFonts, WindowsFacesMeasureAsTheirSubstitutes) {
  for (auto const &s : Substitutions) {
    for (int height : Heights) {
      Measure face(s.face, height), substitute(s.substitute, height);
      for (auto const &text : Samples) {
        EXPECT_EQ(substitute.width(text), face.width(text))
            << Narrow(s.face) << " at " << height << ": \"" << Narrow(text) << "\"";
        EXPECT_EQ(substitute.height(text), face.height(text)) << Narrow(s.face) << " at " << height;
      }
    }
  }
}

// Programs that ask for the face they got see the face they asked for, as on Windows.
TEST(SystemFonts, TheContextReportsTheFaceAskedFor) {
  for (auto const &s : Substitutions) {
    Measure face(s.face, -20);
    EXPECT_EQ(Narrow(s.face), Narrow(face.face()));
  }
}

TEST(SystemFonts, FixedFacesAreMonospacedAndTheOthersAreNot) {
  for (auto const &s : Substitutions) {
    for (int height : Heights) {
      Measure face(s.face, height);
      int narrow = face.width(L"iiii"), wide = face.width(L"MMMM");
      if (s.monospaced) {
        EXPECT_EQ(narrow, wide) << Narrow(s.face) << " at " << height;
        EXPECT_EQ(narrow, face.width(L"....")) << Narrow(s.face) << " at " << height;
        EXPECT_EQ(10 * face.width(L"0"), face.width(L"0123456789")) << Narrow(s.face) << " at " << height;
      } else {
        EXPECT_LT(narrow, wide) << Narrow(s.face) << " at " << height;
      }
    }
  }
}
