#pragma once
#include "UI/loaders/LoaderAnimation.h"

class ProportionTextField;

// Laid over the shop's coin list until the store's products are known: a spinner that turns at once
// over a light veil, with "loading" just above it.
class BlockCoinsScreen : public LoaderAnimation {
  public:
    static constexpr float VEIL_ALPHA = 0.15f;

    BlockCoinsScreen(int width, int height);

    ProportionTextField* text() const { return _text; }

    const char* typeName() const override { return "BlockCoinsScreen"; }

  protected:
    void onDispose() override;

  private:
    ProportionTextField* _text = nullptr;
};
