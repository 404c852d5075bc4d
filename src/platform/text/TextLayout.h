#pragma once
#include <string>
#include <vector>

#include "platform/text/Font.h"

namespace platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Which sides of the box follow the text instead of holding it.
enum class AutoSize { None, Horizontal, Vertical, Both };

struct TextStyle {
    float size = 12;
    bool bold = false;
    bool kerning = true;
    bool wordWrap = true;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    AutoSize autoSize = AutoSize::None;
    // Shrinks the size step by step until the text fits the box (not with autoSize).
    bool autoScale = false;
};

// The lines of a text in a box: where each starts and how wide it is, at the size used.
struct TextLayout {
    struct Line {
        std::string text;
        float x = 0, y = 0, width = 0;
    };
    float size = 0;
    float boxWidth = 0, boxHeight = 0;  // the box as it came out (autoSize changes it)
    float textWidth = 0, textHeight = 0;
    std::vector<Line> lines;

    static constexpr float MIN_AUTO_SCALE_SIZE = 1;
    static TextLayout arrange(const Font& font, const std::string& text, float boxWidth, float boxHeight,
                              const TextStyle& style);
};

}  // namespace platform
