// The About box of every program: the toolkit's logo over a pale yellow form,
// the maker's address and numbers, the library's and the program's versions,
// an optional red title and an optional bitmap of the program.
#pragma once
#include <tavik/jdialog.h>

// The form's background: red 253, green 255, blue 208.
constexpr COLORREF ABOUT_BACKGROUND = 0xD0FFFD;

class TAVIK_API AboutDlg : public JDialog {
public:
  // A bitmap id of 0 or below means none.
  AboutDlg(JWindow *parent, JString const &caption, JString const &title, int bitmapId);
  ~AboutDlg() override;

  void exposeHandler(JWindow *w, ExposeEvent *e);
  JString const &getTitle() const { return title; }
  int getBitmapId() const { return bitmapId; }

private:
  JString title;
  int bitmapId;
};

// The texts of the box, in their blocks.
TAVIK_API JString AboutAddressBlock();
TAVIK_API JString AboutContactBlock();
// Versions given as read ("?,?,?,?" when they could not be).
TAVIK_API JString AboutVersionBlock(JString const &program, JString const &fileVersion,
                                    JString const &productVersion);

// Returns when the box is closed. Programs pass "About <program>", a title
// (may be empty) and -1 for no bitmap.
TAVIK_API void ShowAboutDlg(JWindow *parent, JString const &caption, JString const &title, int bitmapId);
