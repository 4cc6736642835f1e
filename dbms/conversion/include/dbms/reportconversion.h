// ReportConversion: the rules by which the lines of another system's text
// report become report entries through a conversion format: entry lines by
// their columns, header lines by their keywords, the report file's own path by
// its parts. It works on the conversion dialog's format and settings and needs
// no window; the dialog shows each setting that a rule finds.
#pragma once
#include <basislib/report.h>
#include <dbms/reportconvoptions.h>
#include <dbms/reportconvspec.h>
#include <functional>

// The settings that keyword and filename rules set.
enum ConvSetting { CS_CAL, CS_OPER_TYPE, CS_PROBE, CS_ANALYST };

// The parts of a report file's path, each at most 255 characters (longer
// parts are cut): the last folder name, the file name without its extension,
// and the extension with its dot.
struct ReportPathParts {
  JString directory;
  JString fileName;
  JString extension;
};
ReportPathParts SplitReportPath(JString const &path);

// The longest path part, landmark or sign, and extent word taken from outside text.
int const MAX_PATH_PART = 255;
int const MAX_LANDMARK = 99;
int const MAX_FIRST_SIGN = 99;
int const MAX_SECOND_SIGN = 83;
int const MAX_FIRST_WORD = 99;
int const MAX_SECOND_WORD = 91;

class ReportConversion {
public:
  ReportConversion(ReportConvSpec &convFormat, ReportConvOptions &options);

  // Told of every setting a keyword or filename rule sets, after it was set.
  std::function<void(ConvSetting)> settingChanged;

  // Fills a new entry (cal and section -1, null time) from line lineNumber
  // (counted from 1) of the report: an indication, or a header line whose
  // keywords are then read. Report rules that the line does not reach give
  // an empty text; each rule keeps the text it took as its value.
  void parseLine(int lineNumber, JString const &line, ReportEntry &entry);
  // Location: a landmark and offset, or from and to locations.
  void parseLocation(ReportEntry &entry, JString text) const;
  // Extent: begin test and end test, two words.
  void parseExtent(ReportEntry &entry, JString const &text) const;
  // The entry becomes a header entry holding the line, cut or padded to the
  // width of the standard report line.
  void makeHeaderLine(ReportEntry &entry, JString const &line) const;
  void applyKeywordFields(JString const &line);
  void applyFilenameFields(JString const &path);

  // The filename rules on the path, then every non-empty line, numbered from 1,
  // as one entry of the report (emptied first). Nothing for an empty path.
  void convertLines(JString const &path, JArray<JString> const &lines, Report &report);

  // The width of the standard report line of the model in force; header lines
  // are cut or padded to it.
  int headerWidth() const { return lineWidth; }
  void setHeaderWidth(int width) { lineWidth = width; }

private:
  void notify(ConvSetting setting) {
    if (settingChanged) settingChanged(setting);
  }
  void applyReportField(ConvField const &field, ReportEntry &entry, JString &checkCode, bool &hasVolts) const;

  ReportConvSpec &convFormat;
  ReportConvOptions &options;
  int lineWidth;
};

// "reports\%05d_%S.rep": the cal number and the oper type, made a valid file
// name without brackets (which would name a macro of the path).
JString ConvertedReportPath(int cal, JString const &operType);
// Whether STORE may write a report of this cal number (1 to 999).
bool IsStorableCal(int cal);
// What STORE gives the indications that lack it: cal, section, leg, site and
// outage (the project's), probe, analyst, operator, oper type and time (the
// date read from a header line, else the time of STORE). Header entries stay.
void CompleteConvertedEntries(Report &report, ReportConvOptions const &options, SiteInfo const &site,
                              JString const &outage, JDateTime const &storeTime);
