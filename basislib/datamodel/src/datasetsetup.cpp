// Set-up files of a data set: the channels (names, spans, rotations, curves,
// mixes), the screen window and the views of the sixteen screens, stored per
// cal and analyst ("*.SET"), as the screening set-up and for the set-up dialog.
#include <basislib/currentscreen.h>
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/layoutlist.h>
#include <basislib/logon.h>
#include <basislib/recordio.h>
#include <basislib/setupdiffdlg.h>
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>

namespace {

// ReadHeader is given the same type text as WriteHeader, so changing it here changes both what is
// written and what is expected on reading.
wchar_t const SETUP_FILE_TYPE[] = L"SetupFile";
int const SETUP_VERSION = 2;

// The smallest channel record of any version: its fixed fields, empty texts,
// a measurement without balls, no parameter block and no curves.
int const MIN_MEAS_BYTES = 4 + 2 * MIN_STRING_BYTES + 8 + 8 + 4 + 4;
// The nested MIN_MEAS_BYTES mirrors Meas::IO: version, two texts, volts, angle, amplitude and ball
// count. A field added to that record changes this sum too.
int const MIN_CHANNEL_BYTES = 4 + MIN_STRING_BYTES + 6 * 4 + 4 + 8 + 4 + 4 + MIN_MEAS_BYTES + 4 + 4 + 4;

// storeSetup compares its loop pointer with VIEW_KINDS[0] by address to choose between numLiss and
// numStrip, so L"LISS" has to stay first.
wchar_t const *const VIEW_KINDS[] = {L"LISS", L"STRIP"};

// A part of a file name that cannot name another folder: separators, drive
// colons, characters no file name holds and ".." become '_'.
JString PlainNamePart(JString part) {
  for (int i = 0; i < part.length(); ++i) {
    wchar_t c = part[i];
    if (c < 32 || c == L'\\' || c == L'/' || c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' ||
        c == L'>' || c == L'|')
      part[i] = L'_';
  }
  // Both dots are overwritten, so the next search cannot find the same pair and the loop ends:
  // "a..b" becomes "a__b", and "..." becomes "__.".
  for (int at = part.find(JString(L"..")); at >= 0; at = part.find(JString(L".."))) {
    part[at] = L'_';
    part[at + 1] = L'_';
  }
  return part;
}

void StatusLine(char const *fmt, JString const &file) {
  // The %S of these formats takes the address of a JString, hence &file.
  if (App) App->mprintf(fmt, &file);
}

void RefuseRawCount() {
  ErrorBox(ERRCODE(2, 1034),
           "Cannot load setup:\n    It has a different number of\n    raw channels than the current one.");
}

} // namespace

bool DataSet::IO(JFile &f, JArray<ScreenParam> &screens) {
  if (!Reading(f)) {
    // f.IO takes an address in both directions, so the constant and the raw count go through local
    // variables even when writing.
    int version = SETUP_VERSION;
    f.IO(&version);
    f.IO(&strip_scale);
    f.IO(&liss_before);
    f.IO(&liss_after);
    IOArray(f, screens, ScreenParam::minFileBytes, "screen entry");
    int raw = numRawChan();
    f.IO(&raw);
    int n = IOCount(f, numChan(), MIN_CHANNEL_BYTES, "channel");
    for (int i = 0; i < n; ++i) chans[i].IO(f);
    return true;
  }
  // Version 1 files hold one point count instead of separate before and after values. It is halved
  // for both: 501 gives 250 and 250.
  int version = IOVersion(f, SETUP_VERSION, "setup");
  int scale = 0, before = 0, after = 0;
  f.IO(&scale);
  if (version >= 2) {
    f.IO(&before);
    f.IO(&after);
  } else {
    int count = 0;
    f.IO(&count);
    before = after = count / 2;
  }
  // The entries go into a local list first, so an exception up to here leaves the caller's list
  // and the window fields unchanged.
  JArray<ScreenParam> read;
  IOArray(f, read, ScreenParam::minFileBytes, "screen entry");
  // The screen window and the views take effect even when the channels are refused.
  strip_scale = scale > 0 ? scale : 1;
  liss_before = before > 0 ? before : 0;
  liss_after = after > 0 ? after : 0;
  screens = read;

  int raw = 0;
  f.IO(&raw);
  // The samples in memory belong to the current raw channels, so a set-up for another number of
  // them is refused before its channels are read.
  if (raw != numRawChan()) {
    RefuseRawCount();
    return false;
  }
  int n = IOCount(f, 0, MIN_CHANNEL_BYTES, "channel");
  // The channels are read in full into a list of their own; chans stays as it is until
  // takeChannels, whether reading throws or the user declines.
  JArray<Channel> fresh;
  for (int i = 0; i < n; ++i) fresh.add(Channel()).IO(f);
  // The raw count and the channel count are separate values in the file. This check keeps the
  // index j of the loop below inside fresh.
  if (n < raw) {
    RefuseRawCount();
    return false;
  }
  // The first raw channel that is absent or acquired differently opens the comparison. It covers
  // the whole set-up, so the loop stops after one accepted answer.
  for (int j = 0; j < raw; ++j) {
    if (j < numChan() && fresh[j].sameAcquisition(chans[j])) continue;
    if (!ShowSetupDiff(nullptr, this, fresh, f.getPath())) return false;
    break;
  }
  takeChannels(fresh);
  return true;
}

