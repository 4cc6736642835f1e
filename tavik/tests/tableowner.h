// The owner side of a table window for window tests: rows of texts answered
// through the cell events, and a log of every table event that reached it.
#pragma once
#include <tavik/jtablewin.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Keeps the table's contents as plain texts and plays the data source behind a JTableWin. After
// attach, the table's cell events read and change rows, while edits, insertions, deletions, mouse,
// title and key-down events each leave one line in log. Requests for a cell's text are only
// counted, in asked. The handlers are given this object's address, so it must stay in place while
// the table can send events.
struct TableOwner {
  std::vector<std::vector<std::wstring>> rows;
  std::map<std::pair<int, int>, COLORREF> backgrounds;
  std::map<std::pair<int, int>, int> asked; // kind-1 events per cell
  std::vector<std::string> log;             // "ins 3", "del 2", "set 1,0=abc", "mouse 65 2,1", ...
  int numCols = 0;

  TableOwner(int r, int c) : numCols(c) {
    for (int i = 0; i < r; ++i) rows.push_back(rowOf(i));
  }
  // The texts carry the index at creation, so they show where a row came from after others are
  // inserted or deleted: row 1 of two columns gives "r1c0" and "r1c1".
  std::vector<std::wstring> rowOf(int i) const {
    std::vector<std::wstring> row;
    for (int c = 0; c < numCols; ++c) row.push_back(L"r" + std::to_wstring(i) + L"c" + std::to_wstring(c));
    return row;
  }
  static std::string narrow(std::wstring const &w) { return std::string(w.begin(), w.end()); }
  static std::string narrow(JString const &s) {
    return narrow(std::wstring(static_cast<wchar_t *>(s), s.length()));
  }

  void attach(JTableWin *t) {
    t->addEventHandler(new TableWinCellEventHandler<TableOwner>(this, &TableOwner::onCell));
    t->addEventHandler(new TableWinMouseEventHandler<TableOwner>(this, &TableOwner::onMouse));
    t->addEventHandler(new TableWinTitleEventHandler<TableOwner>(this, &TableOwner::onTitle));
    t->addEventHandler(new TableWinKeyEventHandler<TableOwner>(this, &TableOwner::onKey));
  }

  void onCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
    switch (e->kind) {
    case 1: {
      ++asked[{row, col}];
      if (row >= 0 && row < static_cast<int>(rows.size()) && col >= 0 && col < numCols)
        e->text = rows[row][col].c_str();
      // Looked up apart from the range check above; a cell without an entry keeps the background
      // the event came with.
      auto b = backgrounds.find({row, col});
      if (b != backgrounds.end()) e->background = b->second;
      break;
    }
    case 2:
      // Logged before the range check, so an edit outside the rows still shows up although it
      // changes nothing.
      log.push_back("set " + std::to_string(row) + "," + std::to_string(col) + "=" + narrow(e->text));
      if (row >= 0 && row < static_cast<int>(rows.size()) && col >= 0 && col < numCols)
        rows[row][col] = std::wstring(static_cast<wchar_t *>(e->text), e->text.length());
      break;
    case 3:
      log.push_back("ins " + std::to_string(row));
      // A row equal to the size is allowed and appends: with 3 rows, 3 is valid here but not for
      // deletion.
      if (row >= 0 && row <= static_cast<int>(rows.size()))
        rows.insert(rows.begin() + row, std::vector<std::wstring>(numCols));
      break;
    case 4:
      log.push_back("del " + std::to_string(row));
      if (row >= 0 && row < static_cast<int>(rows.size())) rows.erase(rows.begin() + row);
      break;
    }
  }
  void onMouse(JTableWin *, MouseEvent *e, int row, int col) {
    log.push_back("mouse " + std::to_string(e->kind) + " " + std::to_string(row) + "," + std::to_string(col));
  }
  void onTitle(JTableWin *, MouseEvent *e, int col) {
    log.push_back("title " + std::to_string(e->kind) + " " + std::to_string(col));
  }
  void onKey(JTableWin *, KeyboardEvent *e, int row, int col) {
    if (e->kind == Event::KIND_KEY_DOWN)
      log.push_back("key " + std::to_string(e->key) + " " + std::to_string(row) + "," + std::to_string(col));
  }

  // Matches by prefix, so "ins 1" also counts "ins 12".
  int count(std::string const &prefix) const {
    int n = 0;
    for (auto const &l : log)
      if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
  }
  std::vector<std::string> only(std::string const &prefix) const {
    std::vector<std::string> out;
    for (auto const &l : log)
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }
  int totalAsked() const {
    int n = 0;
    for (auto const &a : asked) n += a.second;
    return n;
  }
};
