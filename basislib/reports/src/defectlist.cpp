/*
 * Keeps an ordered list of defects with the fields each one requires, edits and searches it,
 * stores it with a version per record and offers it as popup menus. A menu command is the position
 * in the list plus one, so 0 is free to mean that nothing was chosen; the functions that build the
 * items and those that take a command share this numbering. The options hold the path of the list
 * in force, so they are loaded before the list.
 */
#include <basislib/defectlist.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jexception.h>
#include <tavik/jfiletablebase.h>
#include <tavik/jmenu.h>

wchar_t const DEFAULT_DEFECT_LIST[] = L"defect_lists\\defect_list.def";

DefectRequirement const DEFECT_REQUIREMENTS[9] = {
    {DEFECT_REQ_PCNT, L"PCNT", "    - Fill in percent degradation.\n"},
    {DEFECT_REQ_CODE, L"CODE", "    - Fill in the defect code.\n"},
    {DEFECT_REQ_CHAN, L"CHAN", "    - Invalid call channel.\n"},
    {DEFECT_REQ_MEAS, L"MEAS", "    - Make a measurment.\n"},
    {DEFECT_REQ_LOC, L"LOC", "    - Set the location.\n"},
    {DEFECT_REQ_FROM, L"FROM", "    - Set the from location.\n"},
    {DEFECT_REQ_TO, L"TO", "    - Set the to location.\n"},
    {DEFECT_REQ_BEG, L"BEG", "    - Set the begin test.\n"},
    {DEFECT_REQ_END, L"END", "    - Set the end test.\n"},
};

DefectOptions DefectOpt BASIS_GLOBAL(BASIS_DEFECT_OPTIONS);
DefectList DefLst BASIS_GLOBAL(BASIS_DEFECT_LIST);

namespace {
// Codes that can be entered without a channel, a measurement or a percentage.
int const NEEDS_SIGNAL = DEFECT_REQ_CHAN | DEFECT_REQ_MEAS | DEFECT_REQ_PCNT;
wchar_t const EMPTY_ITEM[] = L"<Empty>";

// An empty list still gives a menu with one item. Its command is 0, so choosing it counts as no
// choice.
JArray<DefectPopupItem> OrEmpty(JArray<DefectPopupItem> items) {
  if (items.count == 0) items.add(DefectPopupItem{JString(EMPTY_ITEM), 0, false});
  return items;
}

// Shows the items as a native popup and gives the chosen command, 0 for none.
int ShowItems(JArray<DefectPopupItem> const &items, JWindow *window, JPOINT point) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  for (int i = 0; i < items.count; ++i)
    AppendMenuW(menu, MF_STRING | (items[i].checked ? MF_CHECKED : 0), static_cast<UINT_PTR>(items[i].command),
                items[i].text);
  int command = PopupMenuEx(menu, point, window);
  DestroyMenu(menu);
  return command;
}
} // namespace

// ---------------------------------------------------------------- Defect

void Defect::reset() {
  name = L"???";
  description.clear();
  // -1 has all bits set, so a reset defect starts with every requirement on and setField can take
  // single ones away.
  required = -1;
  chan = -1;
  fly = false;
  pop = true;
}

// Signs other than plus and minus change nothing. Starting from -1, a minus with bits 4 gives -5,
// which is all bits but that one.
void Defect::setField(wchar_t sign, int bits) {
  if (sign == L'+')
    required |= bits;
  else if (sign == L'-')
    required &= ~bits;
}

JString Defect::missingLines(int present) const {
  JString lines;
  for (DefectRequirement const &r : DEFECT_REQUIREMENTS)
    if (isRequiredField(r.bit) && !(present & r.bit)) lines += r.missingLine;
  return lines;
}

void IO(JFile &f, Defect *defect) {
  int v = IORecordVersion(f, Defect::version, "Defect");
  f.IO(&defect->name);
  f.IO(&defect->description);
  // Version 2 alone has a third text here. It is read and dropped so that the reading goes on at
  // the right place. Fields that an older record lacks keep what the defect held before the call.
  if (v == 2) {
    JString dropped;
    f.IO(&dropped);
  }
  if (v >= 3) {
    f.IO(&defect->required);
    f.IO(&defect->chan);
  }
  if (v >= 4) {
    f.IO(&defect->fly);
    f.IO(&defect->pop);
  }
}

// ---------------------------------------------------------------- DefectList

DefectList::DefectList() {
  typeName = L"Defect List";
  version = 1;
  fileName = DEFAULT_DEFECT_LIST;
}

DefectList::DefectList(DefectList const &src) : OptionFile(src), defects(src.defects) {}

