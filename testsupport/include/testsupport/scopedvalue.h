// A setting (an option, a field of the project, a static of a view) given a
// value for the life of the object and put back after it.
#pragma once

template <class T> class ScopedValue {
public:
  ScopedValue(T &where, T const &value) : where(where), saved(where) { where = value; }
  ~ScopedValue() { where = saved; }
  ScopedValue(ScopedValue const &) = delete;
  ScopedValue &operator=(ScopedValue const &) = delete;

private:
  T &where;
  T saved;
};
