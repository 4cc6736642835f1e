// The conversion of text report lines into report entries: entry lines by the
// format's column rules, header lines by its keyword rules, the report's path
// by its filename rules.
#include "textscan.h"
#include <basislib/defectlist.h>
#include <basislib/reportschema.h>
#include <component/steamgen.h>
#include <dbms/dbvalues.h>
#include <dbms/reportconversion.h>
#include <cwctype>

namespace {

// A plain function over std::iswspace, so it can be handed to removeChars when the channel rule
// drops inner blanks.
int IsBlank(wint_t c) { return std::iswspace(c); }

// An offset after its sign characters: negated when they begin with '-'.
float Signed(wchar_t sign, double offset) { return static_cast<float>(sign == L'-' ? -offset : offset); }

// Writes just the landmark and offset; the location's other members stay as parseLocation's clear
// left them.
void SetLoc(TubeLoc &loc, JString const &landmark, float offset) {
  loc.landmark = landmark;
  loc.offset = offset;
}

// "%[A-Z0-9]%*[ ]%[+-]%f%*[ ]%[A-Z0-9]%*[ ]%[+-]%f": two landmarks, each with a sign apart from its number.
bool FromToWithSigns(JString const &text, ReportEntry &e) {
  TextScan s(text);
  TextSpan land1, sign1, land2, sign2;
  double off1, off2;
  // The entry is written after the whole pattern has matched, so a failure leaves it cleared for
  // the next pattern. "01H +1.50 02H -0.25" gives from 01H at 1.5 and to 02H at -0.25.
  if (!s.set(IsUpperOrDigit, MAX_LANDMARK, land1) || !s.skipRun(L' ') || !s.set(IsSign, MAX_FIRST_SIGN, sign1) ||
      !s.real(off1) || !s.skipRun(L' ') || !s.set(IsUpperOrDigit, MAX_LANDMARK, land2) || !s.skipRun(L' ') ||
      !s.set(IsSign, MAX_SECOND_SIGN, sign2) || !s.real(off2))
    return false;
  // The sign was scanned apart from the number, so Signed has to put it back; the first sign
  // character decides.
  SetLoc(e.fromLoc, s.take(land1), Signed(s.first(sign1), off1));
  SetLoc(e.toLoc, s.take(land2), Signed(s.first(sign2), off2));
  return true;
}

// "%[A-Z0-9] %f %[A-Z0-9] %f": two landmarks with signed numbers.
bool FromTo(JString const &text, ReportEntry &e) {
  // Takes from-to texts whose numbers bear no sign, such as "01H 1.50 02H 0.25", which
  // FromToWithSigns turns down for want of a sign.
  TextScan s(text);
  TextSpan land1, land2;
  double off1, off2;
  if (!s.set(IsUpperOrDigit, MAX_LANDMARK, land1)) return false;
  s.skipSpaces();
  if (!s.real(off1)) return false;
  s.skipSpaces();
  if (!s.set(IsUpperOrDigit, MAX_LANDMARK, land2)) return false;
  s.skipSpaces();
  if (!s.real(off2)) return false;
  SetLoc(e.fromLoc, s.take(land1), static_cast<float>(off1));
  SetLoc(e.toLoc, s.take(land2), static_cast<float>(off2));
  return true;
}

// "%[A-Z0-9]%*[ ]%[+-]%f": a landmark and a sign apart from its number.
bool LandmarkWithSign(JString const &text, ReportEntry &e) {
  // Matches the beginning of the text without asking for its end, so it would also accept the
  // first half of a from-to text. The two from-to patterns must therefore be tried before it.
  TextScan s(text);
  TextSpan land, sign;
  double off;
  if (!s.set(IsUpperOrDigit, MAX_LANDMARK, land) || !s.skipRun(L' ') || !s.set(IsSign, MAX_FIRST_SIGN, sign) ||
      !s.real(off))
    return false;
  SetLoc(e.loc, s.take(land), Signed(s.first(sign), off));
  return true;
}

// "%[0-9]-%[0-9]": two digit groups joined by a hyphen stay whole as the landmark.
bool DigitRange(JString const &text, ReportEntry &e) {
  // Must be tried before LandmarkOffset, which would read "12-14" as landmark 12 with an offset of
  // -14.
  TextScan s(text);
  TextSpan first, second;
  if (!s.set(IsDigit, MAX_LANDMARK, first) || !s.literal(L'-') || !s.set(IsDigit, MAX_LANDMARK, second))
    return false;
  // The text goes in whole, so whatever follows the second digit group stays in the landmark too,
  // and the offset keeps its cleared value.
  e.loc.landmark = text;
  return true;
}

// "%[A-Z0-9] %f": a landmark and a signed number.
bool LandmarkOffset(JString const &text, ReportEntry &e) {
  // A landmark with no number after it, such as "01H", fails here, and parseLocation then stores
  // it as plain text.
  TextScan s(text);
  TextSpan land;
  double off;
  if (!s.set(IsUpperOrDigit, MAX_LANDMARK, land)) return false;
  s.skipSpaces();
  if (!s.real(off)) return false;
  SetLoc(e.loc, s.take(land), static_cast<float>(off));
  return true;
}

// The number of characters a header entry is sized to. It is taken from a freshly built standard
// schema, once by the constructor and again at the start of each conversion.
int StandardLineWidth() {
  ReportSchema schema;
  SetStandardSchema(schema);
  return schema.numCol;
}

// Ranges of a JString take a start and an end that is left out, so this keeps the first
// MAX_PATH_PART characters.
JString CutPart(JString const &text) { return text.length() > MAX_PATH_PART ? text(0, MAX_PATH_PART) : text; }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

} // namespace

