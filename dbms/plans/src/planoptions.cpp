/*
 * Holds the plan editor's options, their file form and the dialog that edits them. The dialog
 * works on its own copy: fillControls shows it, readControls parses the controls back into it, and
 * only OK copies it to the caller's options and stores them. The codes appear as quoted,
 * comma-separated text, which ParseCodeList takes back in the same form.
 */
#include <dbms/planoptions.h>
#include <dbms/savechanges.h>
#include <basislib/recordio.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jgrid.h>
#include <tavik/jprompt.h>

// One function serves both directions, so the order of writing and reading cannot drift apart.
// Reading fills a separate array and replaces the list last; an exception midway leaves the list
// unchanged.
void IO(JFile &f, JArray<JString> *list) {
  if (f.IOMode() != 1 && f.IOMode() != 2) return;
  int n = list->getCount();
  f.IO(&n);
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) f.IO(&(*list)[i]);
    return;
  }
  // On reading, n now comes from the file, so it is checked before it sizes the array.
  CheckStoredCount(f, n, MIN_STRING_BYTES, "string list");
  JArray<JString> read(n);
  for (int i = 0; i < n; ++i) f.IO(&read[i]);
  *list = read;
}

JString FormatQuotedList(JArray<JString> const &list) {
  JString text;
  for (int i = 0; i < list.getCount(); ++i) text.append(i ? ", '%S'" : "'%S'", &list[i]);
  return text;
}

// Commas, quotes and spaces all separate, so a code can hold none of them: " inr,'rbd' DNI " gives
// inr, rbd, DNI. Case and repeats are kept.
JArray<JString> ParseCodeList(JString const &typed) {
  JString text = typed;
  text.stripSpaces();
  text.replaceChar(L',', L' ');
  text.replaceChar(L'\'', L' ');
  JArray<JString> codes;
  JArray<JString> pieces = text.split(L' ');
  // Neighbouring separators leave empty pieces, which are dropped.
  for (int i = 0; i < pieces.getCount(); ++i)
    if (pieces[i].notNull()) codes.add(pieces[i]);
  return codes;
}

// ---------------------------------------------------------------- PlanOptions

PlanOptions::PlanOptions() : probeRequired(false), extentRequired(false) {
  fileName = L"config\\dbms\\plan.opt";
  typeName = L"Plan Options";
  version = 1;
}

// The order probe, extent, codes is the file layout. Locals take the values first, so a read that
// throws leaves the options whole; on writing, the same values are assigned back.
void PlanOptions::IO(JFile &f, int) {
  bool probe = probeRequired, extent = extentRequired;
  JArray<JString> codes = incompleteCodes;
  f.IO(&probe);
  f.IO(&extent);
  ::IO(f, &codes);
  probeRequired = probe;
  extentRequired = extent;
  incompleteCodes = codes;
}

// ---------------------------------------------------------------- PlanOptionDlg

namespace {
int const PROMPT_WIDTH = 15;

JToggleButton *Check(JWindow *grid, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, true);
  args.add(WA_PROMPT_FW, PROMPT_WIDTH);
  return MakeToggleButton(grid, &args, label);
}
} // namespace

PlanOptionDlg::PlanOptionDlg(JWindow *parent, PlanOptions *target)
    : JDialog(parent, L"Plan Options", DIALOG_MESSAGE_WIN), probeToggle(nullptr), extentToggle(nullptr),
      codesPrompt(nullptr), target(target), edited(*target) {
  init(nullptr, &empty_arg_list);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeGrid(clientForm, &gridArgs);
  clientForm->attachForm(grid, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  extentToggle = Check(grid, L"Extent Required");
  probeToggle = Check(grid, L"Probe Required");
  JArgList promptArgs;
  promptArgs.add(WA_TEXT_CASE, 1);
  promptArgs.add(WA_AUTO_HSCROLL, true);
  codesPrompt = MakeEditPrompt(grid, &promptArgs, JString(L"Incomplete Codes"), PROMPT_WIDTH, 40);
  configureAll(false);
  fillControls();
  // Filling the controls must not count as an edit, or Cancel would ask about changes nobody made.
  clearAllModified();
}

void PlanOptionDlg::fillControls() {
  extentToggle->setState(edited.extentRequired ? 1 : 0);
  probeToggle->setState(edited.probeRequired ? 1 : 0);
  codesPrompt->setText(FormatQuotedList(edited.incompleteCodes));
  mprintf("%d skip code.", edited.incompleteCodes.getCount());
}

void PlanOptionDlg::readControls() {
  edited.extentRequired = extentToggle->isSet();
  edited.probeRequired = probeToggle->isSet();
  edited.incompleteCodes = ParseCodeList(codesPrompt->getText());
}

void PlanOptionDlg::okHandler() {
  readControls();
  // Copies the base part; the three option fields follow one by one.
  target->OptionFile::operator=(edited);
  target->probeRequired = edited.probeRequired;
  target->extentRequired = edited.extentRequired;
  target->incompleteCodes = edited.incompleteCodes;
  // Stores only after the copy, since it is the target that is written, and before the base
  // handler ends the dialog.
  target->store();
  JDialog::okHandler();
}

void PlanOptionDlg::cancelHandler() {
  // A refused confirmation returns before the base handler, so the dialog stays open with its
  // edits.
  if (!ConfirmCancel(*this, isAnyModified())) return;
  JDialog::cancelHandler();
}
