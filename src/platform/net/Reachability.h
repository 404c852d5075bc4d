#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Whether the internet can be reached, told once: start asks, the status comes later (never inside
// start), and stop drops a status still to come.
class Reachability {
  public:
    using OnStatus = std::function<void(bool reachable)>;
    virtual ~Reachability() = default;
    virtual void start(OnStatus onStatus) = 0;
    virtual void stop() = 0;
};

// Asks a web address for its headers, with a short timeout: any answer, an error status too, means
// the internet is there; no answer means it is not.
class HttpReachability : public Reachability {
  public:
    static constexpr long DEFAULT_TIMEOUT_MS = 3000;

    explicit HttpReachability(std::string url, long timeoutMs = DEFAULT_TIMEOUT_MS);
    ~HttpReachability() override;
    void start(OnStatus onStatus) override;
    void stop() override;

  private:
    std::string _url;
    long _timeoutMs;
    uint64_t _request = 0;
};

}  // namespace platform
