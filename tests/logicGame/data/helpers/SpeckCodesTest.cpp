#include "logicGame/data/helpers/SpeckCodes.h"

#include <gtest/gtest.h>

// The lookup must answer exactly what the code tables compute, for every code the board can hold.
TEST(SpeckCodes, AgreesWithTheCodeTables) {
    for (int code = -3; code <= 1300; ++code) {
        ASSERT_EQ(SpeckCodes::kind(code), StaticData::isKind(code)) << code;
        ASSERT_EQ(SpeckCodes::color(code), StaticData::isColor(code)) << code;
    }
}
