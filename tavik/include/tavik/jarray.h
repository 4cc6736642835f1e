// JArray: the container of the whole system. Storage comes from the shared heap
// and elements are moved by their bytes, never copied and destroyed.
#pragma once
#include <tavik/jmemory.h>
#include <cstring>
#include <new>

TAVIK_API void Fatal(char const *source, int line, char const *fmt, ...);

template <class T> class JArray {
public:
  int capacity;
  int count;
  T *items;

  explicit JArray(int n = 0) : capacity(n), count(n), items(static_cast<T *>(Calloc(n, sizeof(T)))) {
    constructDefault(0, n);
  }
  JArray(JArray const &src) : capacity(0), count(0), items(nullptr) { copyFrom(src); }
  ~JArray() {
    destroyAll();
    Free(items);
    items = nullptr;
    count = -1;
  }
  JArray &operator=(JArray const &src) {
    if (this == &src) return *this;
    destroyAll();
    Free(items);
    items = nullptr;
    capacity = count = 0;
    copyFrom(src);
    return *this;
  }

  T &operator[](int i) { return items[i]; }
  T const &operator[](int i) const { return items[i]; }
  int getCount() const { return count; }

  T &add(T const &item) { return insert(item, count); }

  T &insert(T const &item, int index) {
    // The new element may be one of ours: copy it aside before the storage moves.
    alignas(T) unsigned char spare[sizeof(T)];
    T *copy = construct(reinterpret_cast<T *>(spare), item);
    grow(count + 1);
    std::memmove(static_cast<void *>(items + index + 1), static_cast<void *>(items + index),
                 (count - index) * sizeof(T));
    std::memcpy(static_cast<void *>(items + index), static_cast<void *>(copy), sizeof(T));
    ++count;
    return items[index];
  }

  void remove(int index) {
    items[index].~T();
    std::memmove(static_cast<void *>(items + index), static_cast<void *>(items + index + 1),
                 (count - index - 1) * sizeof(T));
    --count;
  }

  int removeItem(T const &item) {
    for (int i = 0; i < count; ++i)
      if (items[i] == item) {
        remove(i);
        return i;
      }
    return -1;
  }

  void clear() {
    destroyAll();
    count = 0;
  }

  void resize(int n, bool setCount = false) {
    destroyAll();
    capacity = n;
    count = setCount ? n : 0;
    items = static_cast<T *>(Realloc(items, static_cast<size_t>(n) * sizeof(T)));
    if (items) std::memset(static_cast<void *>(items), 0, static_cast<size_t>(n) * sizeof(T));
    constructDefault(0, count);
  }

  typedef int (*CompareFn)(T const *, T const *);
  void sort(CompareFn compare) {
    if (count < 2) return;
    sort(0, count - 1, compare);
  }

  void sort(int first, int last, CompareFn compare) {
    alignas(T) unsigned char pivotBytes[sizeof(T)];
    T *pivot = construct(reinterpret_cast<T *>(pivotBytes), items[(first + last) / 2]);
    int j = first, i = last;
    do {
      while (compare(&items[j], pivot) < 0 && j < last) ++j;
      while (compare(pivot, &items[i]) < 0 && i > first) --i;
      if (i < j) break;
      swapBytes(items + j, items + i);
      --i;
      ++j;
    } while (i >= j);
    if (first < i) sort(first, i, compare);
    if (j < last) sort(j, last, compare);
    pivot->~T();
  }

private:
  static T *construct(T *where, T const &from) {
    try {
      return new (where) T(from);
    } catch (...) {
      Fatal(__FILE__, 22, "operator delete called");
      return where;
    }
  }
  void constructDefault(int from, int to) {
    for (int i = from; i < to; ++i) {
      try {
        new (items + i) T();
      } catch (...) {
        Fatal(__FILE__, 22, "operator delete called");
      }
    }
  }
  void destroyAll() {
    for (int i = 0; i < count; ++i) items[i].~T();
  }
  void grow(int newCount) {
    if (newCount <= capacity) return;
    capacity = 2 * newCount;
    items = static_cast<T *>(Realloc(items, static_cast<size_t>(capacity) * sizeof(T)));
  }
  void copyFrom(JArray const &src) {
    capacity = count = src.count > 0 ? src.count : 0;
    items = static_cast<T *>(Calloc(capacity, sizeof(T)));
    for (int i = 0; i < count; ++i) construct(items + i, src.items[i]);
  }
  static void swapBytes(T *a, T *b) {
    if (a == b) return;
    alignas(T) unsigned char tmp[sizeof(T)];
    std::memcpy(tmp, static_cast<void *>(a), sizeof(T));
    std::memcpy(static_cast<void *>(a), static_cast<void *>(b), sizeof(T));
    std::memcpy(static_cast<void *>(b), tmp, sizeof(T));
  }
};
