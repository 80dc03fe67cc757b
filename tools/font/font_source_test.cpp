#include <gtest/gtest.h>
#include "font.h"
TEST(FontSource, Placeholder) {}
