/*
 * Saves the application log with a mailer that writes into an outbox folder, and checks the saved
 * file, the mail and the failure without a mailer. The log, the mailer and the folder root are
 * global, so the fixture resets them around each test.
 */
#include "platform/standins/OutboxMailer.h"

#include <gtest/gtest.h>

#include "AppLog.h"
#include "platform/core/Folders.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

class LogSaving : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Folders::setRoot(dir.path());
        AppLog::clear();
    }
    void TearDown() override {
        // The mailer is a local of the test body and is already destroyed here, so the global
        // pointer to it has to go.
        platform::Mailer::install(nullptr);
        platform::Folders::reset();
        AppLog::clear();
        AppLog::setPreviousSessionLog("");
    }
    TempDir dir;
};

TEST_F(LogSaving, WritesBothSectionsAndMailsTheFile) {
    platform::OutboxMailer mailer(platform::Folders::outbox());
    platform::Mailer::install(&mailer);
    AppLog::setPreviousSessionLog("old run");
    AppLog::tr("[Test] line");
    ASSERT_TRUE(AppLog::save());

    // tr ends each entry with a space and a newline, hence the blank after "line".
    const std::string expected =
        std::string(AppLog::OLD_LOG) + "\n\nold run\n\n" + AppLog::NEW_LOG + "\n\n[Test] line \n";
    EXPECT_EQ(TempDir::read(platform::Folders::documents() / AppLog::FILE_NAME), expected);
    // The saved file reads back as this run's log at the next start.
    AppLog::init();
    EXPECT_EQ(AppLog::previousSessionLog(), "\n\n[Test] line \n");

    // Each mail is a folder of its own, holding the message text and the attached log.
    std::vector<fs::path> mails(fs::directory_iterator(platform::Folders::outbox()), {});
    ASSERT_EQ(mails.size(), 1u);
    const std::string message = TempDir::read(mails[0] / "message.txt");
    EXPECT_NE(message.find("Subject: Quorva App LOG"), std::string::npos);
    EXPECT_NE(message.find("Hi, look at a bug!"), std::string::npos);
    EXPECT_EQ(TempDir::read(mails[0] / AppLog::FILE_NAME), expected);
}

TEST_F(LogSaving, ReportsAFailureInTheLogItself) {
    EXPECT_FALSE(AppLog::save());  // no mail facility installed
    EXPECT_NE(AppLog::text().find("[AppLog] Saving log errorno e-mail facility"), std::string::npos);
}
