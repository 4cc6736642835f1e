// Layout types made inside the test programs, so that the framework's registry
// and screen file are checked without a plug-in: each layout carries one value
// in a record of its own (int32 version 1, int32 value).
#pragma once
#include <basislib/layout.h>
#include <tavik/jfile.h>
#include <vector>

class ValueLayout : public Layout {
public:
  int value;
  std::vector<bool> shows; // what showHandler was told, in order
  ValueLayout(LayoutType *type, int v) : Layout(type), value(v) {}
  void showHandler(bool shown) override { shows.push_back(shown); }
  void IO(JFile &f) override {
    int version = 1;
    f.IO(&version);
    f.IO(&value);
  }
  int numLiss() const override { return value; }
};

class ValueType final : public LayoutType {
public:
  ValueType(char const *typeName, int defaultValue) : typeName(typeName), defaultValue(defaultValue) {}
  JString name() override { return typeName; }
  LayoutMenu *makeMenu(JWindow *) override { return nullptr; }
  Layout *makeLayout() override { return new ValueLayout(this, defaultValue); }

private:
  JString typeName;
  int defaultValue;
};

inline ValueLayout *Make(ValueType &type, char const *name, int value) {
  auto *l = static_cast<ValueLayout *>(type.makeLayout());
  l->name = name;
  l->value = value;
  return l;
}
