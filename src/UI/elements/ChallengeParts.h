#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"

class ProportionTextField;
class User;
class UserViewWithBoldFrame;
namespace platform {
class Image;
}

// The pieces the challenge rows and windows are made of, so that a name, a photo and a stake look
// the same wherever a challenge shows.
namespace ChallengeParts {

constexpr uint32_t TEXT_COLOR = 0x7A3A08;

// A bold line that shrinks to its box, centred upright in it.
std::unique_ptr<ProportionTextField> line(int width, int height, const std::string& text, int size,
                                          uint32_t color = TEXT_COLOR,
                                          platform::HAlign align = platform::HAlign::Center);

// A person's framed photo centred on (x, y), the frame's 50 pixels times scale; the default avatar
// for nobody.
UserViewWithBoldFrame* addPhoto(platform::DisplayObjectContainer& parent, User* user, float scale, float x,
                                float y);

// A picture at a scale, its left edge at x and its middle upright on y; none when the pack lacks it.
platform::Image* addIcon(platform::DisplayObjectContainer& parent, const char* name, float scale, float x,
                         float y);

// A coin amount right-aligned in a box ending at x, and the coin picture after it, both centred
// upright on y. Answers the amount's field.
struct Stake {
    ProportionTextField* amount = nullptr;
    platform::Image* icon = nullptr;
};
Stake addStake(platform::DisplayObjectContainer& parent, int coins, const char* icon, float iconScale,
               float x, float y, int size);

}  // namespace ChallengeParts
