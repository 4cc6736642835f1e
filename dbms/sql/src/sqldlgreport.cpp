// SQLDlg: the report layout's tabs, the report macros and printing.
#include <dbms/sqldlg.h>
#include <component/steamgen.h>
#include <dbms/dbase.h>
#include <dbms/dbmsoptions.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtabwin.h>

namespace {

// Alignment names and codes: "Center" 0, "Left" 1, "Right" 2.
wchar_t const *AlignName(int align) {
  // These names must match the list entries made in makeSectionTab and the comparisons in
  // getReportControls. A code other than 0 or 2 is shown as "Left".
  switch (align) {
  case 0: return L"Center";
  case 2: return L"Right";
  default: return L"Left";
  }
}

} // namespace

// Builds the controls for the sections first to last, both included. Each section needs its
// controls before setReportControls or getReportControls runs, as those use all but the text
// editor without a test.
void SQLDlg::makeSectionTab(wchar_t const *name, int first, int last) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  args.add(WA_NUM_GRID_COL, 1);
  args.add(WA_MARGIN_HEIGHT, 5);
  JRowCol *column = MakeRowCol(tabs, &args);
  JArgList sorted;
  sorted.add(WA_SORT, true);
  for (int s = first; s <= last; ++s) {
    JFrame *frame = MakeFrame(column, &empty_arg_list, "%U", JTablePrintArg::sectionName(s));
    JRowPack *pack = MakeRowPack(frame, &empty_arg_list);
    sectionFont[s] = MakeFontPrompt(pack, &sorted, JString(L"Font"), 22, "Times New Roman");
    sectionSize[s] = MakeRangeBtn<int>(pack, &empty_arg_list, "Size", 7, 10, 4, 30, 1, "%d pts");
    sectionAlign[s] = MakeComboBox(pack, &empty_arg_list, JString(L"Align"), 6);
    sectionAlign[s]->addString(L"Left");
    // The report body can only be aligned left, so the other two choices are not offered for it.
    if (s != RS_REPORT_BODY) {
      sectionAlign[s]->addString(L"Right");
      sectionAlign[s]->addString(L"Center");
    }
    sectionSpacing[s] = MakeRangeBtn<double>(pack, &empty_arg_list, "Spacing", 7, 0.1, 0.0, 2.0, 0.1, "%.2f in");
    sectionColor[s] = MakeColorPrompt(pack, &empty_arg_list, JString(L"Color"), 6, RGB(255, 255, 255));
    // Both lists are handled as combo boxes: picking an entry restyles the section's text and
    // updates the caption.
    for (JComboBox *combo : {static_cast<JComboBox *>(sectionFont[s]), sectionAlign[s]})
      combo->addEventHandler(new ComboBoxHandler<SQLDlg>(this, &SQLDlg::sectionComboEvent));
    for (JPromptBase *prompt : {static_cast<JPromptBase *>(sectionSize[s]), static_cast<JPromptBase *>(sectionSpacing[s]),
                                static_cast<JPromptBase *>(sectionColor[s])})
      prompt->addEventHandler(new PromptEventHandler<SQLDlg>(this, &SQLDlg::sectionPromptEvent));
    // The body has no text of its own and gets no editor here, which is why other methods test
    // sectionText[s] before using it.
    if (s == RS_REPORT_BODY) continue;
    pack->newLine();
    JArgList textArgs;
    textArgs.add(WA_NUM_CHAR, 80);
    textArgs.add(WA_NUM_LINE, options.sectionLines(s));
    textArgs.add(WA_BORDERWIDTH, 1);
    textArgs.add(WA_HORZ_SCROLL, true);
    textArgs.add(WA_VERT_SCROLL, true);
    sectionText[s] = MakeEditControl(pack, &textArgs);
    // Shares the handler that updates the caption on a text change, so an edited section text
    // shows the '*' too.
    sectionText[s]->addEventHandler(new EditControlHandler<SQLDlg>(this, &SQLDlg::editorEvent));
  }
}

int SQLDlg::sectionOf(JWindow *control) const {
  for (int s = 0; s < NUM_REPORT_SECTIONS; ++s)
    if (control == sectionFont[s] || control == sectionSize[s] || control == sectionAlign[s] ||
        control == sectionSpacing[s] || control == sectionColor[s] || control == sectionText[s])
      return s;
  // A window that belongs to no section gives -1, which styleSectionEditor accepts and ignores.
  return -1;
}

// The text shows in the section's font at the editors' size and in its colour.
void SQLDlg::styleSectionEditor(int s) {
  // Covers both an unknown section and one without a text editor, so callers need no test of their
  // own.
  if (s < 0 || !sectionText[s]) return;
  sectionText[s]->setFont(sectionFont[s]->getText(), reportPointSize, FW_NORMAL);
  sectionText[s]->setForeground(sectionColor[s]->getColor());
}

void SQLDlg::sectionPromptEvent(JWindow *w, PromptEvent *) {
  // While setReportControls fills the controls, a handler would style a section from half old and
  // half new values.
  if (showing) return;
  styleSectionEditor(sectionOf(w));
  updateCaption();
}

