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
    if (!slot()) open(platform::Folders::data());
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
    if (key == ACCESS_TOKEN) {
        AppLog::tr("[LocalConnection] saveData :: refused to keep a sign-in token in the local store");
        return;
    }
    store().set(key, value);
}
