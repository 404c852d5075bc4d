/*
 * Runs the file functions against three temporary folders: one set as the application directory,
 * one as the root of the user's folders, and one that belongs to neither. The fixture lays out
 * files and links before each test and undoes both global settings after it. The tests then check
 * which application paths may be read, how folders are listed, how documents are written, how the
 * application directory is chosen and how redirects work.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include "platform/core/Folders.h"
#include "support/TempDir.h"

using platform::Files;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Files::setAppDir(app.path());
        platform::Folders::setRoot(user.path());
        app.write("lang/lang_en.json", "{}");
        app.write("xml/a/b.xml", "<b/>");
        app.write("xml/a.xml", "<a/>");
        outside.write("secret.txt", "secret");
        // One link leads out of the application directory and the other stays within it, so only
        // following them tells the refused path from the allowed one.
        std::filesystem::create_directory_symlink(outside.path(), app / "escape");
        std::filesystem::create_symlink(app / "lang/lang_en.json", app / "alias.json");
    }
    void TearDown() override {
        Files::resetAppDir();
        platform::Folders::reset();
    }
    TempDir app, user, outside;
};

TEST_F(FilesTest, RefusesPathsThatLeaveTheApplicationDirectory) {
    // The last path is built with its length, 6, because a plain literal would end at the zero
    // byte and test "lang" instead.
    const std::pair<std::string, bool> cases[] = {
        {"lang/lang_en.json", true},
        {"alias.json", true},  // a link that stays inside
        {"", false},
        {"/etc/passwd", false},
        {(app / "lang/lang_en.json").string(), false},  // absolute, even when inside
        {"../secret.txt", false},
        {"lang/../lang/lang_en.json", false},
        {"escape/secret.txt", false},  // a link that leads out
        {std::string("lang\0x", 6), false},
    };
    for (const auto& [path, allowed] : cases) {
        EXPECT_EQ(Files::resolveApp(path).has_value(), allowed) << path;
        EXPECT_EQ(Files::readApp(path).has_value(), allowed) << path;
    }
    EXPECT_EQ(*Files::readApp("lang/lang_en.json"), "{}");
}

TEST_F(FilesTest, ListsFoldersRecursivelyInOrder) {
    // The order is that of the whole path strings: "." sorts before "/", so xml/a.xml comes ahead
    // of xml/a/b.xml, though SetUp writes them the other way round.
    EXPECT_EQ(Files::listApp("xml"), (std::vector<std::string>{"xml/a.xml", "xml/a/b.xml"}));
    EXPECT_TRUE(Files::listApp("missing").empty());
    // The linked folder does hold a file, so an empty list here means that the link was refused.
    EXPECT_TRUE(Files::listApp("escape").empty());
    EXPECT_TRUE(Files::listApp("..").empty());
}

TEST_F(FilesTest, DocumentsAreWrittenWholeAndReadBack) {
    EXPECT_FALSE(Files::readDocument("log.txt"));
    ASSERT_TRUE(Files::writeDocument("log.txt", "first"));
    ASSERT_TRUE(Files::writeDocument("log.txt", "second"));
    EXPECT_EQ(*Files::readDocument("log.txt"), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform::Folders::documents()), {}), 1)
        << "no temporary file is left behind";
    std::string error;
    EXPECT_FALSE(Files::writeDocument("../out.txt", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FilesTest, ApplicationDirectoryComesFromEnvironmentThenExecutableThenBuild) {
    std::filesystem::create_directories(app / "bin");
    std::filesystem::create_directories(app / "app");
    const auto exe = app / "bin/match3";
    EXPECT_EQ(Files::chooseAppDir("/data/pack", exe, "/built"), "/data/pack");
    // An empty variable counts as unset. The choice then falls to the folder "app" beside the
    // executable's own folder "bin", and to the build's path when there is none.
    EXPECT_EQ(Files::chooseAppDir("", exe, "/built"), app / "app");
    EXPECT_EQ(Files::chooseAppDir(nullptr, "/nowhere/bin/match3", "/built"), "/built");
}

TEST_F(FilesTest, ARedirectedFileReadsAnotherFilesBytesUntilTheRedirectsAreCleared) {
    outside.write("levels.json", "[1]");
    // The target lies outside the application directory: a redirect may lead where a link may not.
    Files::redirectApp("lang/lang_en.json", outside / "levels.json");
    EXPECT_EQ(*Files::readApp("lang/lang_en.json"), "[1]");
    EXPECT_EQ(*Files::readApp("xml/a.xml"), "<a/>") << "the other files as they are";
    Files::clearRedirects();
    EXPECT_EQ(*Files::readApp("lang/lang_en.json"), "{}");
}
