#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/Image.h"
#include "platform/tween/Animatable.h"

namespace platform {

// An image that shows a list of frames at a rate. It moves only while it is on a juggler and playing;
// reaching the end of its last frame sends "complete" (each time round when it loops; once, holding the
// last frame, when it does not). Disposal takes it off every juggler.
class MovieClip : public Image, public Animatable {
  public:
    MovieClip(std::vector<Texture> frames, float fps = 12);

    int numFrames() const { return int(_frames.size()); }
    int currentFrame() const { return _frame; }
    void setCurrentFrame(int frame);
    float fps() const { return _fps; }
    void setFps(float fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    // Plays on from the current frame; a clip that has completed starts again from its first frame.
    void play();
    void pause() { _playing = false; }
    // Pauses and rewinds to the first frame.
    void stop();
    bool isPlaying() const { return _playing && !isComplete(); }
    bool isComplete() const { return !_loop && _time >= totalMicros(); }
    double totalTime() const { return double(totalMicros()) * 1e-6; }
    double currentTime() const { return double(_time) * 1e-6; }

    void advanceTime(double seconds) override;
    const char* typeName() const override { return "MovieClip"; }

  protected:
    void onDispose() override { revokeLife(); }

  private:
    int64_t frameMicros() const;
    int64_t totalMicros() const { return frameMicros() * int64_t(_frames.size()); }
    void show(int frame);

    std::vector<Texture> _frames;
    float _fps;
    bool _loop = true;
    bool _playing = true;
    int _frame = 0;
    int64_t _time = 0;
};

}  // namespace platform
