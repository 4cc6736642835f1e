/*
 * Creates system controls inside a wrapper window and sizes both from the extent of one letter.
 */
#include "controlsupport.h"
#include <tavik/jeditcontrol.h>

SIZE ExtentOfA(HFONT font) {
  SIZE size = {0, 0};
  HDC dc = GetDC(nullptr);
  if (!dc) return size;
  // A null font is measured with the system font.
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  GetTextExtentPoint32W(dc, L"A", 1, &size);
  // The old font goes back before the DC is released, so the caller's font is not left selected in
  // it.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

// The style is passed on unchanged, so it must contain WS_CHILD. The result is null when the
// wrapper has no native window yet or creation fails.
HWND MakeChildControl(JWindow *wrapper, DWORD exStyle, wchar_t const *className, DWORD style, HFONT font) {
  HWND parent = wrapper->getWindow();
  if (!parent) return nullptr;
  HWND control = CreateWindowExW(exStyle, className, L"", style, 0, 0, wrapper->width(), wrapper->height(), parent,
                                 nullptr, nullptr, nullptr);
  if (!control) return nullptr;
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ShowWindow(control, SW_SHOW);
  return control;
}

void FitControlToText(JWindow *wrapper, HWND control, HFONT font, DWORD style, int numLine, int numChar) {
  if (numLine < 1 && numChar < 1) return;
  SIZE a = ExtentOfA(font);
  ControlSizeInput in = {numLine,
                         numChar,
                         a.cx,
                         a.cy,
                         (style & WS_VSCROLL) != 0,
                         (style & WS_HSCROLL) != 0,
                         GetSystemMetrics(SM_CXVSCROLL),
                         GetSystemMetrics(SM_CYHSCROLL),
                         wrapper->width(),
                         wrapper->height()};
  SIZE s = ControlSize(in);
  // The wrapper is resized even without a control, which lets a caller fit it before the control
  // exists.
  wrapper->resizeClient(s.cx, s.cy, true);
  if (control) MoveWindow(control, 0, 0, s.cx, s.cy, TRUE);
}
