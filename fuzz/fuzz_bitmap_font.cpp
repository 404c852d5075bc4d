// Any text as a bitmap font description over a small page; a font that loads is measured.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AppLog.h"
#include "platform/text/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppLog::clear();  // the log is kept in memory: millions of runs would fill it
    static const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    const auto page = [](const std::string&) { return platform::Texture::fromPixels(64, 64, pixels.data()); };
    std::string error;
    const auto font = platform::BitmapFont::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  page, "f", &error);
    if (font) (void)font->measure("Hello, AV!", 40, true, true);
    return 0;
}
