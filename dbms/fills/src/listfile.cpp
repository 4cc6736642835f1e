// Tube list files: 8-bit text, one line per tube after "#" comment lines and
// "!" note lines; written with CRLF line ends.
#include <dbms/listfill.h>
#include <dbms/daoaccess.h>
#include <tavik/jdatetime.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

ERRCODE const COULD_NOT_READ(DBMS_MODULE, 1088);
int const LINE_BUFFER = 1000;

// The extension exactly as written: the text from the last '.' of the last path part.
bool HasLowerLstExtension(JString const &path) {
  // A null path is taken as an empty one, since a wstring cannot be built from a null pointer.
  std::wstring p(static_cast<wchar_t const *>(path) ? static_cast<wchar_t const *>(path) : L"");
  size_t slash = p.find_last_of(L"\\/");
  size_t dot = p.find_last_of(L'.');
  // A dot before the last separator belongs to a folder: "a.lst\tubes" has no extension here. The
  // comparison is case-sensitive, so ".LST" does not match.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return false;
  return p.compare(dot, std::wstring::npos, L".lst") == 0;
}

// At most four fields separated by white space, as sscanf's "%s %s %s %s".
std::vector<std::string> Fields(char const *line) {
  std::vector<std::string> fields;
  char const *p = line;
  while (*p && fields.size() < 4) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!*p) break;
    char const *start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    fields.emplace_back(start, p);
  }
  // Padding to four lets ParseLine index its fields without checks: "3 12" gives "3", "12" and two
  // empty strings.
  fields.resize(4);
  return fields;
}

// A number of the model beyond a 16-bit tube number names no tube.
short TubeNumber(int value) { return value < SHRT_MIN || value > SHRT_MAX ? -1 : static_cast<short>(value); }

// The fields are entry number (entry mode only), section (only if the component has sections), row
// and column. Without sections, "7 12 30" in entry mode is entry 7, row 12, column 30; otherwise
// row and column come from "7" and "12", and index becomes the entry number.
void ParseLine(ListFillLine &line, char const *text, bool entryMode, int index) {
  std::vector<std::string> fields = Fields(text);
  size_t next = 0;
  line.entryNum = entryMode ? std::atoi(fields[next++].c_str()) : index;
  int sec = 0;
  if (SG.hasSecs()) sec = SG.stringToSec(JString(fields[next++].c_str()));
  int row = SG.stringToRow(JString(fields[next++].c_str()));
  int col = SG.stringToCol(JString(fields[next].c_str()));
  line.row = TubeNumber(row);
  line.col = TubeNumber(col);
  line.sec = TubeNumber(sec);
  // A negative part skips the lookup and gives -1, which the dialog counts as a line it could not
  // parse.
  line.tubeIndex = line.row < 0 || line.col < 0 || line.sec < 0 ? -1 : SG.findTube(line.row, line.col, line.sec);
}

} // namespace

void ListFillFile::read(JString const &path) {
  notes.clear();
  lines.clear();
  bool entryMode = HasLowerLstExtension(path) || ListFillOpt.hasEntryNumbers;
  try {
    JFile f(path);
    f.open(L"rb");
    char buffer[LINE_BUFFER];
    int count = 0;
    while (f.getLine(buffer, LINE_BUFFER)) {
      for (char *c = buffer; *c; ++c)
        if (!std::isprint(static_cast<unsigned char>(*c))) *c = ' ';
      ListFillLine line;
      line.lineNum = ++count;
      line.text = JString(buffer);
      if (buffer[0] == '#') {
        line.isComment = true;
      } else if (buffer[0] == '!') {
        line.isComment = true;
        // Skips the mark and the space the writer puts after it. A lone "!" has no text at buffer
        // + 2, so it adds an empty note line.
        notes.append("%s\n", buffer[1] ? buffer + 2 : "");
      }
      // The index counts comment lines too: after three of them, the first tube of a file without
      // entry numbers gets entry number 3.
      ParseLine(line, buffer, entryMode, count - 1);
      lines.add(line);
    }
    f.close();
  } catch (TavikException &e) {
    e.popupMessage(COULD_NOT_READ, "Could not read list file.");
  }
}

void WriteTubeListFile(JString const &path, ListFill const &list) {
  JSafeStore out(path);
  out.open(L"wb");
  JFile &f = out.file();
  JDateTime now;
  f.print("# File %S\r\n", &path);
  f.print("# Date %t\r\n", &now);
  // Each note line gets its own "! " so that read() can tell it from a tube.
  JArray<JString> notes = list.notes.split(L'\n', false);
  for (int i = 0; i < notes.getCount(); ++i) f.print("! %S\r\n", &notes[i]);
  bool sections = SG.hasSecs();
  f.print("# %5s ", "ENTRY");
  if (sections) f.print("%4S ", &SG.sec_name);
  f.print("%4S ", &SG.row_name);
  f.print("%4S\r\n", &SG.col_name);
  // The columns stand in the order ParseLine expects in entry mode, with the section left out
  // under the same condition as there.
  for (int i = 0; i < list.tubeList.getCount(); ++i) {
    ListFillTube const &t = list.tubeList[i];
    f.print("  %5d ", t.entryNum);
    if (sections) {
      JString sec = SG.tubeLabel(2, t.sec);
      f.print("%4S ", &sec);
    }
    JString row = SG.tubeLabel(0, t.row), col = SG.tubeLabel(1, t.col);
    f.print("%4S ", &row);
    f.print("%4S\r\n", &col);
  }
  // Reached only when every print has succeeded; an exception leaves the function before the
  // commit.
  out.commit();
}
