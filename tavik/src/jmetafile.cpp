// JMetaFile, and the picture operations of JDevContext: the toolkit's own
// enhanced-metafile resources and metafile files, fitted into a rectangle.
#include <tavik/jdrawlayout.h>
#include <tavik/jmacro.h>
#include <tavik/jmetafile.h>

int IDR_LOGO = 101;

JMetaFile::JMetaFile() : metaFile(nullptr), header() {}

JMetaFile::JMetaFile(wchar_t const *file) : metaFile(nullptr), header() {
  init(CreateEnhMetaFileW(nullptr, file, nullptr, nullptr));
}

JMetaFile::JMetaFile(wchar_t const *file, JDevContext &ref) : metaFile(nullptr), header() { create(file, ref); }

JMetaFile::~JMetaFile() { close(); }

// A size exists only while recording; once the device context is closed this is 0.
int JMetaFile::Width() const { return hdc ? getHORZRES() : 0; }
int JMetaFile::Height() const { return hdc ? getVERTRES() : 0; }

// Starts a new recording with ref as the reference device, after ending any recording and dropping
// any picture still held.
void JMetaFile::create(wchar_t const *file, JDevContext &ref) {
  close();
  init(CreateEnhMetaFileW(ref.getHDC(), file, nullptr, nullptr));
  rect = hdc ? DCRect(0, 0, getHORZRES(), getVERTRES()) : DCRect();
}

// A null or unreadable file leaves no picture and a zeroed header.
void JMetaFile::openFile(wchar_t const *file) {
  close();
  metaFile = file ? GetEnhMetaFileW(file) : nullptr;
  readHeader();
}

void JMetaFile::readHeader() {
  header = ENHMETAHEADER();
  if (metaFile) GetEnhMetaFileHeader(metaFile, sizeof header, &header);
}

// Ends the recording and keeps the result as a picture that play can use. Clearing hdc makes a
// second call harmless.
void JMetaFile::closeDC() {
  if (!hdc) return;
  restoreSelection();
  // A picture still held (recording again without closing) gives way.
  deleteMetaFile();
  metaFile = CloseEnhMetaFile(hdc);
  hdc = nullptr;
  readHeader();
}

void JMetaFile::deleteMetaFile() {
  // Only the handle goes; a metafile recorded to or opened from disk keeps its file.
  if (metaFile) DeleteEnhMetaFile(metaFile);
  metaFile = nullptr;
}

// The order matters: ending a recording produces a picture, which must then be deleted too.
void JMetaFile::close() {
  closeDC();
  deleteMetaFile();
}

void JMetaFile::play(JDevContext &dst, JRECT const &r) {
  if (metaFile) PlayEnhMetaFile(dst.getHDC(), metaFile, r.rect());
}

// ---- pictures of JDevContext ----------------------------------------------------

HENHMETAFILE JDevContext::getMetaFile(int id, ENHMETAHEADER *header) const {
  JString name;
  // FindResourceW reads a name such as "#101" as the integer id 101.
  name.set("#%d", id);
  HMODULE module = GetModuleHandleW(L"tavik.dll");
  if (!module) return nullptr;
  HRSRC resource = FindResourceW(module, name, L"ENHMETAFILE");
  if (!resource) return nullptr;
  DWORD size = SizeofResource(module, resource);
  HGLOBAL loaded = LoadResource(module, resource);
  void const *data = loaded ? LockResource(loaded) : nullptr;
  if (!data || !size) return nullptr;
  // SetEnhMetaFileBits makes a metafile of its own from the resource data, so the caller must
  // delete the handle returned here.
  HENHMETAFILE picture = SetEnhMetaFileBits(size, static_cast<BYTE const *>(data));
  if (!picture) return nullptr;
  if (header) {
    *header = ENHMETAHEADER();
    if (GetEnhMetaFileHeader(picture, sizeof(ENHMETAHEADER), header) != sizeof(ENHMETAHEADER)) {
      DeleteEnhMetaFile(picture);
      return nullptr;
    }
  }
  return picture;
}

void JDevContext::playFitted(HENHMETAFILE picture, DCRect const &r) {
  ENHMETAHEADER header = {};
  // The header supplies the picture's bounds, so without it there is no shape to fit and nothing
  // is drawn.
  if (!picture || GetEnhMetaFileHeader(picture, sizeof header, &header) != sizeof header) return;
  JRECT target = FitPicture(r, header.rclBounds.right - header.rclBounds.left,
                            header.rclBounds.bottom - header.rclBounds.top);
  if (target.width() <= 0 || target.height() <= 0) return;
  PlayEnhMetaFile(hdc, picture, target.rect());
}

void JDevContext::playMetaFile(int id, DCRect const &r) {
  HENHMETAFILE picture = getMetaFile(id, nullptr);
  if (!picture) return;
  playFitted(picture, r);
  DeleteEnhMetaFile(picture);
}

void JDevContext::playMetaFile(JString const &file, DCRect const &r) {
  // Macros in the name are replaced first, so the file opened may differ from the text passed in.
  JString path = ReplaceMacros(file);
  HENHMETAFILE picture = GetEnhMetaFileW(path);
  if (!picture) return;
  playFitted(picture, r);
  DeleteEnhMetaFile(picture);
}
