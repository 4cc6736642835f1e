/*
 * Shows, edits, stores and prints the messages of a data set's cal, each a cal entry with a text
 * file. ShowFileMessage opens on the entry at cur_file, ShowMessages on an empty new message. A
 * null file_name marks a new message, and shown_index keeps the number of a stored one, so
 * okHandler can tell adding from updating. Printing collects titles and texts first, measures them
 * with the printer's fonts, divides them into pages and then draws.
 */
#include <basislib/dialogtext.h>
#include <basislib/currentscreen.h>
#include <basislib/dataaccessor.h>
#include <basislib/datalinker.h>
#include <basislib/datasetservices.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/messagedlg.h>
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <tavik/japp.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jbutton.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jsafestore.h>

namespace {

wchar_t const MESSAGE_TYPE[] = L"Data Message";

int TextHeight(JDevContext &dc, JString const &text) {
  int w = 0, h = 0;
  dc.getTextExtent(text, &w, &h);
  return h;
}

// Leaves its font selected in dc, so a caller that measures or draws in another font has to set
// that font afterwards.
int HeightOfA(JDevContext &dc, wchar_t const *face, int points, int *width = nullptr) {
  dc.setFont(face, points, 0, FW_NORMAL);
  int w = 0, h = 0;
  dc.stringExtent(L"A", &w, &h);
  if (width) *width = w;
  return h;
}

JString TrimEnd(JString text) {
  text.stripTrailing();
  return text;
}

} // namespace

// ---------------------------------------------------------------- plain parts

JString MessageFileName(JString const &calDir, int fileNum) {
  JString path;
  // File number 7 gives "0007_000_000_000.MSG". The zeros go with the row, col and sec of 0 that
  // store puts in the entry.
  path.set("%S\\%04d_%03d_%03d_%03d.MSG", &calDir, fileNum, 0, 0, 0);
  return path;
}

void WriteMessageFile(JString const &path, JString const &text) {
  JSafeStore out(path);
  WriteHeader(out.file(), JString(MESSAGE_TYPE), 1, 0);
  // IO takes a non-const address, as it serves reading too, so the const text is copied.
  JString copy = text;
  out.file().IO(&copy);
  out.commit();
}

int NewMessageNumber(Cal const &cal) {
  // A closing EOD entry does not count, because a new message takes its place: five entries ending
  // in EOD give 4, five without it give 5, and an empty cal gives 0.
  int n = cal.numEntry();
  return n > 0 && cal[n - 1].type == CAL_ENTRY_EOD ? n - 1 : n;
}

int FindMessage(Cal const &cal, int from, bool forward) {
  // The entry at from is itself tested, and a start outside the list ends at once with -1.
  // MessageDlg::next can therefore pass cur_index plus or minus 1 unchecked.
  for (int i = from; i >= 0 && i < cal.numEntry(); i += forward ? 1 : -1)
    if (cal[i].type == CAL_ENTRY_MESSAGE) return i;
  return -1;
}

MessagePageGeometry ComputeMessagePage(int pageWidth, int pageHeight, int ppi, double leftIn, double topIn,
                                       double rightIn, double bottomIn, int headingHeight, int footerHeight) {
  // right is the last pixel inside the margin, hence the - 1. At 600 ppi, a 5100 by 6600 page with
  // one-inch margins gives left 600, right 4499, top 600 and bottom 6000. With a heading of 100
  // and a footer of 50, usable is 5250.
  MessagePageGeometry g;
  g.left = static_cast<int>(leftIn * ppi);
  g.right = pageWidth - static_cast<int>(rightIn * ppi) - 1;
  g.top = static_cast<int>(topIn * ppi);
  g.bottom = pageHeight - static_cast<int>(bottomIn * ppi);
  g.usable = pageHeight - footerHeight - headingHeight - static_cast<int>(bottomIn * ppi) - static_cast<int>(topIn * ppi);
  return g;
}

