/*
 * Checks that parseJson refuses texts nested deeper than MAX_JSON_DEPTH, skips a byte order mark
 * and gives a reason for broken syntax. Two helpers build arrays or objects of an exact depth, and
 * a table says of each text whether it must parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Json.h"

using platform::MAX_JSON_DEPTH;
using platform::parseJson;

namespace {

// Depth 2 gives "[[]]", so the depth is the number of opening brackets.
std::string nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

// Depth 2 gives {"a":{"a":1}}; the number inside adds no level.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(static_cast<size_t>(depth), '}');
    return text;
}

TEST(ParseJson, RefusesNestingPastTheLimitAndOnlyThat) {
    // Siblings reach 1 + (MAX_JSON_DEPTH - 1), just the limit, provided that closing brackets
    // count back down. After the escaped backslash the text has ended, so the outer bracket plus
    // MAX_JSON_DEPTH more is one too deep.
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"arrays at the limit", nested(MAX_JSON_DEPTH), true},
        {"arrays past the limit", nested(MAX_JSON_DEPTH + 1), false},
        {"objects at the limit", nestedObjects(MAX_JSON_DEPTH), true},
        {"objects past the limit", nestedObjects(MAX_JSON_DEPTH + 1), false},
        {"mixed past the limit", "{\"a\":" + nested(MAX_JSON_DEPTH) + "}", false},
        {"far past the limit", nested(200000), false},
        {"siblings do not add up", "[" + nested(MAX_JSON_DEPTH - 1) + "," + nested(MAX_JSON_DEPTH - 1) + "]",
         true},
        // Brackets inside texts are no nesting, nor is a quote that a backslash escapes.
        {"brackets in a text", "[\"" + std::string(100000, '[') + "\"]", true},
        {"escaped quote in a text", "[\"\\\"" + std::string(1000, '{') + "\"]", true},
        {"escaped backslash ends a text", "[\"\\\\\"," + nested(MAX_JSON_DEPTH) + "]", false},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto parsed = parseJson(c.text, &why);
        EXPECT_EQ(parsed.has_value(), c.parses) << c.name << ": " << why;
        if (!c.parses) {
            // The reason is checked as well, since a plain syntax error would also refuse the
            // text.
            EXPECT_NE(why.find("nested deeper"), std::string::npos) << c.name << ": " << why;
        }
    }
}

TEST(ParseJson, SkipsAByteOrderMarkAndReportsSyntaxErrors) {
    EXPECT_EQ(parseJson("\xEF\xBB\xBF{\"a\": [1]}"), (nlohmann::json{{"a", {1}}}));
    std::string why;
    EXPECT_FALSE(parseJson("[1, 2", &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
