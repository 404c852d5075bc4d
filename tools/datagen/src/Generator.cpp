#include "Generator.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <stdexcept>

#include "Art.h"
#include "Atlas.h"

namespace datagen {
namespace fs = std::filesystem;

Surface drawEntry(const Entry& e, int frame) {
    const auto& reg = artRegistry();
    const auto it = reg.find(e.draw);
    if (it == reg.end()) throw std::runtime_error("no drawing routine \"" + e.draw + "\" for " + e.name);
    Surface s = makeSurface(e.w, e.h);
    Context cr(cairo_create(s.get()));
    // A placement shows the cell-sized drawing the way the game puts the picture into its cell: the frame's
    // top-left corner at (x, y) of the cell, scaled by s.
    if (e.params.contains("place")) {
        const auto& p = e.params["place"];
        const double s = p.at(2).get<double>();
        cairo_scale(cr.get(), 1 / s, 1 / s);
        cairo_translate(cr.get(), -p.at(0).get<double>(), -p.at(1).get<double>());
    }
    cairo_translate(cr.get(), e.params.value("dx", 0.0), e.params.value("dy", 0.0));
    DrawCtx d{cr.get(), e, e.w, e.h, frame, e.frames};
    it->second(d);
    cr.reset();
    cairo_surface_flush(s.get());
    return s;
}

std::string frameName(const std::string& clip, int frame) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%04d", frame);
    return clip + buf;
}

void writeGraphics(const Manifest& m, const Options& o) {
    for (const auto& a : m.atlases) {
        std::vector<Sprite> sprites;
        for (const auto& t : a.textures) sprites.push_back({t.name, drawEntry(t)});
        writeAtlas(o.appDir, a.name, sprites, a.maxPage);
    }
    for (const auto& c : m.clips) {
        std::vector<Sprite> sprites;
        for (int f = 0; f < c.frames; ++f) sprites.push_back({frameName(c.name, f), drawEntry(c, f)});
        writeAtlas(o.appDir, c.name, sprites, 4096);
    }
    // The loader reads these folders too; nothing here is GPU-compressed and nothing needs the extra
    // descriptions, so they stay empty.
    fs::create_directories(o.appDir / "EXT1_Android_all");
    fs::create_directories(o.appDir / "xml");
}

void savePicture(cairo_surface_t* s, const fs::path& path) {
    fs::create_directories(path.parent_path());
    if (path.extension() != ".jpg") {
        if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + path.string());
        return;
    }
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Cairo's ARGB32 is SDL's ARGB8888 on little-endian machines; a map is opaque, so premultiplication
    // changes nothing.
    SDL_Surface* sdl =
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(s), w, h, 32,
                                           cairo_image_surface_get_stride(s), SDL_PIXELFORMAT_ARGB8888);
    if (!sdl) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
    const int rc = IMG_SaveJPG(sdl, path.c_str(), 90);
    SDL_FreeSurface(sdl);
    if (rc != 0) throw std::runtime_error("cannot write " + path.string() + ": " + SDL_GetError());
}

void writePictures(const Manifest& m, const Options& o) {
    for (const auto& p : m.pictures) {
        Surface s = drawEntry(p);
        savePicture(s.get(), o.appDir / p.name);
    }
}

}  // namespace datagen
