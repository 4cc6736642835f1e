/*
 * Reads what a window shows, for tests that check colours or keep a picture. The readers first
 * call WaitForPaint and go on whatever it answers, so a window that does not settle is read as it
 * is. Pixels are copied from the window's device context into a memory bitmap and taken from
 * there. The colour searches work on the client area that WindowPixels returns, while single
 * pixels and saved pictures can also cover the frame.
 */
#include <testsupport/screenshot.h>
#include <testsupport/paths.h>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The update rectangle is queried without erasing, so the check leaves the window's paint state
// alone. The first hit ends the enumeration.
BOOL CALLBACK FindUnpainted(HWND h, LPARAM found) {
  if (IsWindowVisible(h) && GetUpdateRect(h, nullptr, FALSE)) {
    *reinterpret_cast<bool *>(found) = true;
    return FALSE;
  }
  return TRUE;
}

// Whether the window or a visible window inside it still has a part to paint.
bool AwaitsPaint(HWND hwnd) {
  bool found = IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE);
  if (!found) EnumChildWindows(hwnd, &FindUnpainted, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The whole window's pixels as the screen has them now.
std::vector<uint32_t> Picture(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  // A window without area gives an empty picture. Two of these are equal, so WaitForPaint accepts
  // such a window as settled.
  if (w <= 0 || h <= 0) return std::vector<uint32_t>();
  HDC source = GetWindowDC(hwnd);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // GDI may batch its calls; without the flush the copy might not have reached the memory read
  // below.
  GdiFlush();
  auto const *pixels = static_cast<uint32_t const *>(bits);
  // The pixels belong to the bitmap, so they are copied before it is deleted. Rows of 32-bit
  // pixels have no padding, which makes w * h the whole size.
  std::vector<uint32_t> out(pixels, pixels + static_cast<size_t>(w) * h);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, source);
  return out;
}

} // namespace

bool WaitForPaint(HWND hwnd, unsigned boundMs) {
  if (!IsWindow(hwnd)) return false;
  // A window of the calling thread cannot paint while this function waits, so it is painted right
  // here and no loop is needed.
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return !AwaitsPaint(hwnd);
  }
  // Another thread paints in its own time, and what it painted reaches the
  // screen after it: its messages are run first, then the picture must hold still.
  DWORD start = GetTickCount();
  std::vector<uint32_t> last;
  bool haveLast = false;
  for (;;) {
    DWORD_PTR answer = 0;
    // WM_NULL does nothing, but it is answered only when the other thread gets to its messages.
    // The limit of a second keeps a hung thread from holding up the loop.
    SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer);
    if (!AwaitsPaint(hwnd)) {
      std::vector<uint32_t> now = Picture(hwnd);
      // Success takes two equal pictures in a row, at least 30 ms apart, with nothing left to
      // paint.
      if (haveLast && now == last) return true;
      last.swap(now);
      haveLast = true;
    } else {
      // The older picture no longer counts once new painting is due.
      haveLast = false;
    }
    if (GetTickCount() - start > boundMs) return false;
    Sleep(30);
  }
}

// With `whole` the coordinates start at the corner of the window's frame, otherwise at that of the
// client area.
COLORREF WindowPixel(HWND hwnd, int x, int y, bool whole) {
  WaitForPaint(hwnd);
  HDC dc = whole ? GetWindowDC(hwnd) : GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

std::vector<COLORREF> WindowPixels(HWND hwnd, int *width) {
  WaitForPaint(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  // A client rectangle starts at 0, 0, so its right and bottom are the size. The pixel at x, y
  // ends up at index y * w + x.
  int w = r.right, h = r.bottom;
  if (width) *width = w > 0 ? w : 0;
  if (w <= 0 || h <= 0) return std::vector<COLORREF>();
  HDC source = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h; // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
  GdiFlush();
  // Pixels of a 32-bit section are 0x00RRGGBB.
  std::vector<COLORREF> out(static_cast<size_t>(w) * h);
  auto const *pixels = static_cast<uint32_t const *>(bits);
  // COLORREF has red in the low byte, so the order is turned round: 0x00112233 becomes 0x00332211.
  for (size_t i = 0; i < out.size(); ++i) out[i] = RGB(pixels[i] >> 16 & 0xFF, pixels[i] >> 8 & 0xFF, pixels[i] & 0xFF);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, source);
  return out;
}

// Looks for an exact match in a square around the point. Places outside the window are skipped: a
// reach of 1 around 0, 0 tests at most 4 of the 9.
bool ColourNear(HWND hwnd, int x, int y, COLORREF colour, int reach) {
  int width = 0;
  std::vector<COLORREF> pixels = WindowPixels(hwnd, &width);
  // The height follows from the pixel count; an empty window has width 0 and must not be divided
  // by.
  int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
  for (int py = y - reach; py <= y + reach; ++py)
    for (int px = x - reach; px <= x + reach; ++px)
      if (px >= 0 && py >= 0 && px < width && py < height && pixels[static_cast<size_t>(py) * width + px] == colour)
        return true;
  return false;
}

int CountWindowPixels(HWND hwnd, COLORREF colour) {
  int count = 0;
  for (COLORREF c : WindowPixels(hwnd)) count += c == colour;
  return count;
}

// Returns the path of the written file, or an empty text when the window has no area or the file
// could not be written.
std::wstring SaveWindowBmp(HWND hwnd, std::wstring const &name, bool whole) {
  WaitForPaint(hwnd);
  RECT r;
  if (whole)
    GetWindowRect(hwnd, &r);
  else
    GetClientRect(hwnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return std::wstring();
  HDC source = whole ? GetWindowDC(hwnd) : GetDC(hwnd);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context.
  SelectObject(memory, old);

  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = h; // bottom-up rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // Rows in a BMP are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in
  // 16.
  int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * h);
  GetDIBits(memory, bitmap, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, source);

  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42; // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  std::wstring path = ScreensDir() + L"\\" + name + L".bmp";
  FILE *f = _wfopen(path.c_str(), L"wb");
  if (!f) return std::wstring();
  bool ok = fwrite(&file, sizeof file, 1, f) == 1 && fwrite(&info, sizeof info, 1, f) == 1 &&
            fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
  // fclose comes first in the expression so that the file is closed after a failed write too; its
  // own result counts because buffered data may be written only then.
  ok = fclose(f) == 0 && ok;
  return ok ? path : std::wstring();
}