// Splits a path into the parts that filename rules cut their columns from.
// "C:/data/cal12/00012_PRI.rep" gives directory "cal12", file name "00012_PRI" and extension
// ".rep". Both kinds of slash separate folders.
ReportPathParts SplitReportPath(JString const &path) {
  int start = path.length() >= 2 && path[1] == L':' ? 2 : 0; // the drive is no part
  int nameStart = start;
  for (int i = start; i < path.length(); ++i)
    if (IsSeparator(path[i])) nameStart = i + 1;
  JString folder = path(start, nameStart);
  JString name = path(nameStart, path.length());
  // The last dot divides the name: "a.b.rep" becomes "a.b" and ".rep". The extension keeps its
  // dot, so column 0 of an extension rule is the dot. A name without a dot has an empty extension.
  int dot = name.findLast(L'.');
  ReportPathParts parts;
  parts.fileName = CutPart(dot >= 0 ? name(0, dot) : name);
  parts.extension = CutPart(dot >= 0 ? name(dot, name.length()) : JString());
  // The cut comes before the search for the last folder name, so a longer folder path is judged by
  // its first MAX_PATH_PART characters.
  folder = CutPart(folder);
  // The last folder name: the folder loses its final separator and keeps what
  // follows the last remaining one; a folder of one character stays whole.
  if (folder.length() < 2) {
    parts.directory = folder;
    return parts;
  }
  // After a cut the folder may end in the middle of a name, so its last character is dropped just
  // when it is a separator.
  JString inner = IsSeparator(folder.lastChar()) ? folder(0, folder.length() - 1) : folder;
  int sep = -1;
  for (int i = 0; i < inner.length(); ++i)
    if (IsSeparator(inner[i])) sep = i;
  if (sep >= 0) parts.directory = inner(sep + 1, inner.length());
  return parts;
}

// Sets lineWidth here as well as in convertLines, so that parseLine has a width to work with when
// it is called on its own.
ReportConversion::ReportConversion(ReportConvSpec &convFormat, ReportConvOptions &options)
    : convFormat(convFormat), options(options), lineWidth(StandardLineWidth()) {}

