/*
 * Builds a one-row search box in its constructor and reports taps on its buttons, and Enter, as
 * ON_SEARCH. The event carries no text, so a listener reads the current line through text(). The
 * row is sized from the outside in: both buttons are scaled to the row's height first, and the
 * field takes the width they leave.
 */
#include "UI/panels/SearchPanel.h"

#include "Dimansion.h"
#include "UI/elements/BaseButton.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "platform/display/Quad.h"
#include "platform/ui/TextInput.h"

namespace {
constexpr int FRAME = 2, GAP = 6;
const std::string EMPTY;
}  // namespace

SearchPanel::SearchPanel(int width, int height) {
    const float w = float(Dimansion::propValue(width)), h = float(Dimansion::propValue(height));
    const float frame = float(Dimansion::propValue(FRAME)), gap = float(Dimansion::propValue(GAP));

    auto searchBtn = std::make_unique<BaseButton>(
        "", [this] { search(); }, Skin{SEARCH_BUTTON});
    searchBtn->setName("search_btn");
    // Scales the button to the row's height; the check avoids a division by zero when the skin has
    // no height.
    if (searchBtn->height() > 0) searchBtn->setScale(h / searchBtn->height());
    _searchBtn = addChild(std::move(searchBtn));
    const float fieldX = _searchBtn->width() + gap;

    auto clearBtn = std::make_unique<BaseButton>(
        "", [this] { clear(); }, Skin{CLEAR_BUTTON});
    clearBtn->setName("search_clear");
    if (clearBtn->height() > 0) clearBtn->setScale(h / clearBtn->height());
    const float clearW = clearBtn->width();
    // With a 420 by 50 row, buttons 50 wide and gaps of 6, the field gets 420 - 56 - 50 - 6 = 308.
    // It never gets narrower than the row is high.
    const float fieldW = std::max(h, w - fieldX - clearW - gap);

    auto border = std::make_unique<platform::Quad>(fieldW, h, FRAME_COLOR);
    border->setX(fieldX);
    border->setTouchable(false);
    addChild(std::move(border));
    // Lies over the border quad and is smaller by the frame on each side, so the border shows as
    // an outline.
    auto field = std::make_unique<platform::Quad>(fieldW - 2 * frame, h - 2 * frame, FIELD_COLOR);
    field->setPosition(fieldX + frame, frame);
    field->setTouchable(false);
    addChild(std::move(field));

    const float fontSize = float(Dimansion::propValue(FONT_SIZE));
    const float inset = float(Dimansion::propValue(8));
    auto input = std::make_unique<platform::TextInput>(fieldW - 2 * inset, fontSize * 1.4f,
                                                       Fonts::CENTURY_BOLD, fontSize, TEXT_COLOR);
    input->setName("search_input");
    input->setMaxChars(MAX_CHARS);
    input->setPrompt(Language::getString("search_friend"));
    input->setPosition(fieldX + inset, (h - fontSize * 1.4f) / 2);
    input->onEnter = [this] { search(); };
    _input = addChild(std::move(input));

    clearBtn->setPosition(fieldX + fieldW + gap, 0);
    _clearBtn = addChild(std::move(clearBtn));
}

// Returns a reference, so the fallback after disposal has to be a string that outlives the call.
const std::string& SearchPanel::text() const {
    return _input ? _input->text() : EMPTY;
}

void SearchPanel::search() {
    dispatch(ON_SEARCH);
}

void SearchPanel::clear() {
    if (_input) {
        _input->clearFocus();
        _input->setText("");
    }
    dispatch(ON_SEARCH);
}

void SearchPanel::onDispose() {
    _input = nullptr;
    _searchBtn = nullptr;
    _clearBtn = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
