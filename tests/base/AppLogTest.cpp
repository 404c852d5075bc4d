/*
 * Checks how log lines are put together, how numbers are written, how the previous run's part is
 * cut from a log file, how secrets are hidden and how the log is kept within its size. The log
 * text, the registered secrets and the previous session's log are static state shared by the
 * tests. Tests that compare the text therefore clear it before writing with tr and reading with
 * text().
 */
#include "AppLog.h"

#include <gtest/gtest.h>

#include "platform/core/Folders.h"
#include "support/TempDir.h"

// One space follows each argument and a newline ends the line. A text that already ends in a space
// thus gets two, as after "current =".
TEST(AppLog, LineFormats) {
    struct Case {
        std::string expected;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"\n", [] { AppLog::tr(); }},
        {"A B \n", [] { AppLog::tr("A", "B"); }},
        {"[MainView] switchScreen :: current =  menu \n",
         [] { AppLog::tr("[MainView] switchScreen :: current = ", "menu"); }},
        {"3 0.5 true null \n", [] { AppLog::tr(3, 0.5, true, nullptr); }},
    };
    for (const auto& c : cases) {
        AppLog::clear();
        c.write();
        EXPECT_EQ(AppLog::text(), c.expected);
    }
}

TEST(Text, NumberTextFollowsTheScriptRules) {
    // Plain digits are used up to below 1e21 and down to 0.000001; beyond that comes an exponent,
    // so 1e-7 keeps its short form. Minus zero loses its sign.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {-12, "-12"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {100, "100"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& [v, s] : cases) EXPECT_EQ(platform::numberText(v), s) << v;
    EXPECT_EQ(platform::numberText(std::nan("")), "NaN");
    EXPECT_EQ(platform::numberText(-1.0 / 0.0), "-Infinity");
}

TEST(AppLog, ReadsBackThePreviousRunsLog) {
    const std::string N = AppLog::NEW_LOG;
    // The result is what follows the first NEW_LOG marker, up to the next one or the end of the
    // file. Without a marker it is empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no markers here\n", ""},
        {std::string(AppLog::OLD_LOG) + "\n\nold\n\n" + N + "\n\nline 1\nline 2\n", "\n\nline 1\nline 2\n"},
        {"a" + N + "first" + N + "second", "first"},
        {"", ""},
    };
    for (const auto& [file, previous] : cases) EXPECT_EQ(AppLog::previousLogIn(file), previous) << file;
}

TEST(AppLog, InitReadsTheLogFileOfTheDocumentsFolder) {
    TempDir dir;
    platform::Folders::setRoot(dir.path());
    // A value set beforehand shows that init replaces it even when there is no file to read.
    AppLog::setPreviousSessionLog("stale");
    AppLog::init();
    EXPECT_EQ(AppLog::previousSessionLog(), "") << "no file: an empty previous log";
    dir.write(std::string("documents/") + AppLog::FILE_NAME,
              std::string(AppLog::NEW_LOG) + "\n\n[Root] started \n");
    AppLog::init();
    EXPECT_EQ(AppLog::previousSessionLog(), "\n\n[Root] started \n");
    platform::Folders::reset();
}

TEST(AppLog, RedactsSecretsInJsonAndQueries) {
    // Key names match in any letter case and at any depth shown here, inside arrays too. The value
    // is replaced whatever its type: a text, the number 5 or a whole object.
    const nlohmann::json request = {
        {"cmd", "auth/v2"},
        {"token", "T0K"},
        {"params",
         {{"Access_Token", "A"}, {"sig", "S"}, {"users", {{{"id", 1}, {"session_secret_key", "K"}}}}}},
        {"signature", {{"nested", "whole value hidden"}}},
        {"secret", 5},
    };
    const nlohmann::json expected = {
        {"cmd", "auth/v2"},
        {"token", "***"},
        {"params",
         {{"Access_Token", "***"}, {"sig", "***"}, {"users", {{{"id", 1}, {"session_secret_key", "***"}}}}}},
        {"signature", "***"},
        {"secret", "***"},
    };
    EXPECT_EQ(AppLog::redacted(request), expected);
    const std::string text = platform::toText(AppLog::redacted(request));
    // The single letters are searched with their quotes, since a bare A also occurs in the key
    // Access_Token, which stays.
    for (const char* secret : {"T0K", "\"A\"", "\"S\"", "\"K\"", "whole value"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;

    // Parameter names must match as a whole, so "tokens" and "mysig" keep their values. A bare
    // query without an address works too, and the part after # is kept.
    const std::pair<std::string, std::string> queries[] = {
        {"https://api.ok.ru/fb.do?method=users.get&access_token=abc&sig=def#top",
         "https://api.ok.ru/fb.do?method=users.get&access_token=***&sig=***#top"},
        {"token=1&level=3", "token=***&level=3"},
        {"tokens=1&mysig=2", "tokens=1&mysig=2"},
        {"", ""},
    };
    for (const auto& [in, out] : queries) EXPECT_EQ(AppLog::redactedQuery(in), out) << in;
}

// A token handed out at run time is hidden wherever it shows up: inside an error page, in a
// transport's error text, repeated, at the ends of a line.
TEST(AppLog, HidesRegisteredSecretValuesInEveryLine) {
    AppLog::clear();
    AppLog::forgetSecrets();
    AppLog::addSecret("tok-123456");
    AppLog::addSecret("local");  // too short to be a secret: hiding it would blank ordinary words
    // Each occurrence turns into its own three stars, so two in a row give six.
    AppLog::tr("tok-123456<html>tok-123456tok-123456</html>", "local", "tok-123456");
    EXPECT_EQ(AppLog::text(), "***<html>******</html> local *** \n");

    // With the first secret this makes one more than MAX_SECRETS, which pushes that first one out
    // and keeps later-secret-0.
    for (size_t i = 0; i < AppLog::MAX_SECRETS; ++i) AppLog::addSecret("later-secret-" + std::to_string(i));
    AppLog::clear();
    AppLog::tr("tok-123456 later-secret-0");
    EXPECT_EQ(AppLog::text(), "tok-123456 *** \n") << "the oldest secret gives way";
    AppLog::forgetSecrets();
    AppLog::clear();
}

TEST(AppLog, KeepsItsNewestLinesWithinTheCap) {
    AppLog::clear();
    const std::string line(1000, 'x');
    // Each line is a little over 1000 characters, so about twice the cap is written and trimming
    // must happen.
    for (size_t i = 0; i < 2 * AppLog::MAX_LOG_SIZE / 1000; ++i) AppLog::tr(i, line);
    AppLog::tr("last");
    EXPECT_LE(AppLog::text().size(), AppLog::MAX_LOG_SIZE);
    // A lower bound, so that trimming cannot pass by throwing nearly everything away.
    EXPECT_GT(AppLog::text().size(), AppLog::MAX_LOG_SIZE / 3);
    EXPECT_NE(AppLog::text().find(' '), 0u);  // starts at a whole line
    EXPECT_EQ(AppLog::text().substr(AppLog::text().size() - 6), "last \n");
    AppLog::clear();
}
