#include <tavik/jcolordlg.h>
#include <tavik/jwindow.h>
#include <cstring>

// The button face is read here rather than taken from the library's global:
// the two are built in different files, whose load order is not fixed.
CustomColorOptions::CustomColorOptions()
    : colors{0x000000, 0xFFFFFF, GetSysColor(COLOR_BTNFACE), 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00,
             0xFF00FF, 0x808080, 0xFF8000, 0x0000C8, 0x00C800, 0xC80000, 0xD0FFFD, 0x000000} {
  typeName = "Custom Color Options";
  version = 1;
}

void CustomColorOptions::IO(JFile &f, int) {
  if (f.IOMode() != 1) {
    for (COLORREF &c : colors) f.IO(&c);
    return;
  }
  // Read aside first: a short file throws before any colour changes.
  COLORREF read[NUM_COLORS];
  for (COLORREF &c : read) f.IO(&c);
  std::memcpy(colors, read, sizeof(colors));
}

JColorDlg::JColorDlg() {
  std::memset(&record, 0, sizeof(record));
  record.lStructSize = sizeof(CHOOSECOLORW); // 36 bytes on 32-bit Windows
  record.lpCustColors = CustColorOpt.getColors();
}

bool JColorDlg::choose(JWindow *owner, COLORREF *colour) {
  if (!colour) return false;
  record.Flags = CC_RGBINIT | CC_FULLOPEN;
  record.hwndOwner = owner ? owner->getWindow() : nullptr;
  record.rgbResult = *colour;
  JString path = CustColorOpt.getFileName();
  if (!ChooseColorW(&record)) {
    CustColorOpt.load(path, true);
    return false;
  }
  *colour = record.rgbResult;
  CustColorOpt.store(path, true);
  return true;
}
