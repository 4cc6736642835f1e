// JMetaFile: an enhanced metafile recorded by drawing into it like into any
// context, then played into a rectangle of another context or kept in a file.
#pragma once
#include <tavik/jdevcontext.h>

class TAVIK_API JMetaFile : public JDevContext {
public:
  JMetaFile();
  // Records with the screen as reference; a null file records in memory.
  explicit JMetaFile(wchar_t const *file);
  JMetaFile(wchar_t const *file, JDevContext &ref);
  ~JMetaFile() override;
  // HORZRES and VERTRES of the recording context (0 when not recording).
  int Width() const override;
  int Height() const override;
  // The size remembered when recording began.
  int width() const override { return rect.width; }
  int height() const override { return rect.height; }

  // Closes what it held, then records with ref as reference device.
  void create(wchar_t const *file, JDevContext &ref);
  // Closes what it held, then loads a metafile file.
  void openFile(wchar_t const *file);
  // Ends the recording: the picture becomes metaFile.
  void closeDC();
  // Deletes the picture; a file written on disk stays.
  void deleteMetaFile();
  void close();
  void play(JDevContext &dst, JRECT const &r);

  int boundsWidth() const { return header.rclBounds.right - header.rclBounds.left; }
  int boundsHeight() const { return header.rclBounds.bottom - header.rclBounds.top; }
  JRECT getBoundsRect() const { return JRECT(header.rclBounds); }
  ENHMETAHEADER const &getHeader() const { return header; }
  HENHMETAFILE getMetaFileHandle() const { return metaFile; }
  // Recording.
  bool isValid() const { return hdc != nullptr; }
  int pixelsPerInch() const { return getLOGPIXELSY(); }

protected:
  void readHeader();
  DCRect rect;
  HENHMETAFILE metaFile;
  ENHMETAHEADER header;
};

// The toolkit's logo picture: its enhanced-metafile resource number.
extern TAVIK_API int IDR_LOGO;
