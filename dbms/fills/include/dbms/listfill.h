// The list fill ("LIST FILL", button LIST): a legend entry whose tubes come
// from an explicit list of tube identities (section, row, column), each with
// an entry number and optionally its own symbol and colour. The list lives
// inside the entry (so a map file carries it whole) and is exchanged with
// tube list files ("*.lst" written and read, "*.txt" read) and with the
// database's tube sets. The list fill dialog, the plan editor and the
// repairs' Show In Map make such entries: a ListFill with its listName and
// tubeList filled, applied, then handed to DBase::addLegendEntry.
#pragma once
#include <dbms/mapfill.h>
#include <tavik/optionfile.h>

// One tube of a list.
class ListFillTube {
public:
  int entryNum;         // the tube's key within the list
  short row, col, sec;  // the model's numbers (-1 row or column: unknown)
  wchar_t symbol;       // the tube's own symbol, 0 none
  unsigned long colour; // COLORREF of that symbol

  ListFillTube(short row = -1, short col = -1, short sec = 0)
      : entryNum(0), row(row), col(col), sec(sec), symbol(0), colour(0) {}
  virtual ~ListFillTube() {}
  ListFillTube(ListFillTube const &) = default;
  ListFillTube &operator=(ListFillTube const &) = default;
};

// The tube record of the map file (version 2 written; 1 and 2 read) and the
// counted array of them (the count checked against the bytes left first).
void IO(JFile &f, ListFillTube *tube);
void IO(JFile &f, JArray<ListFillTube> *tubes);

// One line of a tube list file as read.
class ListFillLine : public ListFillTube {
public:
  int lineNum;     // from 1
  JString text;    // the line, non-printable characters blanked
  bool isComment;  // begins with "#" or "!"
  int tubeIndex;   // the named tube in the model, -1 none

  ListFillLine() : lineNum(0), isComment(false), tubeIndex(-1) {}
};

// A tube list file parsed line by line: comments, tube lines (tubeIndex 0 or
// more) and lines that name no tube of the model.
class ListFillFile {
public:
  JString fileName; // the caller's; read leaves it
  JString notes;    // the "!" lines, each followed by a line feed
  JArray<ListFillLine> lines;

  // Replaces notes and lines. Entry numbers are read first on each line when
  // the extension is ".lst" (lower case), else when ListFillOpt says so. A
  // failure shows (3, 1088) and keeps what was read.
  void read(JString const &path);
};

class ListFill : public MapFill {
public:
  JString listName;  // a list file relative to the project, or a tube set's name
  JString notes;
  JArray<ListFillTube> tubeList;

  explicit ListFill(JString const &listName = JString());
  void IO(JFile &f, int entryVersion) override;
  MapFill *clone() const override { return new ListFill(*this); }
  // The old form: the list's name alone.
  void readOldFormat(JFile &f) override;
  bool edit(DBase *db) override;
  // tubes: the distinct tubes of the list the model has, in list order;
  // hits: the list's length. Tubes the model lacks show (3, 1079) once.
  bool apply(DBase *db) override;
};

class ListFillType : public MapFillType {
public:
  ListFillType() : MapFillType(L"LIST FILL", L"LIST") {}
  MapFill *create() override { return new ListFill; }
  bool createWithDialog(DBase *db, JToggleButton *toggle) override;
};

extern ListFillType ListFillTypeObject;

// "config\dbms\list_fill.opt".
class ListFillOptions : public OptionFile {
public:
  ListFillOptions();
  void IO(JFile &f, int version) override;
  int filterIndex;       // the file chooser's filter last used
  bool hasEntryNumbers;  // a list file not named ".lst" begins its lines with entry numbers
};

extern ListFillOptions ListFillOpt;

// The tube list file of a list: the "#" heading lines, the notes as "!"
// lines, one line per tube (entry number and labels), CRLF line ends. The
// file written stands in the path's place only when complete; a failure
// throws TavikException and leaves the old file.
void WriteTubeListFile(JString const &path, ListFill const &list);

// The list fill dialog on a new entry (entry null, shown on the toggle) or on
// an entry; true when accepted.
bool ShowListFillDlg(DBase *db, ListFill *entry, JToggleButton *toggle);
