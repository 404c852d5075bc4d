#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Keeps a test run away from the player's own data. The test binaries' main points HOME,
// XDG_DATA_HOME and GoogleTest's TEST_TMPDIR at a fresh folder of the run before any test starts, so
// every store, log, document and temporary file a test makes without a folder of its own lands there,
// apart from other test processes; after every test the guard looks for what
// would still reach the player's folder: the game's data folder resolving into it, or a file of it
// held open by this process.
class DataFolderGuard {
  public:
    // Takes the player's data folder from the environment as it came, then moves the run aside.
    DataFolderGuard();
    ~DataFolderGuard();
    DataFolderGuard(const DataFolderGuard&) = delete;
    DataFolderGuard& operator=(const DataFolderGuard&) = delete;

    const std::filesystem::path& playerFolder() const { return _player; }
    const std::filesystem::path& runFolder() const { return _run; }
    // What this process does to the player's folder now, one line each; empty when nothing. At the
    // end of the run also whether the run made the folder.
    std::vector<std::string> intrusions(bool atExit = false) const;

    // The same look at any folder: the data folder resolving inside it, files of it open here.
    static std::vector<std::string> intrusionsInto(const std::filesystem::path& folder);

  private:
    std::filesystem::path _player;
    std::filesystem::path _run;
    bool _playerExisted = false;
};
