// JFileTable<T>: an ordered list of lookup-table records kept in a table file:
// sorted by a key, grouped by equal keys, looked up, loaded and stored.
//
// Table file: the toolkit file header (typeName, version 1, sub-version 0),
// an int32 row count, then the rows, each with its record's own version.
//
// T needs a default constructor giving its reset values, a free function
// IO(JFile &, T *), and T::minFileBytes, the smallest form of a row on file.
#pragma once
#include <sampleio/sampleio.h>
#include <tavik/jarray.h>
#include <tavik/jcombobox.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jfiletablebase.h>
#include <tavik/jsafestore.h>
#include <tavik/jtablewin.h>
#include <cstring>

template <class T> class JFileTable : public JFileTableBase {
public:
  JArray<T> records;

  // Sorts, then lets every group of rows with equal keys share what it must.
  void updateSecondaryFields() override;
  // Gives every row its group (setGroupsOfRows), then shows numEntry() rows in
  // the editor's table window (none given: the groups only).
  void update(JTableWin *win) override;
  // Loads fileName when it exists, else empties the table.
  void load() override;
  // A failed load shows its error and leaves the table as it was.
  void load(JString const &path, bool setName) override;
  void store() override { store(fileName, true); }
  // Writes beside the file and replaces it only when all of it is written.
  void store(JString const &path, bool setName) override;
  void sort() override {
    if (numEntry() >= 2) sort(0, numEntry() - 1);
  }

  virtual void updateSecondaryFields(int first, int last) {}
  // The table's sort order: negative, 0 or positive.
  virtual int cmp_func(T const &a, T const &b) = 0;
  virtual JString _getKeyString(int row) { return JString(); }
  virtual JString _getSecString(int row) { return JString(); }

  int numEntry() const { return records.count; }
  T &operator[](int row) { return records[row]; }
  void clear() { records.clear(); }

  JString getKeyString(int row) { return isRow(row) ? _getKeyString(row) : JString(); }
  JString getSecString(int row) { return isRow(row) ? _getSecString(row) : JString(); }
  bool cmpKey(int a, int b) { return getKeyString(a) == getKeyString(b); }
  // The first row equal to rec by the sort order's fields, or -1.
  int lookupValue(T const &rec);
  void sort(int first, int last);
  // Group numbers start at 0 and grow at every row whose key differs from the row before.
  void setGroupsOfRows();

  // The first level of a pair of combo boxes: the table is loaded again from its
  // file (unstored changes are not offered), then one item per key, its data the
  // key's first row, and last an empty item with data -1.
  void setPrimaryList(JComboBox *box);
  // The second level: the secondary texts of every row sharing the key of `row`
  // (data: the row), in table order, with `row` chosen; empty for any other row.
  void setSecondaryList(JComboBox *box, int row);
  void setSecondaryList(JComboBox *box, T const &rec) { setSecondaryList(box, lookupValue(rec)); }

private:
  bool isRow(int row) const { return row >= 0 && row < numEntry(); }
  // Calls `each(first, last)` for every run of rows with equal keys.
  template <class F> void forEachGroup(F each);
  void partition(int first, int last, int &i, int &j);
  void swapRows(int a, int b);
};

template <class T> void JFileTable<T>::updateSecondaryFields() {
  sort();
  forEachGroup([this](int first, int last) { updateSecondaryFields(first, last); });
}

template <class T> void JFileTable<T>::update(JTableWin *win) {
  setGroupsOfRows();
  if (win) win->update(numEntry());
}

template <class T> void JFileTable<T>::setGroupsOfRows() {
  int group = 0;
  for (int row = 0; row < numEntry(); ++row) {
    if (row > 0 && !cmpKey(row, row - 1)) ++group;
    setGroup(row, group);
  }
}

template <class T> void JFileTable<T>::setPrimaryList(JComboBox *box) {
  if (!box) return;
  box->clear();
  load();
  for (int row = 0; row < numEntry(); ++row)
    if (row == 0 || !cmpKey(row, row - 1)) box->addString(row, getKeyString(row));
  box->addString(-1, L"");
}

template <class T> void JFileTable<T>::setSecondaryList(JComboBox *box, int row) {
  if (!box) return;
  box->clear();
  if (!isRow(row)) return;
  JString key = getKeyString(row);
  for (int other = 0; other < numEntry(); ++other)
    if (getKeyString(other) == key) box->addString(other, getSecString(other));
  box->setCurItem(row, false);
}

template <class T> template <class F> void JFileTable<T>::forEachGroup(F each) {
  int first = 0;
  for (int row = 1; row <= numEntry(); ++row) {
    if (row < numEntry() && cmpKey(row, first)) continue;
    each(first, row - 1);
    first = row;
  }
}

template <class T> void JFileTable<T>::load() {
  if (!FileExists(fileName)) {
    clear();
    return;
  }
  load(fileName, true);
}

template <class T> void JFileTable<T>::load(JString const &path, bool setName) {
  try {
    JFile f(path);
    JFileHeader header;
    ReadHeader(f, header, typeName);
    int count = 0;
    f.IO(&count);
    checkRowCount(f, count, T::minFileBytes);
    JArray<T> rows(count);
    for (int i = 0; i < count; ++i) IO(f, &rows[i]);
    records = rows;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1026), "Could not read file table.");
    return;
  }
  if (setName) fileName = path;
  loadHandler();
}

template <class T> void JFileTable<T>::store(JString const &path, bool setName) {
  updateSecondaryFields();
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), typeName, 1, 0);
    int count = numEntry();
    out.file().IO(&count);
    for (int i = 0; i < count; ++i) IO(out.file(), &records[i]);
    out.commit();
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1025), "Cannot write file table.");
    return;
  }
  if (setName) fileName = path;
}

template <class T> int JFileTable<T>::lookupValue(T const &rec) {
  for (int row = 0; row < numEntry(); ++row)
    if (cmp_func(records[row], rec) == 0) return row;
  return -1;
}

// The two parts of a partition are sorted apart, so their order does not
// matter: the smaller is sorted by a call and the larger by the loop, which
// keeps the depth below log2 of the row count whatever order the rows are in.
template <class T> void JFileTable<T>::sort(int first, int last) {
  while (first < last) {
    int i, j;
    partition(first, last, i, j);
    if (j - first < last - i) {
      if (first < j) sort(first, j);
      first = i;
    } else {
      if (i < last) sort(i, last);
      last = j;
    }
  }
}

// One exchange pass around a copy of the middle row: afterwards rows first..j
// and i..last (j < i) are left to sort.
template <class T> void JFileTable<T>::partition(int first, int last, int &i, int &j) {
  T pivot(records[(first + last) / 2]);
  i = first;
  j = last;
  do {
    while (cmp_func(records[i], pivot) < 0 && i < last) ++i;
    while (cmp_func(pivot, records[j]) < 0 && j > first) --j;
    if (i <= j) {
      swapRows(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
}

// Rows move by their bytes, every field (the row colour too) with them.
template <class T> void JFileTable<T>::swapRows(int a, int b) {
  if (a == b) return;
  alignas(T) unsigned char spare[sizeof(T)];
  std::memcpy(spare, static_cast<void *>(&records[a]), sizeof(T));
  std::memcpy(static_cast<void *>(&records[a]), static_cast<void *>(&records[b]), sizeof(T));
  std::memcpy(static_cast<void *>(&records[b]), spare, sizeof(T));
}
