#pragma once
#include <cstdint>

#include "platform/display/DisplayObjectContainer.h"

class ProportionTextField;
class User;
class UserPhotoFrame;

// A person's card in the windows after a won level: the first name, the score when there is one, the
// rounded photo and, when asked for, the person's level beside the photo. This card puts the lines
// above the photo; ScoreBeatenUserOwner puts the photo first.
class ScoreBeatenUser : public platform::DisplayObjectContainer {
  public:
    static constexpr int LINE_WIDTH = 100;
    static constexpr int NAME_HEIGHT = 26;
    static constexpr int SCORE_HEIGHT = 22;
    static constexpr int PHOTO_LEFT = 20;
    static constexpr int PHOTO_BELOW_LINES = 5;
    static constexpr int LEVEL_BELOW_PHOTO_TOP = 15;
    static constexpr int LEVEL_WIDTH = 60;
    static constexpr int LEVEL_HEIGHT = 30;
    static constexpr int LEVEL_GAP = 6;
    static constexpr uint32_t TEXT_COLOR = 0x6E3D15;
    static constexpr uint32_t LEVEL_COLOR_RIGHT = 0xBD4303;
    static constexpr uint32_t LEVEL_COLOR_LEFT = 0x628207;

    // Shows the person anew; a score of 0 or less shows no score line.
    virtual void initUser(User& user, int score);
    // The level number 15 design pixels below the photo's top: right of the photo and left-aligned,
    // or left of it and right-aligned.
    void setLevel(int level, bool right = true);
    // Disposes the photo, the texts and the card.
    void destroy();

    ProportionTextField* nameText() const { return _name; }
    ProportionTextField* scoreText() const { return _score; }
    UserPhotoFrame* photo() const { return _photo; }
    ProportionTextField* levelText() const { return _level; }

    const char* typeName() const override { return "ScoreBeatenUser"; }

  protected:
    // Makes the lines and the photo at the card's origin, after dropping what was shown before;
    // the variants place them.
    void makeParts(User& user, int score);
    // The height of the name line and, when there is one, the score line.
    float linesHeight() const;
    void onDispose() override;

    ProportionTextField* _name = nullptr;
    ProportionTextField* _score = nullptr;
    UserPhotoFrame* _photo = nullptr;
    ProportionTextField* _level = nullptr;

  private:
    void clearParts();
};