void SQLDlg::sectionComboEvent(JWindow *w, ComboBoxEvent *e) {
  // Other combo box events are ignored; the style follows a selection.
  if (showing || e->kind != ComboBoxEvent::SELECTED) return;
  styleSectionEditor(sectionOf(w));
  updateCaption();
}

void SQLDlg::setReportControls() {
  // Keeps the handlers quiet until all sections are filled. The styling they would have done is
  // called directly at the end of each round.
  showing = true;
  sqlEditor->setText(query.sqlText, false);
  for (int s = 0; s < NUM_REPORT_SECTIONS; ++s) {
    JReportSection const &section = query.layout.section(s);
    if (sectionText[s]) sectionText[s]->setText(section.text, false);
    sectionSize[s]->setValue(section.pointSize);
    sectionColor[s]->setColor(section.color);
    sectionSpacing[s]->setValue(section.spacing);
    sectionFont[s]->setText(section.fontFace);
    sectionAlign[s]->selectString(AlignName(section.align));
    styleSectionEditor(s);
  }
  showing = false;
  // Has to come after the last control is filled, so that marks left by the filling are dropped as
  // well. Edits not yet taken over by getReportControls are lost by this method.
  clearAllModified();
  updateCaption();
}

// The reverse of setReportControls: it copies the controls into query and leaves the modified
// marks alone, so a caller that stores the query clears them itself.
void SQLDlg::getReportControls() {
  query.sqlText = sqlEditor->getText();
  for (int s = 0; s < NUM_REPORT_SECTIONS; ++s) {
    JReportSection &section = query.layout.section(s);
    if (sectionText[s]) section.text = sectionText[s]->getText();
    section.pointSize = sectionSize[s]->getValue();
    section.spacing = sectionSpacing[s]->getValue();
    section.color = sectionColor[s]->getColor();
    section.fontFace = sectionFont[s]->getText();
    // A selection that is none of the three names, such as no selection, leaves the section's
    // alignment as it was.
    JString align = sectionAlign[s]->getCurString();
    if (align == L"Center") section.align = 0;
    else if (align == L"Right") section.align = 2;
    else if (align == L"Left") section.align = 1;
  }
}

// ---------------------------------------------------------------- report macros and printing

void SQLDlg::setMacros() {
  // The parent need not be a DBase window; without one, the system macros are used as they stand.
  if (DBase *db = dynamic_cast<DBase *>(parentWindow)) db->setSystemMacros();
  JMacro &macros = query.layout.macros;
  macros.merge(DbmsOpt.systemMacros + DbmsOpt.userMacros);
  JString name = GetFileNamePart(query.queryName);
  macros.set(JString(L"[QUERY FILE]"), "%S", &query.queryName);
  macros.set(JString(L"[QUERY NAME]"), "%S", &name);
  // The record and tube counts describe the result held now, so expandPress and printReport call
  // setMacros anew each time.
  macros.set(JString(L"[QUERY RECORDS]"), "%D", result.numRecords());
  macros.set(JString(L"[QUELLAFORM REV]"), "%U", QUELLAFORM_REV);
  // This call also changes the marks in the model, and the macro becomes -1 if the result lacks
  // the fields that name a tube.
  macros.set(JString(L"[QUERY TOTAL TUBES]"), "%D", countResultTubes());
  // Margins and separators come from the options and replace what the layout held, even values
  // that came with the query.
  query.layout.marginLeft = options.leftMargin;
  query.layout.marginTop = options.topMargin;
  query.layout.marginRight = options.rightMargin;
  query.layout.marginBottom = options.bottomMargin;
  query.layout.drawSeparators = options.drawSeparators;
}

// The distinct model tubes of the result; -1 without the fields that name
// them. The tubes counted stay marked in the model.
int SQLDlg::countResultTubes() {
  int row = result.findField(L"row"), col = result.findField(L"col"), sec = result.findField(L"sec");
  // A missing sec field matters only if the model has secs; otherwise 0 is used for it below.
  // Returning here leaves the model's marks untouched.
  if (row < 0 || col < 0 || (sec < 0 && SG.hasSecs())) return -1;
  // A mark left from earlier would make a tube look already counted.
  SG.clearMarks(0);
  int count = 0;
  for (int r = 0; r < result.numRecords(); ++r) {
    short rowId = result.getTubeCoord(r, row, 0);
    short colId = result.getTubeCoord(r, col, 1);
    short secId = sec < 0 ? 0 : result.getTubeCoord(r, sec, 2);
    int tube = SG.findTube(rowId, colId, secId);
    // Records that match no model tube are passed over, and the mark makes each tube count once:
    // three records for one tube and one for another give 2.
    if (tube < 0 || SG[tube].mark) continue;
    SG[tube].mark = 1;
    ++count;
  }
  return count;
}

void SQLDlg::printReport(bool pageOnly) {
  // The macros and the layout are updated only after the printer has been chosen, so giving up
  // here changes neither.
  if (!printer.choose(this, !pageOnly)) return;
  setMacros();
  resultWin->printReport(printer, pageOnly ? 1 : 0);
}
