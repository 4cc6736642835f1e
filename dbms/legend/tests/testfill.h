// A legend entry type of the tests ("TEST FILL", button "TEST"): its own part
// in map files is an int32 version (1) and an int32 value; its old form (map
// versions 1 and 2) is the value alone. apply counts its calls and gives the
// tubes the test set in `next`; edit only counts. And a small model with
// sections for the tests that need one, put into SG for the life of a scope.
#pragma once
#include <dbms/mapfill.h>
#include <testsupport/bytes.h>
#include <functional>
#include <vector>

class TestFill : public MapFill {
public:
  int value = 0;
  std::vector<int> next;          // what apply selects
  static int applied;             // calls of apply, all entries
  static int edited;
  static std::vector<JString> applyOrder; // descriptions in the order applied
  static int symbolChanges;

  TestFill() : MapFill(JString(L"TEST FILL")) {}
  void IO(JFile &f, int entryVersion) override {
    MapFill::IO(f, entryVersion);
    int own = 1;
    f.IO(&own);
    f.IO(&value);
  }
  MapFill *clone() const override { return new TestFill(*this); }
  void readOldFormat(JFile &f) override { f.IO(&value); }
  void symbolChanged() override { ++symbolChanges; }
  bool edit(DBase *) override {
    ++edited;
    return true;
  }
  bool apply(DBase *) override {
    ++applied;
    applyOrder.push_back(description);
    tubes.clear();
    for (int t : next) tubes.add(t);
    hits = static_cast<int>(next.size());
    return true;
  }
};

inline int TestFill::applied = 0;
inline int TestFill::edited = 0;
inline std::vector<JString> TestFill::applyOrder;
inline int TestFill::symbolChanges = 0;

class TestFillType : public MapFillType {
public:
  TestFillType() : MapFillType(L"TEST FILL", L"TEST") {}
  MapFill *create() override { return new TestFill; }
  bool createWithDialog(DBase *, JToggleButton *) override { return false; }
};

// The test type in the registry for the life of the object.
class RegisteredTestFill {
public:
  RegisteredTestFill() { MapFillType::add(&type); }
  ~RegisteredTestFill() { MapFillType::remove(&type); }
  TestFillType type;
};

inline TestFill *MakeTestFill(std::vector<int> const &tubes, wchar_t symbol = L'A', wchar_t const *desc = L"") {
  TestFill *f = new TestFill;
  for (int t : tubes) f->tubes.add(t);
  f->symbol = symbol;
  f->description = desc;
  return f;
}

// The type's own part of a map file entry.
inline std::function<void(ByteWriter &)> TestFillPart(int value) {
  return [value](ByteWriter &w) { w.i32(1).i32(value); };
}

// SG replaced by a model of the given sections, each of rows x cols tubes
// (rows and columns from 1), in section, row, column order; put back after.
class ScopedModel {
public:
  ScopedModel(int sections, int rows, int cols, wchar_t const *name = L"TEST MODEL") : saved(SG) {
    SG.tubes.clear();
    SG.model_name = name;
    SG.sec_name = sections > 1 ? L"SEC" : L"";
    for (int s = 0; s < sections; ++s)
      for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) SG.tubes.add(Tube(static_cast<short>(r), static_cast<short>(c), static_cast<short>(s)));
  }
  ~ScopedModel() { SG = saved; }
  ScopedModel(ScopedModel const &) = delete;
  ScopedModel &operator=(ScopedModel const &) = delete;

private:
  SteamGen saved;
};
