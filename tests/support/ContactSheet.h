#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// One picture that shows a folder's screen pictures of one size side by side, each small, with its
// name under it, so that a whole run of screens is looked over at a glance. The pictures are the
// folder's "<name>_<w>x<h>.png"; the sheet is "contact_<w>x<h>.png" beside them. The names are set
// in the font given (a pack font, as the machines running the tests may have none of their own).
// False when the sheet could not be made; there is no sheet when there are no pictures.
inline bool writeContactSheet(const std::filesystem::path& dir, int width, int height,
                              const std::filesystem::path& font) {
    namespace fs = std::filesystem;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string suffix = "_" + size + ".png";
    const std::string sheetName = "contact_" + size + ".png";
    std::vector<fs::path> pictures;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix) && !name.starts_with("contact_"))
            pictures.push_back(entry.path());
    }
    if (error) return false;
    if (pictures.empty()) return true;
    std::sort(pictures.begin(), pictures.end());

    // Tiles a quarter of the screen's long side across, six to a row.
    constexpr int COLUMNS = 6, GAP = 8, LABEL = 22, LABEL_SIZE = 13;
    const float scale = 240.f / float(std::max(width, height));
    const int tileW = int(float(width) * scale), tileH = int(float(height) * scale);
    const int columns = std::min(COLUMNS, int(pictures.size()));
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    const int cellH = tileH + LABEL + GAP;
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, GAP + columns * (tileW + GAP), GAP + rows * cellH, 32,
                                                 SDL_PIXELFORMAT_ARGB8888),
                  SDL_FreeSurface);
    if (!sheet) return false;
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 40, 40, 48));

    const bool ttfHere = TTF_WasInit() || TTF_Init() == 0;
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> face(
        ttfHere ? TTF_OpenFont(font.string().c_str(), LABEL_SIZE) : nullptr, TTF_CloseFont);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int x = GAP + int(i) % columns * (tileW + GAP), y = GAP + int(i) / columns * cellH;
        if (Surface picture(IMG_Load(pictures[i].string().c_str()), SDL_FreeSurface); picture) {
            SDL_Rect to{x, y, tileW, tileH};
            SDL_BlitScaled(picture.get(), nullptr, sheet.get(), &to);
        }
        if (!face) continue;
        std::string label = pictures[i].filename().string();
        label.resize(label.size() - suffix.size());
        if (Surface text(TTF_RenderUTF8_Blended(face.get(), label.c_str(), SDL_Color{235, 235, 235, 255}),
                         SDL_FreeSurface);
            text) {
            // A long name is narrowed to the tile's width rather than cut.
            const int w = std::min(text->w, tileW), h = text->h * w / std::max(text->w, 1);
            SDL_Rect to{x, y + tileH + (LABEL - h) / 2, w, h};
            SDL_BlitScaled(text.get(), nullptr, sheet.get(), &to);
        }
    }
    // Written aside and moved into place, so that a sheet read, or made by another test process at the
    // same time, is never half written.
    const fs::path part = dir / (sheetName + "." + std::to_string(::getpid()) + ".part");
    if (IMG_SavePNG(sheet.get(), part.string().c_str()) != 0) return false;
    fs::rename(part, dir / sheetName, error);
    return !error;
}
