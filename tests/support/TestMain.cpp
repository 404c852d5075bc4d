// The main of every test binary: GoogleTest, run inside a data folder of its own (DataFolderGuard).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/core/Folders.h"
#include "support/DataFolderGuard.h"
#include "support/TestSeed.h"

namespace fs = std::filesystem;

namespace {
bool inside(const fs::path& p, const fs::path& folder) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(p, ec), b = fs::weakly_canonical(folder, ec);
    const auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}
}  // namespace

DataFolderGuard::DataFolderGuard() {
    _player = platform::Folders::data();
    _playerExisted = fs::exists(_player);
    std::string pattern = (fs::temp_directory_path() / "m3run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("test data folder");
        std::exit(1);
    }
    _run = pattern;
    // Font and shader caches stay where they were: a fresh cache in every test process is slow.
    if (!std::getenv("XDG_CACHE_HOME")) {
        if (const char* home = std::getenv("HOME"); home && *home == '/')
            setenv("XDG_CACHE_HOME", (fs::path(home) / ".cache").c_str(), 1);
    }
    setenv("HOME", (_run / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (_run / "data").c_str(), 1);
    // GoogleTest's temporary folder is the machine's /tmp, shared by every test process of every
    // checkout: files that tests write there under fixed names would be overwritten by each other.
    std::error_code ec;
    fs::create_directories(_run / "tmp", ec);
    setenv("TEST_TMPDIR", (_run / "tmp").c_str(), 1);
    platform::Folders::reset();
}

DataFolderGuard::~DataFolderGuard() {
    std::error_code ec;
    fs::remove_all(_run, ec);
}

std::vector<std::string> DataFolderGuard::intrusionsInto(const fs::path& folder) {
    std::vector<std::string> out;
    if (inside(platform::Folders::data(), folder))
        out.push_back("the data folder is " + platform::Folders::data().string());
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkEc;
        const fs::path target = fs::read_symlink(fd.path(), linkEc);
        if (!linkEc && target.is_absolute() && inside(target, folder))
            out.push_back("open: " + target.string());
    }
    return out;
}

std::vector<std::string> DataFolderGuard::intrusions(bool atExit) const {
    std::vector<std::string> out = intrusionsInto(_player);
    if (atExit && !_playerExisted && fs::exists(_player)) out.push_back("made " + _player.string());
    return out;
}

namespace {
// Reports, after each test, whatever of the run reaches the player's folder, and fails the run.
class GuardListener : public ::testing::EmptyTestEventListener {
  public:
    explicit GuardListener(const DataFolderGuard& guard) : _guard(guard) {}
    void OnTestEnd(const ::testing::TestInfo& test) override {
        for (const std::string& line : _guard.intrusions()) {
            std::fprintf(stderr, "%s.%s reaches the player's data folder %s: %s\n", test.test_suite_name(),
                         test.name(), _guard.playerFolder().c_str(), line.c_str());
            failed = true;
        }
    }
    bool failed = false;

  private:
    const DataFolderGuard& _guard;
};

// Starts each test on the same random draws, whichever tests ran before it in the process, and names
// the seed beside a failure so that the failing board can be played again.
class SeedListener : public ::testing::EmptyTestEventListener {
  public:
    // Not at the listing of the tests, whose output the test discovery reads.
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        std::printf("Random draws start from %s=%llu\n", testseed::VARIABLE,
                    static_cast<unsigned long long>(testseed::seed()));
        std::fflush(stdout);
    }
    void OnTestStart(const ::testing::TestInfo&) override { testseed::install(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (test.result()->Failed())
            std::fprintf(stderr, "%s.%s failed with %s=%llu\n", test.test_suite_name(), test.name(),
                         testseed::VARIABLE, static_cast<unsigned long long>(testseed::seed()));
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const DataFolderGuard guard;
    auto* listener = new GuardListener(guard);
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);  // the list owns it
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedListener);
    int rc = RUN_ALL_TESTS();
    bool failed = listener->failed;
    for (const std::string& line : guard.intrusions(true)) {
        std::fprintf(stderr, "the test run reaches the player's data folder %s: %s\n",
                     guard.playerFolder().c_str(), line.c_str());
        failed = true;
    }
    return failed ? 1 : rc;
}