// Must run before chans is replaced, because the old samples and offsets are taken from there.
// With an old data_offset of 100 and a new one of 130, offsetData gets 30.
void DataSet::takeChannels(JArray<Channel> fresh) {
  int raw = numRawChan();
  // The samples stay, carrying exactly the new channels' data offset.
  for (int j = 0; j < raw && j < numChan() && j < fresh.getCount(); ++j) {
    fresh[j].points = chans[j].points;
    fresh[j].offsetData(fresh[j].data_offset - chans[j].data_offset, false);
  }
  chans = fresh;
  // Settings carry no samples: the over-range flags and the gain, encoder and
  // status values of the file stay.
  clearPointColors();
  // Raw channels that already have numPoint() samples are passed over, which leaves their kept
  // samples alone. Channels from raw on are sized here, before mixAll runs.
  for (int i = 0; i < numChan(); ++i)
    if (i >= raw || chans[i].numPoint() != numPoint()) chans[i].setNumPoint(numPoint());
  updateChannelGroups();
  DataAccessor::checkAllConfig(dset, -1);
  mixAll();
}

bool DataSet::writeSetup(JString const &file, JArray<ScreenParam> &screens, bool remember) {
  try {
    JSafeStore out(file);
    WriteHeader(out.file(), SETUP_FILE_TYPE, 1, 0);
    IO(out.file(), screens);
    // Reached only when header and body were written without an exception.
    out.commit();
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1035), "Could not write setup.");
    return false;
  }
  if (remember) setup_file = file;
  return true;
}

bool DataSet::readSetup(JString const &file, JArray<ScreenParam> &screens, bool remember) {
  try {
    JFile f;
    f.open(file, L"rb");
    JFileHeader h;
    ReadHeader(f, h, SETUP_FILE_TYPE);
    // The result of IO is not used: with refused channels the set-up still counts as read, and
    // loadSetup goes on to apply its views.
    IO(f, screens);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1036), "Could not read setup.");
    return false;
  }
  if (remember) setup_file = file;
  return true;
}

// Records which data set and channel each existing view shows. Empty places are skipped but i is
// kept, so the views after a gap are found again under their own index.
bool DataSet::storeSetup(JString const &file, bool remember) {
  JArray<ScreenParam> screens;
  for (int s = 0; s < LayoutList::NUM_SCREEN; ++s) {
    Layout *layout = Lay[s];
    if (!layout) continue;
    for (wchar_t const *kind : VIEW_KINDS) {
      int count = kind == VIEW_KINDS[0] ? layout->numLiss() : layout->numStrip();
      for (int i = 0; i < count; ++i)
        if (DataAccessor *view = ScreenView(layout, JString(kind), i))
          screens.add(ScreenParam(s, JString(kind), i, view->dsetNum(), view->chanNum()));
    }
  }
  if (!writeSetup(file, screens, remember)) return false;
  StatusLine("Stored setup \"%S\".", file);
  return true;
}

// Returns the user's answer, or IDYES when storing went ahead. A failed write shows its own
// message and does not change that result.
int DataSet::storeSetup(JWindow *window) {
  JString file = makeCalSetupFileName();
  if (FileExists(file)) {
    int answer = QuestionBox(window, MB_YESNOCANCEL, "Do you wish to overwrite the existing setup?");
    if (answer != IDYES) {
      if (window)
        window->mprintf("Setup was not stored.");
      else if (App)
        App->mprintf("Setup was not stored.");
      return answer;
    }
  }
  storeSetup(file, true);
  return IDYES;
}

bool DataSet::loadSetup(JString const &file, bool withBalance, bool remember) {
  JArray<ScreenParam> screens;
  if (!readSetup(file, screens, remember)) return false;
  StatusLine("Loaded setup \"%S\".", file);
  applyScreenEntries(screens);
  // Balancing comes after the channels and views are in place, and newFile after the balance.
  if (withBalance) {
    balance(false);
    DataAccessor::newFile(dset, -1);
  }
  return true;
}

bool DataSet::loadSetup() { return loadSetup(makeCalSetupFileName(), true, true); }

void DataSet::applyScreenEntries(JArray<ScreenParam> const &screens) {
  for (int i = 0; i < screens.getCount(); ++i) {
    ScreenParam const &e = screens[i];
    // Entries for a screen number out of range are dropped, as are those whose layout or view does
    // not exist now; the rest still apply.
    if (e.screen < 0 || e.screen >= LayoutList::NUM_SCREEN || !ScreenLoadsSetup()) continue;
    Layout *layout = Lay[e.screen];
    DataAccessor *view = layout ? ScreenView(layout, e.kind, e.view) : nullptr;
    if (!view) continue;
    view->set(e.dset, e.chan);
    view->updateColors(false);
  }
}

void DataSet::setScreening(bool on) {
  is_screening = on;
  // Switching on saves the present set-up for loadScreening. It is not remembered, so setup_file
  // keeps its earlier name. Switching off stores nothing.
  if (on) storeSetup(JString(screening_file), false);
}

bool DataSet::loadScreening(bool withBalance) { return loadSetup(JString(screening_file), withBalance, false); }

JString DataSet::makeCalSetupFileName() const {
  JString dir = cal.getDirName(), id = PlainNamePart(LogonOpt.user.id), own = PlainNamePart(name), file;
  // User id and data set name are cleaned one by one, while the directory keeps its separators: id
  // "a/b" and name "X" end in "\a_b_X.SET".
  file.set("%S\\%S_%S.SET", &dir, &id, &own);
  return file;
}

JString DataSet::makeOldCalSetupFileName() const {
  JString dir = cal.getDirName(), own = PlainNamePart(name), file;
  file.set("%S\\%S.SET", &dir, &own);
  return file;
}
