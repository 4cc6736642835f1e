// The acquisition broadcast message is registered while the library loads, under
// the name other applications use, so every process gets the same number.
#include <basislib/tolvaranmessage.h>
#include <gtest/gtest.h>
#include <windows.h>

TEST(TolvaranMessage, RegisteredUnderItsNameWhileTheLibraryLoads) {
  EXPECT_GE(TOLVARAN_MESSAGE, 0xC000u);
  EXPECT_EQ(TOLVARAN_MESSAGE, RegisterWindowMessageW(L"TOLVARAN_MESSAGE"));
}
