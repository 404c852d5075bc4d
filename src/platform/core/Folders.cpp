#include "platform/core/Folders.h"

#include <cstdlib>

namespace platform {
namespace {
std::filesystem::path& overrideRoot() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

std::filesystem::path Folders::data() {
    if (!overrideRoot().empty()) return overrideRoot();
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::filesystem::path(x) / "match3";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/match3";
    // No shared temporary folder instead: anyone on the machine could have planted files or links in
    // it before us.
    return {};
}

std::filesystem::path Folders::documents() {
    const auto root = data();
    return root.empty() ? root : root / "documents";
}

std::filesystem::path Folders::outbox() {
    const auto root = data();
    return root.empty() ? root : root / "outbox";
}

void Folders::setRoot(std::filesystem::path root) {
    overrideRoot() = std::move(root);
}
void Folders::reset() {
    overrideRoot().clear();
}

}  // namespace platform
