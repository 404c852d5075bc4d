#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The files the game reads and writes: the application directory (its data folders, read only) and
// the documents folder (read and write). Paths are given relative to those roots; a path that is
// empty, absolute, has a ".." part or leads outside its root (also through a link) is refused.
class Files {
  public:
    // MATCH3_APP_DIR when set, else <executable dir>/../app when it exists, else the build's app folder.
    static std::filesystem::path appDir();
    static void setAppDir(std::filesystem::path dir);  // tests
    static void resetAppDir();
    // The choice behind appDir: the environment's folder when given, else the app folder beside
    // the executable's folder when it exists, else the built-in one.
    static std::filesystem::path chooseAppDir(const char* envDir, const std::filesystem::path& executable,
                                              const std::filesystem::path& builtIn);

    // Tests: reads of one application file give another file's bytes (a level set of their own).
    static void redirectApp(std::string relative, std::filesystem::path file);
    static void clearRedirects();

    static std::optional<std::filesystem::path> resolveApp(std::string_view relative);
    static std::optional<std::string> readApp(std::string_view relative);
    static bool existsApp(std::string_view relative);
    // The files under a folder of the application directory, recursively, as paths relative to the
    // application directory with '/' separators, sorted. A refused or missing folder lists nothing.
    static std::vector<std::string> listApp(std::string_view folder);

    static std::optional<std::string> readDocument(std::string_view name);
    // Replaces the file whole: the text goes to a temporary file that is then renamed over it, so a
    // crash leaves the old or the new file, never a torn one.
    static bool writeDocument(std::string_view name, std::string_view data, std::string* error = nullptr);

    // The safe join of a relative path under root, or nothing when refused.
    static std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root,
                                                              std::string_view relative);
    static std::optional<std::string> readFile(const std::filesystem::path& file);
    static bool writeFileReplacing(const std::filesystem::path& file, std::string_view data,
                                   std::string* error);
};

}  // namespace platform
