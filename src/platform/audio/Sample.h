#pragma once

namespace platform {

// A decoded effect, ready to play on a channel.
class Sample {
  public:
    virtual ~Sample() = default;
};

// A streamed music track.
class Music {
  public:
    virtual ~Music() = default;
};

}  // namespace platform