// Must equal the distance by which printMessages moves down per box, or the pages overflow. Title
// height 40 and text height 200 give 120 + 200 + 20 = 340.
int MessageBoxHeight(int titleHeight, int textHeight) { return 3 * titleHeight + textHeight + titleHeight / 2; }

std::vector<std::vector<int>> LayMessagePages(std::vector<int> const &boxHeights, int usable) {
  std::vector<std::vector<int>> pages;
  if (usable < 1) return pages;
  int used = 0;
  for (int i = 0; i < static_cast<int>(boxHeights.size()); ++i) {
    // Boxes of 300, 400 and 500 with 800 usable give the pages {0, 1} and {2}. A box higher than
    // the page is not split: it starts a page, and the clipping in printMessages cuts it off.
    if (pages.empty() || (used + boxHeights[i] > usable && !pages.back().empty())) {
      pages.emplace_back();
      used = 0;
    }
    pages.back().push_back(i);
    used += boxHeights[i];
  }
  return pages;
}

// ---------------------------------------------------------------- opening

void ShowMessages(JWindow *parent, JToggleButton *toggle, int dset) {
  // The data set is checked before the dialog is made, because the constructor reads
  // Dset[dset]->cur_file in its initialiser list.
  if ((toggle && !toggle->isSet()) || dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  ShowModal(new MessageDlg(parent, dset), toggle);
}

void ShowFileMessage(int dset) {
  if (dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  JWindow *owner = App ? App->getMainWindow() : nullptr;
  MessageDlg *d = new MessageDlg(owner, dset);
  // The constructor leaves the edit field empty; this call loads the message at cur_file.
  d->showDataSet(dset);
  ShowModal(d);
}

namespace {
// Puts the function in the DsetServices table at start-up, so code that raises a file message can
// call it without knowing this dialog.
BasisInitStep const messageService BASIS_GLOBAL(BASIS_LAYOUT_LIST)([] { DsetServices.showFileMessage = &ShowFileMessage; });
}

// ---------------------------------------------------------------- the dialog

MessageDlg::MessageDlg(JWindow *parent, int dset)
    : JDialog(parent, L"Messages", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), dset_label(nullptr), next_button(nullptr),
      clear_button(nullptr), print_button(nullptr), print_all_button(nullptr), data_set(Dset[dset]),
      cur_index(Dset[dset]->cur_file), shown_index(-1), edit(nullptr), test_mode(false) {
  init(nullptr, &empty_arg_list);
  dset_label = AddDataSetLabel(this, false);
  dset_label->addEventHandler(new MouseEventHandler<MessageDlg>(
      this, &MessageDlg::dsetLabelHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT));
  next_button = addPushButton(L"NEXT", SIDE_LEFT);
  next_button->addEventHandler(new MouseEventHandler<MessageDlg>(
      this, &MessageDlg::nextHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_RIGHT));
  clear_button = addPushButton(L"CLEAR", SIDE_LEFT);
  clear_button->addEventHandler(
      new MouseEventHandler<MessageDlg>(this, &MessageDlg::clearHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  print_all_button = addPushButton(L"PRINT ALL", SIDE_RIGHT);
  print_all_button->addEventHandler(
      new MouseEventHandler<MessageDlg>(this, &MessageDlg::printHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  print_button = addPushButton(L"PRINT", SIDE_RIGHT);
  print_button->addEventHandler(
      new MouseEventHandler<MessageDlg>(this, &MessageDlg::printHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT));

  // Settled before the edit field is made, since ES_READONLY is added as a creation style. The
  // same flag decides whether CLEAR works and whether OK stores.
  test_mode = ScreenHasTest() && data_set->isValidForAcq() && data_set->cal.isOpen();
  JArgList editArgs;
  editArgs.add(WA_BORDERWIDTH, 1);
  editArgs.add(WA_VERT_SCROLL, true);
  editArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  editArgs.add(WA_NUM_LINE, 30);
  editArgs.add(WA_NUM_CHAR, 80);
  if (!test_mode) editArgs.add(WA_ADD_WINDOWS_STYLE, static_cast<unsigned long>(ES_READONLY));
  edit = MakeEditControl(clientForm, &editArgs);
  clientForm->attachForm(edit, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  edit->addEventHandler(new EditControlHandler<MessageDlg>(this, &MessageDlg::editHandler));
  static_cast<JLabel *>(dset_label)->setText(FormatText("DSET %d", data_set->dset + 1));
  configureAll(false);
  // The modified marks are cleared after the controls are set up and before the title, whose '*'
  // depends on changed().
  clearAllModified();
  setTitle();
}

MessageDlg::~MessageDlg() {}

bool MessageDlg::changed() { return isAnyModified(); }

void MessageDlg::setTitle() {
  wchar_t mark = changed() ? L'*' : L' ';
  if (file_name.isNull()) {
    setCaption("New Message %d - %c", data_set->dset + 1, mark);
  } else {
    JString shown = GetRelPath(L"ecdata", file_name);
    setCaption("Message %d - %S%c", data_set->dset + 1, &shown, mark);
  }
}

void MessageDlg::editHandler(JWindow *, EditControlEvent *e) {
  if (e->code == EN_CHANGE) setTitle();
}

void MessageDlg::showCurrent() {
  Cal &cal = data_set->cal;
  // An index outside the cal, or an entry of another type, is not an error: the dialog then shows
  // an empty new message.
  if (cur_index >= 0 && cur_index < cal.numEntry() && cal[cur_index].type == CAL_ENTRY_MESSAGE) {
    file_name = cal[cur_index].file_name;
    shown_index = cur_index;
    edit->setText(data_set->linker ? data_set->linker->readMessage(file_name) : JString(), false);
  } else {
    file_name.clear();
    shown_index = -1;
    edit->setText(JString(), false);
  }
  clearAllModified();
  setTitle();
}

void MessageDlg::showDataSet(int dset) {
  if (dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  data_set = Dset[dset];
  cur_index = data_set->cur_file;
  static_cast<JLabel *>(dset_label)->setText(FormatText("DSET %d", dset + 1));
  showCurrent();
}

void MessageDlg::dsetLabelHandler(JWindow *, MouseEvent *e) {
  // -1 means that the click was not shifted. A step onto a data set that does not exist is ignored
  // by showDataSet.
  int d = ShiftedDataSet(this, *e, data_set->dset);
  if (d >= 0) showDataSet(d);
}

bool MessageDlg::next(bool forward) {
  Cal &cal = data_set->cal;
  if (cur_index < 0 || cur_index >= cal.numEntry()) return false;
  // The search starts one entry beyond the current one, which would otherwise be found again. When
  // nothing is found, the shown message and cur_index stay.
  int found = FindMessage(cal, cur_index + (forward ? 1 : -1), forward);
  if (found < 0) {
    if (forward) warn_printf(ERRCODE(2, 1094), "No more messages.");
    else warn_printf(ERRCODE(2, 1095), "No prior messages.");
    return false;
  }
  cur_index = found;
  showCurrent();
  return true;
}

void MessageDlg::nextHandler(JWindow *, MouseEvent *e) { next(!(e->kind & Event::MOUSE_RIGHT)); }

void MessageDlg::clear() {
  if (!test_mode) {
    ErrorBox(this, ERRCODE(2, 1096), "Messages can only be cleared in TEST mode!");
    return;
  }
  // Empties the field alone. The stored file changes only when the user confirms with OK.
  edit->setText(JString(), true);
  edit->setFocus();
  setTitle();
}

void MessageDlg::clearHandler(JWindow *, MouseEvent *) { clear(); }

void MessageDlg::printHandler(JWindow *w, MouseEvent *) { print(w == print_all_button); }

bool MessageDlg::store(int fileNum) {
  Cal &cal = data_set->cal;
  JString path = MessageFileName(cal.getDirName(), fileNum);
  file_name = path;
  // An updated message has its file already, so this question comes up for it as well.
  if (FileExists(path) && QuestionBox(this, MB_YESNO, "File %S already exists.\nOverwrite it?", &path) != IDYES)
    return false;
  try {
    // The file is written before the cal entry is added, so a failed write leaves no entry that
    // points to a missing text.
    WriteMessageFile(path, edit->getText());
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1097), "Could not store message.");
    return false;
  }
  CalEntry entry;
  entry.file_name = path;
  entry.type = CAL_ENTRY_MESSAGE;
  entry.file_num = fileNum;
  entry.row = entry.col = entry.sec = 0;
  cal.addEntry(entry);
  shown_index = fileNum;
  setTitle();
  return true;
}

void MessageDlg::okHandler() {
  bool wasChanged = changed();
  JString text = edit->getText();
  // Taken before store, which sets both file_name and shown_index.
  bool isNew = file_name.isNull();
  int ownNumber = shown_index;
  // The steps below may show boxes and read files: the dialog's window goes first.
  show(false);
  if (!test_mode) {
    JDialog::okHandler();
    data_set->readNextFile(0);
    return;
  }
  if (wasChanged && isNew) {
    Cal &cal = data_set->cal;
    // The EOD entry leaves the cal before the next number is asked for and the message is added.
    cal.removeEOD();
    int n = cal.nextFileNumber();
    data_set->cur_file = n;
    data_set->header.entry_number = static_cast<uint32_t>(n);
    // The views are told of the new file only after it was stored.
    if (store(n)) {
      DataAccessor::newFile(data_set->dset, -1);
      if (App) App->mprintf("Stored new message file \"%S\".", &file_name);
    }
  } else if (wasChanged) {
    // A message reached with NEXT keeps its own file and number.
    int n = ownNumber >= 0 ? ownNumber : data_set->cur_file;
    if (store(n) && App) App->mprintf("Updated message file \"%S\".", &file_name);
  }
  JDialog::okHandler();
}

void MessageDlg::cancelHandler() {
  if (changed()) {
    // Yes runs the whole of okHandler, which also closes the dialog. Cancel returns to editing,
    // and No goes on below and drops the changes.
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("No changes to message.");
  JDialog::cancelHandler();
}

// ---------------------------------------------------------------- printing

void MessageDlg::print(bool all) {
  data_set->qaReport();
  Cal &cal = data_set->cal;
  std::vector<JString> titles, texts;
  for (int i = 0; i < cal.numEntry(); ++i) {
    CalEntry const &e = cal[i];
    // Without all, just the entry at cur_index is taken. If that is not a message, the result is
    // the "No Messages." warning.
    if (e.type != CAL_ENTRY_MESSAGE || (!all && i != cur_index)) continue;
    // The text comes from the stored file, not from the edit field, so unsaved changes are not
    // printed.
    texts.push_back(TrimEnd(data_set->linker ? data_set->linker->readMessage(e.file_name) : JString()));
    titles.push_back(FormatText("Message %d of %d Tlist Entry %d\n", e.dup_index, e.dup_count, e.file_num));
  }
  if (texts.empty()) {
    warn_printf(ERRCODE(2, 1092), "No Messages.");
    return;
  }
  printMessages(titles, texts);
}

void MessageDlg::printMessages(std::vector<JString> const &titles, std::vector<JString> const &texts) {
  JDateTime now; // the current time
  JString footer = FormatText("%{%m/%d/%Y %X}t", &now);
  JString site = Proj.siteCode(), comp = Proj.compName(), outage = Proj.getOutage();
  JString heading = FormatText("Messages for Site: %S   Comp: %S   Outage: %S   Cal: %d", &site, &comp, &outage,
                           data_set->cal.cal_num);
  // Cancelling the printer choice ends here without a message. The choice comes first because the
  // sizes below are those of the chosen printer.
  if (!printer.choose(this, false)) return;
  if (!printer.startDoc(JString(L"Messages"))) {
    ErrorBox(this, ERRCODE(2, 1093), "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  int ppi = printer.pixelsPerInch();
  int width = printer.Width(), height = printer.Height();
  int wA = 0;
  int H = HeightOfA(printer, L"Times New Roman", 16);
  int F = HeightOfA(printer, L"Times New Roman", 8);
  int T = HeightOfA(printer, L"Times New Roman", 14, &wA);
  int indent = wA / 2;
  MessagePageGeometry g = ComputeMessagePage(width, height, ppi, Optn.getLeftMargin(), Optn.getTopMargin(),
                                             Optn.getRightMargin(), Optn.getBottomMargin(), H, F);
  // The bodies have to be measured in the font they are drawn with, and HeightOfA has left Times
  // New Roman selected.
  printer.setFont(L"Courier New", 10, 0, FW_NORMAL);
  std::vector<int> boxes, textHeights;
  for (JString const &t : texts) {
    // This height includes the gap of T / 2 under the text, and the next line takes it off again
    // because MessageBoxHeight adds its own. With T = 41 and a text of 200, both come to 343: 123
    // + 220 here, 123 + 200 + 20 there.
    textHeights.push_back(TextHeight(printer, t) + T / 2);
    boxes.push_back(MessageBoxHeight(T, textHeights.back() - T / 2));
  }
  // Pages are laid out before drawing starts, since the footer of the first page already names the
  // total.
  std::vector<std::vector<int>> pages = LayMessagePages(boxes, g.usable);
  int pageCount = static_cast<int>(pages.size());
  for (int p = 0; p < pageCount; ++p) {
    printer.startPage();
    printer.setBkMode(TRANSPARENT);
    printer.setTextColor(RGB(0, 0, 0));
    // Set anew for each page, because the footer leaves the alignment at right and bottom.
    printer.setAlign(ALIGN_LEFT, ALIGN_TOP);
    printer.setFont(L"Times New Roman", 16, 0, FW_NORMAL);
    printer.textOut(g.left, g.top, heading);
    int y = g.top + H;
    int save = printer.save();
    // Keeps a box that is too high from running into the footer. The clipping is undone by restore
    // before the footer is drawn, as that lies below the clipped area.
    printer.intersectClipRect(DCRect(g.left, g.top, g.right - g.left + 1, g.bottom - F - g.top));
    for (int i : pages[p]) {
      int B = textHeights[i];
      // With T = 40 and B = 220, measured from y: top line at 20, title at 40, rule at 100, text
      // at 120, bottom line at 340.
      int boxBottom = y + 3 * T + B;
      printer.setPen(RGB(0, 0, 0), PS_SOLID, 5);
      printer.drawLine(g.left, y + T / 2, g.right, y + T / 2);
      printer.setFont(L"Times New Roman", 14, 0, FW_NORMAL);
      printer.textOut(g.left + indent, y + T, titles[i]);
      printer.setPen(RGB(0, 0, 0), PS_SOLID, 1);
      printer.drawLine(g.left, y + 2 * T + T / 2, g.right, y + 2 * T + T / 2);
      printer.setFont(L"Courier New", 10, 0, FW_NORMAL);
      printer.textOut(g.left + indent, y + 3 * T, texts[i]);
      printer.setPen(RGB(0, 0, 0), PS_SOLID, 5);
      printer.drawLine(g.left, y + T / 2, g.left, boxBottom);
      printer.drawLine(g.right, y + T / 2, g.right, boxBottom);
      printer.drawLine(g.left, boxBottom, g.right, boxBottom);
      // The next box starts on this bottom line; its own top line is drawn T / 2 lower, which
      // leaves the gap between boxes.
      y = boxBottom;
    }
    printer.restore(save);
    printer.setFont(L"Times New Roman", 8, 0, FW_NORMAL);
    printer.setAlign(ALIGN_LEFT, ALIGN_BOTTOM);
    printer.textOut(g.left, g.bottom, footer);
    printer.setAlign(ALIGN_RIGHT, ALIGN_BOTTOM);
    printer.wprintf(g.right, g.bottom, "Page %d of %d", p + 1, pageCount);
    printer.endPage();
  }
  // With no usable height nothing is printed, and the job still ends.
  if (pageCount == 0) warn_printf(ERRCODE(2, 1092), "The page margins leave no room for messages.");
  printer.endDoc();
}
