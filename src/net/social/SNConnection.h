#pragma once
#include <string>

// The social-network facade, in its minimal form until the real connectors come: the code of the
// network in use and whether its sign-in has loaded the player. No connector exists yet, so nobody
// is ever signed in.
class SNConnection {
  public:
    static constexpr const char* PLATFORM_FB = "fb";
    static constexpr const char* PLATFORM_OK = "ok";
    static constexpr const char* PLATFORM_VK = "vk";
    static constexpr const char* PLATFORM_NO = "no";

    static const std::string& platform() { return _platform; }
    static void create(const std::string& type);
    static bool loggined() { return false; }
    static bool isNO() { return _platform.empty() || _platform == PLATFORM_NO; }

    static void reset() { _platform.clear(); }

  private:
    static inline std::string _platform;
};