DefectList &DefectList::operator=(DefectList const &src) {
  OptionFile::operator=(src);
  defects = src.defects;
  return *this;
}

DefectList::~DefectList() {}

// A position out of range is held at the nearest end: with 3 defects, 9 becomes 3 and appends.
Defect &DefectList::insert(Defect const &defect, int position) {
  if (position < 0) position = 0;
  if (position > defects.count) position = defects.count;
  return defects.insert(defect, position);
}

void DefectList::remove(int position) {
  if (isIndex(position)) defects.remove(position);
}

void DefectList::moveEntry(int from, int to) {
  if (!isIndex(from)) return;
  if (to < 0) to = 0;
  if (to > defects.count - 1) to = defects.count - 1;
  if (to == from) return;
  // Copied first, because remove takes the element away. The target is the position in the
  // finished list: moving A in A B C D from 0 to 2 leaves B C D, then gives B C A D.
  Defect moved = defects[from];
  defects.remove(from);
  defects.insert(moved, to);
}

int DefectList::cmp_defect(Defect const *a, Defect const *b) {
  int order = a->name - b->name;
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void DefectList::sort() { defects.sort(&DefectList::cmp_defect); }

// The first defect of that name wins. The pointer may be null when only the answer matters, and
// its target is left as it was when the name is not found.
bool DefectList::lookupDefect(JString const &name, Defect *out) const {
  for (int i = 0; i < defects.count; ++i)
    if (defects[i].name == name) {
      if (out) *out = defects[i];
      return true;
    }
  return false;
}

bool DefectList::isRequiredField(JString const &name, long bits) const {
  Defect found;
  return lookupDefect(name, &found) && found.isRequiredField(bits);
}

JArray<DefectPopupItem> DefectList::nameItems() const {
  JArray<DefectPopupItem> items;
  // The command comes from the place in the whole list, not in the menu. If the second of three
  // defects has pop off, the menu carries commands 1 and 3.
  for (int i = 0; i < defects.count; ++i)
    if (defects[i].pop) items.add(DefectPopupItem{defects[i].name, i + 1, false});
  return OrEmpty(items);
}

JArray<DefectPopupItem> DefectList::flyItems() const {
  JArray<DefectPopupItem> items;
  for (int i = 0; i < defects.count; ++i)
    if (!defects[i].isRequiredField(NEEDS_SIGNAL)) items.add(DefectPopupItem{defects[i].name, i + 1, defects[i].fly});
  return OrEmpty(items);
}

JString DefectList::nameOfCommand(int command) const {
  return command > 0 && isIndex(command - 1) ? defects[command - 1].name : JString();
}

bool DefectList::flipFlyOfCommand(int command) {
  if (command <= 0 || !isIndex(command - 1)) return false;
  defects[command - 1].fly = !defects[command - 1].fly;
  return true;
}

JString DefectList::popupGetName(JWindow *window, JPOINT point) const {
  return nameOfCommand(ShowItems(nameItems(), window, point));
}

bool DefectList::popupSetFly(JWindow *window, JPOINT point) {
  return flipFlyOfCommand(ShowItems(flyItems(), window, point));
}

// The list is read aside and taken over only when all of it was read.
void DefectList::IO(JFile &f, int) {
  int listVersion = 1;
  f.IO(&listVersion);
  int count = defects.count;
  f.IO(&count);
  if (f.IOMode() != 1) {
    for (int i = 0; i < count; ++i) ::IO(f, &defects[i]);
    return;
  }
  // A count from the file is checked against the least bytes a defect takes before an array of
  // that size is made.
  JFileTableBase::checkRowCount(f, count, Defect::minFileBytes);
  JArray<Defect> read(count);
  for (int i = 0; i < count; ++i) ::IO(f, &read[i]);
  defects = read;
}

// ---------------------------------------------------------------- DefectOptions

DefectOptions::DefectOptions() : defectFile(DEFAULT_DEFECT_LIST) {
  typeName = L"Defect List Options";
  version = 1;
  fileName = L"config\\system\\defect_list.opt";
}

void DefectOptions::IO(JFile &f, int) {
  JString read = defectFile;
  f.IO(&read);
  defectFile = read;
}

// ---------------------------------------------------------------- the list in force

void LoadCurrentDefectList() {
  DefectOpt.load();
  DefLst.load(DefectOpt.defectFile, true);
}

// The copy is in force even if storing the options fails; the result tells only about the options.
// The defects themselves are not stored here.
bool SetCurrentDefectList(DefectList const &list) {
  DefLst = list;
  DefectOpt.defectFile = DefLst.getFileName();
  return DefectOpt.store();
}
