// LayoutList and its global Lay: the sixteen screens of the analysis program
// (F1-F8, then Alt+F1-Alt+F8) with the current one, kept in the screen file
// "config\system\layouts.scr".
#pragma once
#include <basislib/layout.h>
#include <tavik/optionfile.h>

extern BASISLIB_API wchar_t const DEFAULT_SCREEN_FILE[];

class BASISLIB_API LayoutList : public OptionFile {
public:
  enum { NUM_SCREEN = 16 };

  int index;                    // the current screen
  Layout *layouts[NUM_SCREEN];  // owned; an entry may be null (an empty screen)

  LayoutList();
  ~LayoutList() override;
  LayoutList(LayoutList const &) = delete;
  // Screens cannot be shared between lists: ends the program.
  LayoutList &operator=(LayoutList const &src);

  // Screen 1 first, sixteen "Standard" screens, the first named "Default".
  void init();
  // Makes the screen current and shows it; returns the screen that was current
  // (nothing changes for an index outside the list).
  int showLayout(int screen);
  Layout *&operator[](int screen) { return layouts[screen]; }
  operator Layout *() const { return layouts[index]; }
  Layout *operator->() const { return layouts[index]; }
  int getIndex() const { return index; }
  void setIndex(int screen) { index = screen; }
  bool isValid() const { return layouts[index] != nullptr; }
  // Destroys the current screen's layout and puts the given one in its place.
  void setCurrentLayout(Layout *layout);

  void IO(JFile &f, int version) override;

  // Destroys the screens a type made; its library is going away.
  void destroyLayoutsOf(LayoutType const *type);
};

extern BASISLIB_API LayoutList Lay;
