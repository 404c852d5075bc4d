/*
 * Runs two endless cycles side by side. The wheel swings by a tween whose end starts the opposite
 * swing, while the rainbow goes through numbered steps, each scheduling the next with a delayed
 * call. Some steps fade the rainbow, the others release stars that dispose themselves when they
 * have shrunk. If the rainbow picture is missing, the steps and bursts still run, since startTween
 * gives null for it.
 */
#include "UI/mapElements/MapAnimations1.h"

#include <algorithm>
#include <numbers>

#include "AppLog.h"
#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}
constexpr const char* BURST_STAR_NAME = "burst_star";
}  // namespace

void MapAnimations1::init() {
    if ((_wheel = addPicture(WHEEL_TEXTURE, 530, 534))) {
        // The pivot is the middle of the top edge, so the picture swings like a pendulum around
        // the point (530, 534).
        _wheel->setPivot(_wheel->quadWidth() / 2, 0);
        // Starting at one end of the swing makes the first tween cover the same 20 degrees as all
        // later ones.
        _wheel->setRotation(radians(-WHEEL_DEGREES));
        swingWheel(WHEEL_DEGREES, 0);
    }
    addAndPlaySimpleMovie(BEEHIVE_CLIP, 168, 480);
    if ((_rainbow = addPicture(RAINBOW_TEXTURE, 0, 240))) {
        _rainbow->setScale(float(Dimansion::MAP_HD_WIDTH) / std::max(1.f, _rainbow->quadWidth()));
        _rainbow->setAlpha(0);
    }
    if (!Atlases::getTexture(STAR_TEXTURE))
        AppLog::tr("[MapAnimations1] no picture", STAR_TEXTURE, "- the rainbow shines without star bursts");
    rainbowStep(0);
}

// Each call reverses the sign for the next: 10, -10, 10 and so on, 2 s each, for a period of 4 s.
// The overrun of one swing is given to the next to keep that period.
void MapAnimations1::swingWheel(float toDegrees, int64_t lateMicros) {
    auto swing = startTween(_wheel, WHEEL_SWING_SECONDS, platform::Transitions::easeInOut);
    if (!swing) return;
    swing->rotateTo(radians(toDegrees));
    platform::Tween* raw = swing.get();
    swing->onComplete = guard([this, raw, toDegrees] { swingWheel(-toDegrees, raw->carryOverMicros()); });
    catchUp(*swing, lateMicros);
}

void MapAnimations1::rainbowStep(int step) {
    // Seconds after each step until the next: fade in (2 s), 1 s, a burst of two, 2 s, a burst of
    // three, 2 s, a burst of four, 1 s, fade out (2 s) and 2 s more: a cycle of 12 s.
    switch (step) {
        case 0:
            if (auto in = startTween(_rainbow, RAINBOW_FADE_SECONDS)) in->fadeTo(1);
            return later(3, [this] { rainbowStep(1); });
        case 1:
            burst(FIRST_BURST);
            return later(2, [this] { rainbowStep(2); });
        case 2:
            burst(SECOND_BURST);
            return later(2, [this] { rainbowStep(3); });
        case 3:
            burst(THIRD_BURST);
            return later(1, [this] { rainbowStep(4); });
        default:
            if (auto out = startTween(_rainbow, RAINBOW_FADE_SECONDS)) out->fadeTo(0);
            return later(4, [this] { rainbowStep(0); });
    }
}

template <size_t N>
void MapAnimations1::burst(const std::array<BurstStar, N>& stars) {
    for (const BurstStar& s : stars) {
        auto image = Atlases::getImageFromTexture(STAR_TEXTURE);
        // A missing texture ends the burst quietly; init has already logged it, and a line here
        // would come back every cycle.
        if (!image) return;
        image->setName(BURST_STAR_NAME);
        image->setPivot(image->quadWidth() / 2, image->quadHeight() / 2);
        image->setPosition(s.x, s.y);
        image->setScale(0);
        platform::Image* star = addChild(std::move(image));
        auto grow = startTween(star, BURST_GROW_SECONDS);
        // Without a clock the star would stay at scale 0 as an unseen child, so it is removed at
        // once.
        if (!grow) return star->dispose();
        // A star grows for 0.6 s and shrinks for 0.6 s, turning one radian in each half. It is
        // gone after 1.2 s, before the next burst comes 2 s later.
        grow->scaleTo(s.scale).rotateTo(1);
        auto shrink = std::make_shared<platform::Tween>(star, BURST_GROW_SECONDS);
        shrink->scaleTo(0).rotateTo(2);
        shrink->onComplete = guard([star] { star->dispose(); });
        grow->nextTween = std::move(shrink);
    }
}

// Counts children by name instead of keeping a list, so a star that disposes itself leaves no
// stale pointer behind.
int MapAnimations1::burstStars() const {
    int n = 0;
    for (int i = 0; i < numChildren(); ++i) n += childAt(i)->name() == BURST_STAR_NAME;
    return n;
}
