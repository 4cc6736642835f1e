/*
 * Builds the texts of the about box and paints them over the logo. The constructor sizes the
 * dialog and hooks exposeHandler to the client form; the handler then gathers the texts and lays
 * them out again on each expose, working upwards from the bottom edge by the measured heights of
 * the lower blocks.
 */
#include <tavik/jaboutdlg.h>
#include <tavik/jdevcontext.h>
#include <tavik/jmetafile.h>
#include <tavik/jsystem.h>

// ---------------------------------------------------------------- texts

JString AboutAddressBlock() {
  return JString("Tolvaran Inspection Systems Ltd.\n"
                 "Unit 7, Harbourside Technology Park\n"
                 "14 Quay Road\n"
                 "Marlow Bay MB4 4QT");
}

JString AboutContactBlock() {
  return JString("Telephone: +44 1632 960 410\n"
                 "Fax: +44 1632 960 411\n"
                 "Support: +44 1632 960 499\n"
                 "E-mail: support@tolvaran.example");
}

// The formats follow the argument types: %U takes a wide text, %s a narrow one and %S the address
// of a JString. Date and time are those of compiling this file.
JString AboutVersionBlock(JString const &program, JString const &fileVersion, JString const &productVersion) {
  JString block;
  block.set("Quellaform32 Version %U\n"
            "Build Date: %s Time: %s\n"
            "File: %S \n"
            "File Version: %S   Product Version: %S\n"
            "Copyright (c) Tolvaran Inspection Systems Ltd.\n"
            "All rights reserved.",
            QUELLAFORM_REV, __DATE__, __TIME__, &program, &fileVersion, &productVersion);
  return block;
}

namespace {
JString RunningProgram() {
  wchar_t path[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path that was cut returns MAX_PATH, so the end mark goes into the extra last element; on
  // failure n is 0 and the text is empty.
  path[n < MAX_PATH ? n : MAX_PATH] = 0;
  return JString(path);
}
} // namespace

// ---------------------------------------------------------------- the box

AboutDlg::AboutDlg(JWindow *parent, JString const &caption, JString const &text, int bitmap)
    : JDialog(parent, caption, 0), title(text), bitmapId(bitmap) {
  JArgList list;
  // Multiplied before dividing, since 70 / 100 alone would be 0 in whole numbers. A screen 1920
  // wide gives 1344.
  list.add(WA_WIDTH, ScreenWidth() * 70 / 100);
  list.add(WA_HEIGHT, ScreenHeight() * 80 / 100);
  init(nullptr, &list);
  clientForm->addEventHandler(new ExposeEventHandler<AboutDlg>(this, &AboutDlg::exposeHandler));
  clientForm->setBackground(ABOUT_BACKGROUND, false);
  configureAll(false);
}

AboutDlg::~AboutDlg() {}

void AboutDlg::exposeHandler(JWindow *w, ExposeEvent *) {
  int width = w->width(), height = w->height();
  JWinDC dc(w);
  // Drawn first, because whatever follows is painted on top of it.
  dc.playMetaFile(IDR_LOGO, DCRect(10, 10, width - 20, height - 20));

  dc.setFont(L"Arial", 14, 0, FW_BOLD);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(0);
  dc.setJustify(0);
  dc.setAlign(1, 5);
  dc.textOut(10, height - 10, AboutAddressBlock());

  JString contact = AboutContactBlock();
  int contactWidth = 0, contactHeight = 0;
  // Measured after the font is set, as the extent depends on the font selected at that moment. The
  // height also places the two blocks above.
  dc.getTextExtent(contact, &contactWidth, &contactHeight);
  dc.setAlign(2, 5);
  dc.textOut(width - 10, height - 10, contact);

  JString program = RunningProgram();
  JString fileVersion, productVersion;
  // On failure both texts are replaced, so a half-filled result is not shown.
  if (!GetFileVersion(program, fileVersion, productVersion)) {
    fileVersion = "?,?,?,?";
    productVersion = "?,?,?,?";
  }
  JString versions = AboutVersionBlock(program, fileVersion, productVersion);
  int versionWidth = 0, versionHeight = 0;
  dc.getTextExtent(versions, &versionWidth, &versionHeight);
  dc.setJustify(2);
  dc.setAlign(0, 5);
  // With a height of 800 and a contact block of 90, the versions are anchored at 800 - 90 - 50 =
  // 660.
  dc.textOut(width / 2, height - contactHeight - 50, versions);

  if (title.length()) {
    dc.setFont(L"Times New Roman", 40, 0, FW_BOLD);
    dc.setTextColor(RGB(255, 0, 0));
    // Clears both lower blocks: with a version block of 130 as well, the anchor is 800 - 90 - 130
    // - 100 = 480.
    dc.textOut(width / 2, height - contactHeight - versionHeight - 100, title);
  }

  // An id of 0 or less means no extra picture.
  if (bitmapId > 0) {
    dc.setAlign(2, 4);
    dc.showBitmap(bitmapId, width, 0, 0, 0);
  }
}

void ShowAboutDlg(JWindow *parent, JString const &caption, JString const &title, int bitmapId) {
  ShowModal(new AboutDlg(parent, caption, title, bitmapId));
}
