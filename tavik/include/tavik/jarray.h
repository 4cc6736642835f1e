// JArray: the container of the whole system. Storage comes from the shared heap
// and elements are moved by their bytes, never copied and destroyed.
#pragma once
#include <tavik/jmemory.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

TAVIK_API void Fatal(char const *source, int line, char const *fmt, ...);

// A throwing element constructor leaves the storage half built: that is a
// programming error, and the program ends with this place and text.
[[noreturn]] inline void JArrayConstructionFailed() {
  Fatal("jarray.h", 22, "operator delete called");
  std::abort(); // Fatal does not return
}

template <class T> class JArray {
public:
  int capacity;
  int count; // -1 after destruction
  T *items;  // null while the capacity is 0

  explicit JArray(int n = 0) : capacity(n > 0 ? n : 0), count(capacity), items(allocate(capacity)) {
    constructDefault(count);
  }
  // Copies carry no spare capacity.
  JArray(JArray const &src) : capacity(src.count > 0 ? src.count : 0), count(capacity), items(allocate(capacity)) {
    for (int i = 0; i < count; ++i) construct(items + i, src.items[i]);
  }
  ~JArray() {
    destroyAll();
    Free(items);
    items = nullptr;
    count = -1;
  }
  // The copy is made before the old contents go, so a source that lives
  // inside one of our elements stays readable, and a failure keeps them.
  JArray &operator=(JArray const &src) {
    if (this == &src) return *this;
    JArray copy(src);
    destroyAll();
    Free(items);
    capacity = copy.capacity;
    count = copy.count;
    items = copy.items;
    copy.capacity = copy.count = 0;
    copy.items = nullptr;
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
    try {
      grow(count + 1);
    } catch (...) {
      copy->~T();
      throw;
    }
    std::memmove(static_cast<void *>(items + index + 1), static_cast<void *>(items + index),
                 static_cast<size_t>(count - index) * sizeof(T));
    std::memcpy(static_cast<void *>(items + index), static_cast<void *>(copy), sizeof(T));
    ++count;
    return items[index];
  }

  // An index outside the array is refused: nothing is removed.
  void remove(int index) {
    if (index < 0 || index >= count) return;
    items[index].~T();
    std::memmove(static_cast<void *>(items + index), static_cast<void *>(items + index + 1),
                 static_cast<size_t>(count - index - 1) * sizeof(T));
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

  // The old contents are not kept. When the storage cannot be had, the array
  // is left empty on its old storage.
  void resize(int n, bool setCount = false) {
    destroyAll();
    count = 0;
    if (n < 0) n = 0;
    size_t bytes = bytesFor(n);
    void *storage = Realloc(items, bytes);
    if (n && !storage) throw std::bad_alloc();
    items = static_cast<T *>(storage);
    capacity = n;
    if (items) std::memset(static_cast<void *>(items), 0, bytes);
    if (!setCount) return;
    constructDefault(n);
    count = n;
  }

  typedef int (*CompareFn)(T const *, T const *);
  void sort(CompareFn compare) {
    if (count < 2) return;
    sort(0, count - 1, compare);
  }

  // Quicksort with the middle element as pivot; the order of equal elements
  // follows from these exact steps, and callers rely on it. The two parts of
  // a partition are sorted apart, so their order does not matter: the smaller
  // is sorted by a call and the larger by the loop, which keeps the depth below
  // log2 of the count whatever order the elements come in. An order that
  // makes the partitions split off little (one made to, say) would take n
  // squared steps: past a depth bound the range left takes the same exchange
  // steps, with each scan's stop found in trees of the range's extremes in
  // log2 n steps rather than walked to, so the order ends as it always has.
  void sort(int first, int last, CompareFn compare) {
    if (first >= last) return;
    int depth = 8;
    for (int n = last - first + 1; n > 1; n /= 2) depth += 3;
    sortRange(first, last, compare, depth, nullptr);
  }

private:
  // Over the positions first..last: per range of positions, where its largest
  // and its smallest element stand, kept as elements trade places.
  class ScanTrees {
  public:
    ScanTrees(T *all, int first, int last, CompareFn cmp) : items(all), base(first), compare(cmp) {
      int n = last - first + 1;
      while (leaves < n) leaves *= 2;
      high = static_cast<int *>(Malloc(sizeof(int) * 2 * static_cast<size_t>(leaves)));
      low = static_cast<int *>(Malloc(sizeof(int) * 2 * static_cast<size_t>(leaves)));
      if (!ready()) return;
      for (int k = 0; k < leaves; ++k) high[leaves + k] = low[leaves + k] = k < n ? first + k : -1;
      for (int node = leaves - 1; node >= 1; --node) pull(node);
    }
    ~ScanTrees() {
      Free(high);
      Free(low);
    }
    ScanTrees(ScanTrees const &) = delete;
    ScanTrees &operator=(ScanTrees const &) = delete;
    bool ready() const { return high && low; }
    // The first position of lo..hi whose element is not below the pivot; -1 when none.
    int firstNotBelow(int lo, int hi, T const *pivot) const {
      return firstNotBelow(1, 0, leaves - 1, lo - base, hi - base, pivot);
    }
    // The last position of lo..hi whose element is not above the pivot; -1 when none.
    int lastNotAbove(int lo, int hi, T const *pivot) const {
      return lastNotAbove(1, 0, leaves - 1, lo - base, hi - base, pivot);
    }
    void swapped(int a, int b) {
      for (int node = (leaves + a - base) / 2; node >= 1; node /= 2) pull(node);
      for (int node = (leaves + b - base) / 2; node >= 1; node /= 2) pull(node);
    }

  private:
    int higher(int a, int b) const { return a < 0 ? b : b < 0 ? a : compare(&items[a], &items[b]) >= 0 ? a : b; }
    int lower(int a, int b) const { return a < 0 ? b : b < 0 ? a : compare(&items[a], &items[b]) <= 0 ? a : b; }
    void pull(int node) {
      high[node] = higher(high[2 * node], high[2 * node + 1]);
      low[node] = lower(low[2 * node], low[2 * node + 1]);
    }
    int firstNotBelow(int node, int from, int to, int lo, int hi, T const *pivot) const {
      if (to < lo || from > hi || high[node] < 0 || compare(&items[high[node]], pivot) < 0) return -1;
      if (from == to) return base + from;
      int middle = (from + to) / 2;
      int found = firstNotBelow(2 * node, from, middle, lo, hi, pivot);
      return found >= 0 ? found : firstNotBelow(2 * node + 1, middle + 1, to, lo, hi, pivot);
    }
    int lastNotAbove(int node, int from, int to, int lo, int hi, T const *pivot) const {
      if (to < lo || from > hi || low[node] < 0 || compare(pivot, &items[low[node]]) < 0) return -1;
      if (from == to) return base + from;
      int middle = (from + to) / 2;
      int found = lastNotAbove(2 * node + 1, middle + 1, to, lo, hi, pivot);
      return found >= 0 ? found : lastNotAbove(2 * node, from, middle, lo, hi, pivot);
    }
    T *items;
    int base;
    CompareFn compare;
    int leaves = 1;
    int *high = nullptr;
    int *low = nullptr;
  };

  // Sorts first..last; `depth` partitions deep the trees take over the scans.
  void sortRange(int first, int last, CompareFn compare, int depth, ScanTrees *trees) {
    while (first < last) {
      if (!trees && --depth < 0) {
        ScanTrees made(items, first, last, compare);
        // Without storage for the trees the steps are walked as they are.
        sortRange(first, last, compare, made.ready() ? 0 : INT_MAX, made.ready() ? &made : nullptr);
        return;
      }
      int i, j;
      partition(first, last, compare, i, j, trees);
      if (i - first < last - j) {
        if (first < i) sortRange(first, i, compare, depth, trees);
        first = j;
      } else {
        if (j < last) sortRange(j, last, compare, depth, trees);
        last = i;
      }
    }
  }

  // One exchange pass around a copy of the middle element: afterwards the
  // elements first..i and j..last (i < j) are left to sort. With trees, each
  // scan stops where walking it would.
  void partition(int first, int last, CompareFn compare, int &i, int &j, ScanTrees *trees) {
    alignas(T) unsigned char pivotBytes[sizeof(T)];
    T *pivot = construct(reinterpret_cast<T *>(pivotBytes), items[(first + last) / 2]);
    j = first;
    i = last;
    do {
      if (trees) {
        int stop = j < last ? trees->firstNotBelow(j, last - 1, pivot) : -1;
        j = stop >= 0 ? stop : last;
        stop = i > first ? trees->lastNotAbove(first + 1, i, pivot) : -1;
        i = stop >= 0 ? stop : first;
      } else {
        while (compare(&items[j], pivot) < 0 && j < last) ++j;
        while (compare(pivot, &items[i]) < 0 && i > first) --i;
      }
      if (i < j) break;
      swapBytes(items + j, items + i);
      if (trees) trees->swapped(j, i);
      --i;
      ++j;
    } while (i >= j);
    pivot->~T();
  }
  static size_t bytesFor(long long n) {
    if (n < 0 || static_cast<unsigned long long>(n) > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<size_t>(n) * sizeof(T);
  }
  static T *allocate(int n) {
    if (!n) return nullptr;
    void *storage = Calloc(static_cast<size_t>(n), sizeof(T));
    if (!storage) throw std::bad_alloc();
    return static_cast<T *>(storage);
  }
  static T *construct(T *where, T const &from) {
    try {
      return new (where) T(from);
    } catch (...) {
      JArrayConstructionFailed();
    }
  }
  void constructDefault(int n) {
    for (int i = 0; i < n; ++i) {
      try {
        new (items + i) T();
      } catch (...) {
        JArrayConstructionFailed();
      }
    }
  }
  void destroyAll() {
    for (int i = 0; i < count; ++i) items[i].~T();
  }
  // Twice the new count; on failure the storage and elements stay as they were.
  void grow(int newCount) {
    if (newCount <= capacity) return;
    long long wanted = 2LL * newCount;
    if (wanted > INT_MAX) wanted = INT_MAX;
    void *storage = Realloc(items, bytesFor(wanted));
    if (!storage) throw std::bad_alloc();
    items = static_cast<T *>(storage);
    capacity = static_cast<int>(wanted);
  }
  static void swapBytes(T *a, T *b) {
    if (a == b) return;
    alignas(T) unsigned char tmp[sizeof(T)];
    std::memcpy(tmp, static_cast<void *>(a), sizeof(T));
    std::memcpy(static_cast<void *>(a), static_cast<void *>(b), sizeof(T));
    std::memcpy(static_cast<void *>(b), tmp, sizeof(T));
  }
};
