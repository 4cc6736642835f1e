#include <basislib/layoutlist.h>
#include <basislib/recordio.h>
#include <tavik/japp.h>
#include <tavik/jexception.h>

wchar_t const DEFAULT_SCREEN_FILE[] = L"config\\system\\layouts.scr";

LayoutList Lay BASIS_GLOBAL(BASIS_LAYOUT_LIST);

namespace {

wchar_t const STANDARD_TYPE[] = L"Standard";
ERRCODE const MISSING_TYPE_WARNING(2, 1230);

// The screens read from a file, owned until they replace the list's.
struct ScreenSet {
  Layout *screens[LayoutList::NUM_SCREEN] = {};
  ~ScreenSet() {
    for (Layout *l : screens) delete l;
  }
};

// A screen whose type no plug-in registers cannot be read, nor can the
// screens after it: its record has no length. They stay empty and the
// message area says which type is missing.
void ReportMissingType(JString const &typeName, int screen) {
  if (App)
    App->warn_printf(MISSING_TYPE_WARNING, "Layout type \"%S\" is not installed: screens %d to %d are empty.",
                     &typeName, screen + 1, static_cast<int>(LayoutList::NUM_SCREEN));
}

// Versions 3 and later: type name, screen name, then the layout's own record.
void ReadScreens(JFile &f, ScreenSet &read) {
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    JString typeName, name;
    f.IO(&typeName);
    f.IO(&name);
    if (typeName.isNull()) continue; // stored empty
    Layout *layout = LayoutType::MakeLayout(typeName);
    if (!layout) {
      ReportMissingType(typeName, i);
      return;
    }
    read.screens[i] = layout;
    layout->name = name;
    layout->IO(f);
  }
}

// Versions 1 and 2 held standard screens only, in the standard layout's own old records.
void ReadStandardScreens(JFile &f, int dropped, ScreenSet &read) {
  for (int i = 0; i < dropped; ++i) {
    int ignored;
    f.IO(&ignored);
  }
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    Layout *layout = LayoutType::MakeLayout(JString(STANDARD_TYPE));
    if (!layout) {
      ReportMissingType(JString(STANDARD_TYPE), i);
      return;
    }
    read.screens[i] = layout;
    layout->IO(f);
  }
}

void WriteScreens(JFile &f, Layout *const *screens) {
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    Layout *layout = screens[i];
    JString typeName, name;
    if (layout) {
      typeName = layout->getTypeName();
      name = layout->name;
    }
    f.IO(&typeName);
    f.IO(&name);
    if (layout) layout->IO(f);
  }
}

} // namespace

// While the library loads no layout type is registered yet, so the screens
// start empty; init fills them once the plug-ins are loaded.
LayoutList::LayoutList() : index(0), layouts() {
  fileName = DEFAULT_SCREEN_FILE;
  typeName = "Screen Layout";
  version = 3;
}

LayoutList::~LayoutList() {
  for (Layout *&l : layouts) {
    delete l;
    l = nullptr;
  }
}

LayoutList &LayoutList::operator=(LayoutList const &) {
  Fatal("layoutlist", 97, "LayoutList::operator =() invalid");
  return *this;
}

void LayoutList::init() {
  index = 0;
  for (Layout *&l : layouts) {
    delete l;
    l = LayoutType::MakeLayout(JString(STANDARD_TYPE));
  }
  if (layouts[0]) layouts[0]->name = "Default";
}

int LayoutList::showLayout(int screen) {
  if (screen < 0 || screen >= NUM_SCREEN) return index;
  int previous = index;
  index = screen;
  if (!layouts[screen]) layouts[screen] = LayoutType::MakeLayout(JString(STANDARD_TYPE));
  if (layouts[screen]) layouts[screen]->show(true);
  return previous;
}

void LayoutList::setCurrentLayout(Layout *layout) {
  delete layouts[index];
  layouts[index] = layout;
}

// Reading builds a new set of screens and takes it over only when the whole
// file was read, so a damaged file leaves the screens as they were.
void LayoutList::IO(JFile &f, int fileVersion) {
  if (!Reading(f)) {
    WriteScreens(f, layouts);
    return;
  }
  if (fileVersion < 1)
    throw TavikException(1, "Invalid Screen Layout version=%d.\nFile %S.", fileVersion, &f.getPath());
  ScreenSet read;
  if (fileVersion >= 3)
    ReadScreens(f, read);
  else
    ReadStandardScreens(f, fileVersion, read);
  for (int i = 0; i < NUM_SCREEN; ++i) {
    delete layouts[i];
    layouts[i] = read.screens[i];
    read.screens[i] = nullptr;
  }
}

void LayoutList::destroyLayoutsOf(LayoutType const *type) {
  for (Layout *&l : layouts)
    if (l && l->type == type) {
      delete l;
      l = nullptr;
    }
}
