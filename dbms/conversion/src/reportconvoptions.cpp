/*
 * Holds the settings of report conversion, with their defaults and their file record. One list of
 * fields serves both reading and writing, so its order is the file layout. Reading fills a copy
 * first, so an exception midway leaves the settings in use unchanged.
 */
#include <dbms/reportconvoptions.h>

ReportConvOptions::ReportConvOptions()
    : formatFile(L"report_formats\\default.fmt"), reportDir(L".\\reports"), sourceCols(80), reportLines(12),
      extraFields(0), fontSize(9), highlightFields(true), cal(1), leg(1), sec(0), operType(L"PRI"), filterIndex(0) {
  typeName = L"ConvertReport Options";
  version = FILE_VERSION;
  fileName = L"config\\dbms\\report_conv.opt";
  printLayout.section(RS_REPORT_HEADER).text = L"[DATE]";
  printLayout.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  printLayout.section(RS_REPORT_FOOTER).text = JString(L"Analyst ") + JString(52, L'_');
  convDate.makeNull();
}

void ReportConvOptions::ioFields(JFile &f) {
  f.IO(&formatFile);
  f.IO(&reportDir);
  printLayout.IO(f);
  f.IO(&sourceCols);
  f.IO(&reportLines);
  f.IO(&extraFields);
  f.IO(&fontSize);
  f.IO(&highlightFields);
  f.IO(&cal);
  f.IO(&leg);
  f.IO(&sec);
  f.IO(&analyst);
  f.IO(&oper);
  f.IO(&probe);
  f.IO(&probeSerial);
  f.IO(&operType);
  f.IO(&filterIndex);
}

void ReportConvOptions::IO(JFile &f, int) {
  if (f.IOMode() != 1) {
    ioFields(f);
    return;
  }
  ReportConvOptions read(*this);
  read.ioFields(f);
  // The date belongs to the report being converted and is not in the file record, so it is carried
  // across the read.
  JDateTime keep = convDate;
  *this = read;
  convDate = keep;
}
