#pragma once
#include "UI/elements/friendelements/ScoreBeatenUser.h"

// The person's card with the photo at the top, the name 10 design pixels below it and the score line
// (when there is one) under the name.
class ScoreBeatenUserOwner : public ScoreBeatenUser {
  public:
    static constexpr int NAME_BELOW_PHOTO = 10;

    void initUser(User& user, int score) override;

    const char* typeName() const override { return "ScoreBeatenUserOwner"; }
};