void ReportConversion::parseLine(int lineNumber, JString const &line, ReportEntry &entry) {
  if (lineNumber > convFormat.headerLines) {
    int n = line.length();
    for (int i = 0; i < convFormat.reportFields.getCount(); ++i) {
      ConvField &field = convFormat.reportFields[i];
      // A rule the line does not reach takes nothing from it, nor from an earlier line.
      if (field.lastCol < n)
        SetConvFieldText(field.value, line, field.firstCol, field.lastCol);
      else
        field.value.clear();
    }
    // Gathered over all the rules of the line, since the volts rule may stand before or after the
    // rule that gives the code.
    JString checkCode;
    bool hasVolts = false;
    for (int i = 0; i < convFormat.reportFields.getCount(); ++i)
      applyReportField(convFormat.reportFields[i], entry, checkCode, hasVolts);
    // The unit is set when the format has a volts rule and the line's code calls for a
    // measurement. A numeric percent stands for the code "PCNT" in this test.
    if (hasVolts && DefLst.isRequiredField(checkCode, DEFECT_REQ_MEAS)) entry.meas.type_name = L"V";
    // A line whose row, column or section comes out negative names no tube, so its text is kept as
    // a header line instead.
    if (entry.row < 0 || entry.col < 0 || entry.sec < 0) makeHeaderLine(entry, line);
  } else {
    makeHeaderLine(entry, line);
  }
  // Asked after both branches, so that a line turned into a header by its tube numbers also
  // reaches the keyword rules.
  if (entry.isHeader()) applyKeywordFields(line);
}

// Moves one rule's text, already cut and trimmed by parseLine, into the entry. The rules run in
// the format's order, so where two of them fill the same member the later one wins.
void ReportConversion::applyReportField(ConvField const &field, ReportEntry &e, JString &checkCode,
                                        bool &hasVolts) const {
  JString const &text = field.value;
  switch (field.type) {
  case RF_CAL: e.calNum = static_cast<short>(LeadingInt(text)); break;
  case RF_SEC: e.sec = static_cast<short>(SG.stringToSec(text)); break;
  case RF_ROW: e.row = static_cast<short>(SG.stringToRow(text)); break;
  case RF_COL: e.col = static_cast<short>(SG.stringToCol(text)); break;
  case RF_VOLTS:
    e.meas.volts = LeadingReal(text);
    hasVolts = true;
    break;
  case RF_PHASE: e.meas.angle = LeadingReal(text); break;
  case RF_PERCENT:
    // The percent columns may hold a number or a code: "45" becomes pcnt 45, while a text with
    // letters goes to the defect and leaves checkCode as it was.
    if (AllDigits(text)) {
      e.pcnt = LeadingInt(text);
      checkCode = L"PCNT";
    } else {
      e.defect = text;
    }
    break;
  case RF_CODE:
    e.defect = text;
    checkCode = text;
    break;
  case RF_CHANNEL:
    e.chan = text;
    // The ends are trimmed already; this takes out blanks inside the text, so "C 1" becomes "C1".
    e.chan.removeChars(IsBlank);
    break;
  case RF_LOCATION: parseLocation(e, text); break;
  case RF_EXTENT: parseExtent(e, text); break;
  case RF_BEGIN_TEST:
    e.begTest.clear();
    e.begTest.landmark = text;
    break;
  case RF_END_TEST:
    e.endTest.clear();
    e.endTest.landmark = text;
    break;
  case RF_ANALYST: e.analyst.id = text; break;
  case RF_OPERATOR: e.oper.id = text; break;
  case RF_OPER_TYPE: e.operType = convFormat.mapOperType(text); break;
  case RF_FILENAME: e.fileName = text; break;
  case RF_FILE_INDEX: e.fileNum = LeadingInt(text); break;
  case RF_DATA_POINT: e.loc.point = LeadingInt(text); break;
  case RF_UTIL1: e.util1 = text; break;
  case RF_UTIL2: e.util2 = text; break;
  case RF_COMMENT: e.comment = text; break;
  default: break; // Skip, and codes of no type
  }
}

// Tries the patterns from the most demanding to the loosest, because a looser one would accept
// part of a longer text. The text comes by value since stripSpaces changes it.
void ReportConversion::parseLocation(ReportEntry &entry, JString text) const {
  // All three locations are cleared first, because a match fills either loc or the from-to pair
  // and the other must not keep old values.
  entry.loc.clear();
  entry.fromLoc.clear();
  entry.toLoc.clear();
  text.stripSpaces();
  // The first pattern that fills all its fields wins; a landmark or sign
  // longer than its field fails the pattern.
  if (FromToWithSigns(text, entry) || FromTo(text, entry) || LandmarkWithSign(text, entry) ||
      DigitRange(text, entry) || LandmarkOffset(text, entry))
    return;
  // No pattern matched: the stripped text is kept whole as the landmark, so nothing the report
  // said is lost.
  entry.loc.landmark = text;
}

