// The place of a virtual function in its class's table of virtual functions,
// for tests of interfaces that plug-ins built apart call by slot. A pointer
// to a virtual member holds one plus the slot's byte offset in the table (the
// C++ ABI of gcc and mingw); the destructor takes the first two slots when it
// is declared first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

template <class F> int VirtualSlot(F member) {
  struct Pointer {
    uintptr_t function;
    ptrdiff_t adjust;
  } p;
  static_assert(sizeof(F) == sizeof(Pointer), "a pointer to a member function");
  std::memcpy(&p, &member, sizeof p);
  if ((p.function & 1) == 0) return -1; // not virtual
  return static_cast<int>((p.function - 1) / sizeof(void *));
}
