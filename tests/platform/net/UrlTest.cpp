/*
 * Checks percent-encoding in both directions, the splitting of query strings into variables, and
 * the parsing and comparing of absolute URLs. Many inputs are chosen so that a wrong order of
 * steps or a loose reading of the host gives a different result.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

using platform::Url;

TEST(UrlTest, EncodingLeavesOnlyUnreservedCharactersAsTheyAre) {
    struct Case {
        std::string in, out;
    };
    // Encoding works on bytes, so each Cyrillic letter becomes two escapes. The last input is
    // given its length, 2, since it begins with a zero byte.
    for (const Case& t :
         {Case{"AZaz09-._~", "AZaz09-._~"}, Case{"a&b", "a%26b"}, Case{"a=b", "a%3Db"}, Case{"a+b", "a%2Bb"},
          Case{"a b", "a%20b"}, Case{"Привет", "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
          Case{"#?/%", "%23%3F%2F%25"}, Case{std::string("\0\xff", 2), "%00%FF"}}) {
        EXPECT_EQ(Url::encode(t.in), t.out) << t.in;
        EXPECT_EQ(Url::decode(t.out), t.in) << t.out;
    }
    // Form encoding: "+" is a space; a broken escape stays as written.
    EXPECT_EQ(Url::decode("a+b%2B%zz%4"), "a b+%zz%4");
}

TEST(UrlTest, VariablesAreSplitBeforeTheyAreDecoded) {
    // Decoding first would turn "%26" into a separator and cut the first value in two. Empty
    // pieces and the one without a name are dropped, a name without "=" gets an empty value, and
    // the later a replaces the earlier one.
    const auto v = Url::variables("a=1%262&b=x%3Dy&&c&=bare&d=%D0%9F+q&a=3");
    EXPECT_EQ(v, (std::map<std::string, std::string>{{"a", "3"}, {"b", "x=y"}, {"c", ""}, {"d", "П q"}}));
}

TEST(UrlTest, ParsingFindsTheHostBrowsersWouldGoTo) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: not an absolute http(s) URL
        int port;
        const char* path;
    };
    // Whatever stands before "@" is user information, not the host, and a backslash ends the host
    // as a slash does. The host is lower-cased, a missing port comes from the scheme, and a
    // missing path becomes "/".
    for (const Case& t : {
             Case{"https://Pages.Example.org/blank.html?x=1#y=2", "pages.example.org", 443, "/blank.html"},
             Case{"HTTP://pages.example.org:8080", "pages.example.org", 8080, "/"},
             Case{"https://pages.example.org@evil.test/blank.html", "evil.test", 443, "/blank.html"},
             Case{"https://evil.test\\@pages.example.org/blank.html", "evil.test", 443,
                  "\\@pages.example.org/blank.html"},
             Case{"https://[::1]:9/p", "[::1]", 9, "/p"},
             Case{"https://pages.example.org:x/p", nullptr, 0, ""},
             Case{"javascript:alert(1)//https://pages.example.org", nullptr, 0, ""},
             Case{"ftp://pages.example.org/blank.html", nullptr, 0, ""},
             Case{"/blank.html", nullptr, 0, ""},
         }) {
        const auto url = Url::parse(t.text);
        if (!t.host) {
            EXPECT_FALSE(url) << t.text;
            continue;
        }
        ASSERT_TRUE(url) << t.text;
        EXPECT_EQ(url->host, t.host) << t.text;
        EXPECT_EQ(url->port, t.port) << t.text;
        EXPECT_EQ(url->path, t.path) << t.text;
    }
    const auto a = Url::parse("https://pages.example.org/blank.html?x#f");
    EXPECT_EQ(a->query, "x");
    EXPECT_EQ(a->fragment, "f");
    // Query, fragment, the case of the host and a spelled-out default port make no difference; the
    // case of the path and the scheme do.
    EXPECT_TRUE(a->samePage(*Url::parse("HTTPS://PAGES.example.org:443/blank.html")));
    EXPECT_FALSE(a->samePage(*Url::parse("https://pages.example.org/Blank.html")));
    EXPECT_FALSE(a->samePage(*Url::parse("http://pages.example.org/blank.html")));
}
