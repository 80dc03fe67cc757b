#include <gtest/gtest.h>

#include "bank_format.h"

TEST(Placeholder, Compiles) { EXPECT_TRUE(kvz::bank::compressText("").has_value()); }
