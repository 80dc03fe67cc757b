#include <gtest/gtest.h>

#include "picture_build.h"

TEST(PictureTool, Placeholder) { SUCCEED(); }
