/*
 * Locates, reads, lists and writes files below two roots, the app folder and the documents folder.
 * Relative names pass through one check that resolves them and refuses those leading out of their
 * root; reading and writing then work on the resolved path. The app folder is found once and
 * remembered, unless an override is set. The override and the table of redirects are process-wide
 * and last until they are cleared.
 */
#include "platform/files/Files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include "platform/core/Folders.h"

#ifndef MATCH3_DEFAULT_APP_DIR
#define MATCH3_DEFAULT_APP_DIR "app"
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

fs::path& appDirOverride() {
    static fs::path dir;
    return dir;
}

// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, fs::path, std::less<>>& redirects() {
    static std::map<std::string, fs::path, std::less<>> table;
    return table;
}

// Compares whole path components, not characters: /data/apple is not within /data/app, though the
// text begins the same.
bool isWithin(const fs::path& inner, const fs::path& root) {
    auto r = root.begin();
    auto i = inner.begin();
    for (; r != root.end(); ++r, ++i) {
        if (r->empty()) continue;  // a trailing separator of the root
        if (i == inner.end() || *i != *r) return false;
    }
    return true;
}

}  // namespace

// The environment's folder wins without a check that it exists. Next comes an app folder beside
// the executable's own folder: /opt/x/bin/run leads to /opt/x/app. The built-in path is the last
// resort.
fs::path Files::chooseAppDir(const char* envDir, const fs::path& executable, const fs::path& builtIn) {
    if (envDir && *envDir) return fs::path(envDir);
    std::error_code ec;
    if (!executable.empty()) {
        const fs::path beside = executable.parent_path().parent_path() / "app";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return builtIn;
}

fs::path Files::appDir() {
    // The override is asked first on each call, so it works even after the lookup below has been
    // cached; later changes to the environment variable go unnoticed.
    if (!appDirOverride().empty()) return appDirOverride();
    static const fs::path found = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return chooseAppDir(std::getenv("MATCH3_APP_DIR"), ec ? fs::path() : exe, MATCH3_DEFAULT_APP_DIR);
    }();
    return found;
}

void Files::setAppDir(fs::path dir) {
    appDirOverride() = std::move(dir);
}
void Files::resetAppDir() {
    appDirOverride().clear();
}

void Files::redirectApp(std::string relative, fs::path file) {
    redirects()[std::move(relative)] = std::move(file);
}
void Files::clearRedirects() {
    redirects().clear();
}

std::optional<fs::path> Files::resolveInside(const fs::path& root, std::string_view relative) {
    if (root.empty() || relative.empty() || relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    const fs::path rel(relative);
    // Joining an absolute path to the root would replace the root, so such names are refused
    // beforehand.
    if (rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // Any parent step is refused, even one that would stay inside, such as a/../b.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    // The weak form accepts paths whose last parts do not exist yet, which a document written for
    // the first time needs. The root is resolved too, so that both sides of the comparison have
    // their links followed.
    const fs::path base = fs::weakly_canonical(root, ec);
    if (ec) return std::nullopt;
    // Links inside the tree may still lead out of it: judge the resolved path.
    const fs::path full = fs::weakly_canonical(base / rel, ec);
    if (ec || !isWithin(full, base)) return std::nullopt;
    return full;
}

std::optional<fs::path> Files::resolveApp(std::string_view relative) {
    return resolveInside(appDir(), relative);
}

std::optional<std::string> Files::readFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // A stream that cannot tell its position reports -1, which must not become a size.
    if (size < 0) return std::nullopt;
    data.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(data.data(), size);
    // A file that shrank since it was measured ends the read early and counts as a failure. An
    // empty file succeeds with an empty string.
    if (!in) return std::nullopt;
    return data;
}

std::optional<std::string> Files::readApp(std::string_view relative) {
    // A redirect applies only to the exact name it was stored under, and that name must still
    // resolve inside the app folder; the file it points to may lie anywhere. If that file cannot
    // be read, the original is not tried.
    if (const auto it = redirects().find(relative); it != redirects().end() && resolveApp(relative))
        return readFile(it->second);
    auto p = resolveApp(relative);
    return p ? readFile(*p) : std::nullopt;
}

bool Files::existsApp(std::string_view relative) {
    auto p = resolveApp(relative);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::vector<std::string> Files::listApp(std::string_view folder) {
    std::vector<std::string> out;
    const auto dir = resolveApp(folder);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return out;
    // The listed paths are already resolved, so the root must be as well for the relative names to
    // come out right.
    const fs::path base = fs::weakly_canonical(appDir(), ec);
    for (auto it = fs::recursive_directory_iterator(*dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(base).generic_string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> Files::readDocument(std::string_view name) {
    auto p = resolveInside(Folders::documents(), name);
    return p ? readFile(*p) : std::nullopt;
}

bool Files::writeDocument(std::string_view name, std::string_view data, std::string* error) {
    auto p = resolveInside(Folders::documents(), name);
    if (!p) {
        if (error) *error = "refused document name: " + std::string(name);
        return false;
    }
    return writeFileReplacing(*p, data, error);
}

bool Files::writeFileReplacing(const fs::path& file, std::string_view data, std::string* error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The temporary file sits in the target's folder because a rename cannot cross file systems.
    // The process id keeps two processes from writing to the same one.
    const fs::path tmp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Flushing brings buffered write errors to light before the check. A file that could not
        // be opened fails there too.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            fs::remove(tmp, ec);
            return false;
        }
    }
    // The stream's scope has ended, so the file is closed before it takes the target's place.
    // Until the rename succeeds, the old file keeps its contents.
    fs::rename(tmp, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
