/*
 * Keeps named lists of strings in one static map shared by all callers, and overwrites a list
 * before it is replaced, removed or reset.
 */
#include "platform/store/ProtectedStore.h"

#include <openssl/crypto.h>

namespace platform {

namespace {
void wipe(std::vector<std::string>& values) {
    // A plain memset just before the strings are freed could be optimised away; OPENSSL_cleanse is
    // not.
    for (std::string& v : values) OPENSSL_cleanse(v.data(), v.size());
    values.clear();
}
}  // namespace

void ProtectedStore::write(const std::string& name, std::vector<std::string> values) {
    // try_emplace leaves an existing list in place, so its strings can be wiped before the new
    // ones move in.
    auto [it, fresh] = _values.try_emplace(name);
    if (!fresh) wipe(it->second);
    it->second = std::move(values);
}

std::optional<std::vector<std::string>> ProtectedStore::read(const std::string& name) {
    const auto it = _values.find(name);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void ProtectedStore::remove(const std::string& name) {
    const auto it = _values.find(name);
    if (it == _values.end()) return;
    wipe(it->second);
    _values.erase(it);
}

void ProtectedStore::reset() {
    for (auto& [name, values] : _values) wipe(values);
    _values.clear();
}

}  // namespace platform
