// Entry of every test program: no box may ever block an unattended run, so a
// box that no test expects is answered with its first button and reported.
#include <gmock/gmock.h>
#include <testsupport/boxes.h>
#include <cstdio>

namespace {
int UnexpectedBox(HWND, wchar_t const *text, wchar_t const *title, unsigned type, void *) {
  std::fprintf(stderr, "[box] %s: %s\n", Narrow(title).c_str(), Narrow(text).c_str());
  return DefaultButton(type);
}
} // namespace

int main(int argc, char **argv) {
  SetMessageBoxHook(&UnexpectedBox, nullptr);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
