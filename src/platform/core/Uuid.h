#pragma once
#include <optional>
#include <string>

namespace platform {

// Random identifiers for accounts made on the device.
class Uuid {
  public:
    // A version 4 UUID in its text form ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case), its 122
    // random bits from the operating system's secure source. None when that source fails, so a caller
    // never gets an identifier that others could guess.
    static std::optional<std::string> v4();
};

}  // namespace platform