// Takes the first two words as the begin and end of the test: "TEH TEC" gives TEH and TEC. A
// single word leaves the end cleared, and a blank text leaves both cleared.
void ReportConversion::parseExtent(ReportEntry &entry, JString const &text) const {
  entry.begTest.clear();
  entry.endTest.clear();
  TextScan s(text);
  JString first, second;
  if (!s.word(MAX_FIRST_WORD, first)) return;
  entry.begTest.landmark = first;
  if (s.word(MAX_SECOND_WORD, second)) entry.endTest.landmark = second;
}

void ReportConversion::makeHeaderLine(ReportEntry &entry, JString const &line) const {
  entry.setHeaderSize(lineWidth);
  // A longer line is cut at the schema's width; after a shorter one the remaining cells stay as
  // setHeaderSize made them.
  int n = line.length() < lineWidth ? line.length() : lineWidth;
  for (int i = 0; i < n; ++i) entry.header[i].ch = line[i];
}

// Works in two passes: the first cuts a text for each rule, the second carries the texts found
// into the options. Header lines are handled from the top down, so a later line's value replaces
// an earlier one's.
void ReportConversion::applyKeywordFields(JString const &line) {
  for (int i = 0; i < convFormat.keywordFields.getCount(); ++i) {
    ConvField &field = convFormat.keywordFields[i];
    field.value.clear();
    if (field.part == KP_KEYWORD) {
      int at = line.find(field.keyword);
      if (at < 0) continue;
      // Columns count from the character after the keyword. In "CAL: 00012" with keyword "CAL:"
      // and columns 1 to 5, p is 4 and the text is columns 5 to 9, "00012". Negative columns reach
      // back before the keyword. The sums are made in long long so that large column numbers
      // cannot overflow an int.
      long long p = static_cast<long long>(at) + field.keyword.length();
      long long first = field.firstCol + p, last = field.lastCol + p;
      if (first > line.length() || last < 0) continue;
      field.value = ConvFieldText(line, static_cast<int>(first), last >= line.length() ? line.length() - 1
                                                                                        : static_cast<int>(last));
    } else if (field.part == KP_FIXED_COLS) {
      field.value = ConvFieldText(line, field.firstCol, field.lastCol);
    }
  }
  for (int i = 0; i < convFormat.keywordFields.getCount(); ++i) {
    ConvField const &field = convFormat.keywordFields[i];
    // A rule that found nothing leaves its option alone, so a value from the file name or an
    // earlier header line stands.
    if (field.value.isNull()) continue;
    switch (field.type) {
    case KF_CAL:
      // The option is set before notify is called, so that whoever is told of the change finds the
      // new value.
      options.cal = LeadingInt(field.value);
      notify(CS_CAL);
      break;
    case KF_PROBE:
      options.probe = field.value;
      notify(CS_PROBE);
      break;
    case KF_ANALYST:
      options.analyst = field.value;
      notify(CS_ANALYST);
      break;
    // CompleteConvertedEntries later gives this date to entries that have no time of their own.
    case KF_DATE_TIME: options.convDate = StringToDateTime(field.value); break;
    default: break;
    }
  }
}

