#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The device's storage for sign-in secrets, apart from the key-value store, under names. This desktop
// offers the game no protected storage it can rely on (no keystore, and often no secret service), so
// the values live in memory for the run only: a later run signs in again. A value written or removed
// is wiped from memory before it is dropped.
class ProtectedStore {
  public:
    static void write(const std::string& name, std::vector<std::string> values);
    static std::optional<std::vector<std::string>> read(const std::string& name);
    static void remove(const std::string& name);
    static bool has(const std::string& name) { return _values.count(name) != 0; }
    static void reset();  // forgets everything; for tests

  private:
    static inline std::map<std::string, std::vector<std::string>> _values;
};

}  // namespace platform
