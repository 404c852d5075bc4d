/*
 * Keeps one store for the whole process behind static calls and opens it lazily: reads, writes and
 * persistent() go through store(), which opens the data folder, or memory when no folder is known,
 * if nothing is open yet. Opening replaces the store held before, so a test has to open its own
 * before the first use or after reset().
 */
#include "net/LocalConnection.h"

#include <memory>

#include "AppLog.h"
#include "platform/core/Folders.h"
#include "platform/store/KeyValueStore.h"

namespace {
std::unique_ptr<platform::KeyValueStore>& slot() {
    static std::unique_ptr<platform::KeyValueStore> s;
    return s;
}
}  // namespace

platform::KeyValueStore& LocalConnection::store() {
    if (!slot()) {
        const auto folder = platform::Folders::data();
        if (folder.empty()) {
            AppLog::tr(
                "[LocalConnection] neither XDG_DATA_HOME nor HOME is set; this run's data stays in memory");
            openInMemory();
        } else {
            open(folder);
        }
    }
    return *slot();
}

void LocalConnection::open(const std::filesystem::path& folder) {
    slot() = platform::KeyValueStore::open(folder, LOCAL_DATA);
}
void LocalConnection::openInMemory() {
    slot() = platform::KeyValueStore::inMemory();
}
bool LocalConnection::persistent() {
    return store().persistent();
}
void LocalConnection::reset() {
    slot().reset();
}

nlohmann::json LocalConnection::loadData(std::string_view key) {
    return store().get(key);
}

void LocalConnection::saveData(std::string_view key, const nlohmann::json& value) {
    // The refusal is only logged: the caller gets no error, and a later loadData of this key finds
    // nothing saved from here.
    if (key == ACCESS_TOKEN) {
        AppLog::tr("[LocalConnection] saveData :: refused to keep a sign-in token in the local store");
        return;
    }
    store().set(key, value);
}