// Cuts each rule's columns from the directory, file name or extension. For the file name
// "00012_PRI", columns 0 to 4 give "00012" and columns 6 to 8 give "PRI". Unlike the keyword
// rules, a rule with an empty text still sets its option.
void ReportConversion::applyFilenameFields(JString const &path) {
  ReportPathParts parts = SplitReportPath(path);
  for (int i = 0; i < convFormat.filenameFields.getCount(); ++i) {
    ConvField &field = convFormat.filenameFields[i];
    JString const *part = field.part == FP_DIRECTORY ? &parts.directory
                          : field.part == FP_FILENAME ? &parts.fileName
                          : field.part == FP_EXTENSION ? &parts.extension
                                                       : nullptr;
    field.value = part ? ConvFieldText(*part, field.firstCol, field.lastCol) : JString();
  }
  for (int i = 0; i < convFormat.filenameFields.getCount(); ++i) {
    ConvField const &field = convFormat.filenameFields[i];
    switch (field.type) {
    case FF_CAL:
      options.cal = LeadingInt(field.value);
      notify(CS_CAL);
      break;
    case FF_ANALYST:
      options.analyst = field.value;
      notify(CS_ANALYST);
      break;
    case FF_OPER_TYPE:
      options.operType = convFormat.mapOperType(field.value);
      notify(CS_OPER_TYPE);
      break;
    default: break;
    }
  }
}

// Replaces the report's entries with those made from the lines; a null path leaves the report and
// options untouched. The filename rules run before any line is parsed, so keyword values found in
// header lines override them.
void ReportConversion::convertLines(JString const &path, JArray<JString> const &lines, Report &report) {
  if (path.isNull()) return;
  applyFilenameFields(path);
  report.clearEntries(false);
  lineWidth = StandardLineWidth();
  int numEntries = 0;
  // Counts with the same test that the parsing loop uses to skip lines. The two must agree, or
  // report[next++] would run past the entries made here.
  for (int i = 0; i < lines.getCount(); ++i)
    if (lines[i].notNull()) ++numEntries;
  // The entries are made where they stay and parsed in place: an entry is
  // costly to make and to copy, and a report may hold a hundred thousand.
  report.entries.resize(numEntries, true);
  int next = 0;
  for (int i = 0; i < lines.getCount(); ++i) {
    if (lines[i].isNull()) continue;
    ReportEntry &entry = report[next++];
    // A calNum of -1 and a null time mean that the line gave none; CompleteConvertedEntries fills
    // in those that are still so.
    entry.calNum = -1;
    entry.sec = -1;
    entry.entryTime.makeNull();
    // Empty lines make no entry but still count, so headerLines refers to lines of the text and
    // not to entries.
    parseLine(i + 1, lines[i], entry);
  }
}

// Builds the relative path for a converted report: cal 12 with oper type "PRI" gives
// "00012_PRI.rep" under the reports folder. The cal is padded with zeros to five digits.
JString ConvertedReportPath(int cal, JString const &operType) {
  // Brackets would name an environment macro in the path: they go too.
  JString name = MakeValidFileName(operType);
  name.removeChar(L'[');
  name.removeChar(L']');
  JString path;
  path.set("reports\\%05d_%S.rep", cal, &name);
  return path;
}

// Both ends are included: 1 and 999 pass, 0 and 1000 do not.
bool IsStorableCal(int cal) { return cal >= 1 && cal <= 999; }

// Fills the gaps that the lines left, from the options, site, outage and time. A value the entry
// already has is kept, and header entries are passed over.
void CompleteConvertedEntries(Report &report, ReportConvOptions const &options, SiteInfo const &site,
                              JString const &outage, JDateTime const &storeTime) {
  // One time serves the whole report: the date found in its header, or else the time of storing.
  JDateTime time = options.convDate.isNull() ? storeTime : options.convDate;
  for (int i = 0; i < report.numEntry(); ++i) {
    ReportEntry &e = report[i];
    if (e.isHeader()) continue;
    if (e.calNum < 0) e.calNum = static_cast<short>(options.cal);
    if (e.sec < 0) e.sec = static_cast<short>(options.sec);
    if (e.leg == -1) e.leg = static_cast<short>(options.leg);
    if (!e.site.isValid()) e.site = site;
    if (e.outage.isNull()) e.outage = outage;
    // Type and serial are filled together, so the serial from the options is never joined to a
    // probe that the entry names itself.
    if (!e.probe.isValid()) {
      e.probe.type = options.probe;
      e.probe.serial = options.probeSerial;
    }
    if (!e.analyst.isValid()) e.analyst.id = options.analyst;
    if (!e.oper.isValid()) e.oper.id = options.oper;
    if (e.operType.isNull()) e.operType = options.operType;
    if (e.entryTime.isNull()) e.entryTime = time;
  }
}
