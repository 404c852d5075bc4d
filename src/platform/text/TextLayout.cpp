/*
 * Works out where a text's lines stand in a box. arrange() has layoutAt() do a full pass at the
 * wanted size and, under autoScale, at smaller sizes until fits() agrees or the smallest size is
 * reached. A pass breaks and measures the lines first, then settles the box, and positions them
 * last, because alignment depends on a box that may follow the text.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>

namespace platform {
namespace {

// Breaks at the text's own line breaks, and (when a width is given) between words so that no line
// is wider than it; a word wider than the width stands alone on its line.
std::vector<std::string> breakLines(const Font& font, const std::string& text, float size,
                                    const TextStyle& st, float maxWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0 || font.measure(para, size, st.kerning, st.bold) <= maxWidth) {
            out.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            // Reaching para.size() is wanted: after a trailing space it yields an empty last word,
            // which keeps that space on the line.
            while (i <= para.size()) {
                const size_t sp = para.find(' ', i);
                const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // With "aa bb" 80 wide and "aa bb cc" 130 in a width of 100, "aa bb" is put out
                // and "cc" starts the next line. The empty check keeps an overlong first word from
                // putting out a blank line.
                if (!line.empty() && font.measure(candidate, size, st.kerning, st.bold) > maxWidth) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

TextLayout layoutAt(const Font& font, const std::string& text, float w, float h, const TextStyle& st,
                    float size) {
    TextLayout l;
    l.size = size;
    const bool autoW = st.autoSize == AutoSize::Horizontal || st.autoSize == AutoSize::Both;
    const bool autoH = st.autoSize == AutoSize::Vertical || st.autoSize == AutoSize::Both;
    const float wrapWidth = st.wordWrap && !autoW ? w : 0;
    const float lh = font.lineHeight(size);
    // Empty text gets no lines at all, where breakLines() would return one empty line.
    for (auto& s : text.empty() ? std::vector<std::string>{} : breakLines(font, text, size, st, wrapWidth)) {
        TextLayout::Line line;
        line.width = font.measure(s, size, st.kerning, st.bold);
        // Comes after measuring, since the move takes the text out of s.
        line.text = std::move(s);
        l.textWidth = std::max(l.textWidth, line.width);
        l.lines.push_back(std::move(line));
    }
    l.textHeight = lh * static_cast<float>(l.lines.size());
    l.boxWidth = autoW ? l.textWidth : w;
    l.boxHeight = autoH ? l.textHeight : h;
    // Negative when the text is taller than the box: 30 in 20, centred, starts at -5.
    const float top = st.vAlign == VAlign::Top      ? 0
                      : st.vAlign == VAlign::Bottom ? l.boxHeight - l.textHeight
                                                    : (l.boxHeight - l.textHeight) / 2;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        auto& line = l.lines[i];
        line.x = st.hAlign == HAlign::Left    ? 0
                 : st.hAlign == HAlign::Right ? l.boxWidth - line.width
                                              : (l.boxWidth - line.width) / 2;
        line.y = top + lh * static_cast<float>(i);
    }
    return l;
}

bool fits(const TextLayout& l) {
    return l.textWidth <= l.boxWidth && l.textHeight <= l.boxHeight;
}

}  // namespace

TextLayout TextLayout::arrange(const Font& font, const std::string& text, float boxWidth, float boxHeight,
                               const TextStyle& style) {
    TextLayout l = layoutAt(font, text, boxWidth, boxHeight, style, style.size);
    if (!style.autoScale || style.autoSize != AutoSize::None) return l;
    // From size 12 this tries 11, 10 and so on down to 1, wrapping afresh each time; the last try
    // is returned even if it does not fit.
    for (float size = style.size - 1; !fits(l) && size >= MIN_AUTO_SCALE_SIZE; size -= 1)
        l = layoutAt(font, text, boxWidth, boxHeight, style, size);
    return l;
}

}  // namespace platform
