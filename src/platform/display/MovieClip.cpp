/*
 * Steps a clip through its frames on a clock of whole microseconds. Seeking and advancing move the
 * clock and then pick the frame from it. The texture is swapped only when that frame differs from
 * the one shown.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace platform {

MovieClip::MovieClip(std::vector<Texture> frames, float fps)
    : Image(frames.empty() ? Texture() : frames.front()),
      _frames(std::move(frames)),
      _fps(fps > 0 ? fps : 12) {}

int64_t MovieClip::frameMicros() const {
    // At least 1, since advanceTime divides by it; 12 fps gives 83333.
    return std::max<int64_t>(1, std::llround(1e6 / double(_fps)));
}

void MovieClip::show(int frame) {
    if (frame == _frame || _frames.empty()) return;
    _frame = frame;
    setTexture(_frames[size_t(frame)]);
}

void MovieClip::setCurrentFrame(int frame) {
    if (_frames.empty()) return;
    frame = std::clamp(frame, 0, numFrames() - 1);
    _time = frameMicros() * frame;
    show(frame);
}

void MovieClip::setFps(float fps) {
    if (fps <= 0) return;
    // The played fraction is kept, so a clip halfway through stays halfway at the new rate.
    const double progress = _frames.empty() ? 0 : double(_time) / double(totalMicros());
    _fps = fps;
    _time = std::llround(progress * double(totalMicros()));
}

void MovieClip::play() {
    if (isComplete()) setCurrentFrame(0);
    _playing = true;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

void MovieClip::advanceTime(double seconds) {
    if (!_playing || disposed() || _frames.empty() || isComplete()) return;
    const int64_t dt = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 1e6) : 0;
    if (dt == 0) return;
    const int64_t total = totalMicros();
    _time += dt;
    bool completed = false;
    // A step across several rounds completes once; looping, 2.5 totals leave half a total.
    if (_time >= total) {
        completed = true;
        if (_loop)
            _time %= total;
        else
            _time = total;
    }
    // A finished clip's time divides to numFrames(), one past the last frame.
    show(std::min(numFrames() - 1, int(_time / frameMicros())));
    if (completed) dispatch(Event::COMPLETE);
}

}  // namespace platform
