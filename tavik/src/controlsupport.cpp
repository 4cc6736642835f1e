#include "controlsupport.h"

SIZE ExtentOfA(HFONT font) {
  SIZE size = {0, 0};
  HDC dc = GetDC(nullptr);
  if (!dc) return size;
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  GetTextExtentPoint32W(dc, L"A", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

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
