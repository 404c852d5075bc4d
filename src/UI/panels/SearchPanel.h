#pragma once
#include <string>

#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
namespace platform {
class Quad;
class TextInput;
}  // namespace platform

// A search box: a search button, a line to type a name into and a button that empties it. The
// search button (or Enter) announces ON_SEARCH; so does the clear button, once the line is empty.
// Typing alone announces nothing, so a list is filtered only when the player asks.
class SearchPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ON_SEARCH = "onSearch";
    static constexpr const char* SEARCH_BUTTON = "search_btn";
    static constexpr const char* CLEAR_BUTTON = "close_btn";
    static constexpr int WIDTH = 420, HEIGHT = 50;
    static constexpr int FONT_SIZE = 22;
    static constexpr int MAX_CHARS = 40;
    static constexpr uint32_t FIELD_COLOR = 0xFFF4DC, FRAME_COLOR = 0x8A5A2B, TEXT_COLOR = 0x4A2A10;

    SearchPanel(int width = WIDTH, int height = HEIGHT);

    const std::string& text() const;
    void destroyPanel() { dispose(); }

    platform::TextInput* input() const { return _input; }
    BaseButton* searchButton() const { return _searchBtn; }
    BaseButton* clearButton() const { return _clearBtn; }

    const char* typeName() const override { return "SearchPanel"; }

  protected:
    void onDispose() override;

  private:
    void search();
    void clear();

    platform::TextInput* _input = nullptr;
    BaseButton* _searchBtn = nullptr;
    BaseButton* _clearBtn = nullptr;
};
