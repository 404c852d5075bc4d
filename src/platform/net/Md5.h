#pragma once
#include <string>
#include <string_view>

namespace platform {

// The MD5 digest of some bytes, for the request signatures a social network asks for (not for
// anything that must resist forgery).
class Md5 {
  public:
    // 32 lower-case hexadecimal digits.
    static std::string hex(std::string_view bytes);
};

}  // namespace platform
