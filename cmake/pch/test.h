// What every test program reads: the common headers and GoogleTest, parsed
// once for all tests.
#pragma once
#include "common.h"

#include <gtest/gtest.h>
#include <thread>
