# Cross-compiling for 64-bit Windows with mingw-w64 (posix threads): for machines
# whose kernel runs no 32-bit programs, so that Wine can only run 64-bit ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
