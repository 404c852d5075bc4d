#include "platform/display/Painter.h"

#include <SDL_image.h>

#include <cmath>

#include "AppLog.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureData.h"

namespace platform {

namespace {
constexpr size_t MAX_BATCH_VERTICES = 4 * 4096;

SDL_Color vertexColor(uint32_t rgb, float alpha) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), uint8_t(std::lround(alpha * 255))};
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer) : _renderer(renderer) {
    _vertices.reserve(MAX_BATCH_VERTICES);
    _indices.reserve(MAX_BATCH_VERTICES / 4 * 6);
}

Painter::~Painter() {
    auto all = _uploaded;
    for (TextureData* d : all) d->releaseGpu();
}

void Painter::setRenderer(SDL_Renderer* renderer) {
    loseContext();
    _renderer = renderer;
}

void Painter::renderFrame(const Stage& stage) {
    renderTree(stage, (stage.color() << 8) | 0xff);
}

void Painter::renderTree(const DisplayObject& root, uint32_t clearRgba) {
    begin(clearRgba);
    draw(root);
    end();
}

void Painter::begin(uint32_t clearRgba) {
    _drawCalls = 0;
    _matrix = {};
    _alpha = 1;
    _blend = BlendMode::Normal;
    _clips.clear();
    _clipEmpty = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, uint8_t(clearRgba >> 24), uint8_t(clearRgba >> 16),
                           uint8_t(clearRgba >> 8), uint8_t(clearRgba));
    SDL_RenderClear(_renderer);
}

void Painter::end() {
    flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _lastDrawCalls = _drawCalls;
}

void Painter::draw(const DisplayObject& obj) {
    if (!obj.visible() || obj.alpha() <= 0 || obj.disposed() || obj.scaleX() == 0 || obj.scaleY() == 0)
        return;
    const Matrix savedMatrix = _matrix;
    const float savedAlpha = _alpha;
    const BlendMode savedBlend = _blend;
    _matrix = _matrix * obj.transformationMatrix();
    _alpha *= obj.alpha();
    if (obj.blendMode() != BlendMode::Auto) _blend = obj.blendMode();
    obj.render(*this);
    _matrix = savedMatrix;
    _alpha = savedAlpha;
    _blend = savedBlend;
}

SDL_BlendMode Painter::sdlBlend() const {
    return _batchBlend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void Painter::batch(SDL_Texture* texture, const SDL_Vertex (&v)[4]) {
    if (_clipEmpty) return;
    if (!_vertices.empty() &&
        (texture != _batchTexture || _blend != _batchBlend || _vertices.size() + 4 > MAX_BATCH_VERTICES))
        flush();
    _batchTexture = texture;
    _batchBlend = _blend;
    const int base = int(_vertices.size());
    _vertices.insert(_vertices.end(), v, v + 4);
    for (int i : {0, 1, 2, 1, 3, 2}) _indices.push_back(base + i);
}

void Painter::flush() {
    if (_vertices.empty()) return;
    if (_batchTexture)
        SDL_SetTextureBlendMode(_batchTexture, sdlBlend());
    else
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend());
    SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), int(_vertices.size()), _indices.data(),
                       int(_indices.size()));
    ++_drawCalls;
    _vertices.clear();
    _indices.clear();
}

void Painter::drawQuad(float width, float height, uint32_t rgb) {
    const SDL_Color c = vertexColor(rgb, _alpha);
    const Point p0 = _matrix.apply({0, 0}), p1 = _matrix.apply({width, 0}), p2 = _matrix.apply({0, height}),
                p3 = _matrix.apply({width, height});
    const SDL_Vertex v[4] = {{{p0.x, p0.y}, c, {0, 0}},
                             {{p1.x, p1.y}, c, {0, 0}},
                             {{p2.x, p2.y}, c, {0, 0}},
                             {{p3.x, p3.y}, c, {0, 0}}};
    batch(nullptr, v);
}

void Painter::drawTexture(const Texture& texture, float width, float height, uint32_t rgb) {
    TextureData* d = texture.data();
    if (!d) return;
    SDL_Texture* gpu = gpuTexture(*d);
    if (!gpu) return;
    const Rect r = texture.region();
    const bool turned = texture.rotated();
    const float cw = turned ? r.height : r.width, ch = turned ? r.width : r.height;
    const float sx = texture.width() != 0 ? width / texture.width() : 0;
    const float sy = texture.height() != 0 ? height / texture.height() : 0;
    const float ox = texture.frame() ? -texture.frame()->x : 0,
                oy = texture.frame() ? -texture.frame()->y : 0;
    const float l = ox * sx, t = oy * sy, rr = (ox + cw) * sx, b = (oy + ch) * sy;
    const float u0 = r.x / float(d->width), v0 = r.y / float(d->height);
    const float u1 = (r.x + r.width) / float(d->width), v1 = (r.y + r.height) / float(d->height);
    // Corners: top-left, top-right, bottom-left, bottom-right of the picture as shown. A turned region
    // holds the picture a quarter turn clockwise, so the picture's top edge is the region's right edge.
    SDL_FPoint tl{u0, v0}, tr{u1, v0}, bl{u0, v1}, br{u1, v1};
    if (turned) tl = {u1, v0}, tr = {u1, v1}, bl = {u0, v0}, br = {u0, v1};
    const SDL_Color c = vertexColor(rgb, _alpha);
    const Point p0 = _matrix.apply({l, t}), p1 = _matrix.apply({rr, t}), p2 = _matrix.apply({l, b}),
                p3 = _matrix.apply({rr, b});
    const SDL_Vertex v[4] = {
        {{p0.x, p0.y}, c, tl}, {{p1.x, p1.y}, c, tr}, {{p2.x, p2.y}, c, bl}, {{p3.x, p3.y}, c, br}};
    batch(gpu, v);
}

void Painter::pushClip(const Rect& local) {
    flush();
    const Rect g = _matrix.transformRect(local);
    SDL_Rect r{int(std::floor(g.x)), int(std::floor(g.y)), 0, 0};
    r.w = int(std::ceil(g.right())) - r.x;
    r.h = int(std::ceil(g.bottom())) - r.y;
    if (!_clips.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&_clips.back(), &r, &out)) out = {r.x, r.y, 0, 0};
        r = out;
    }
    _clips.push_back(r);
    _clipEmpty = r.w <= 0 || r.h <= 0;
    if (!_clipEmpty) SDL_RenderSetClipRect(_renderer, &r);
}

void Painter::popClip() {
    flush();
    if (!_clips.empty()) _clips.pop_back();
    if (_clips.empty()) {
        _clipEmpty = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
    } else {
        const SDL_Rect& r = _clips.back();
        _clipEmpty = r.w <= 0 || r.h <= 0;
        if (!_clipEmpty) SDL_RenderSetClipRect(_renderer, &r);
    }
}

SDL_Texture* Painter::gpuTexture(TextureData& d) {
    if (d.disposed) return nullptr;
    if (d.gpu && d.owner == this) return d.gpu;
    if (d.gpu) d.releaseGpu();  // uploaded by another painter
    if (d.pixels.empty() && d.restore) {
        Texture handle = Texture::ofBase(d);
        d.restore(handle);
    }
    if (d.pixels.empty() && !d.target) {
        if (!d.lost) AppLog::tr("[Painter] a texture of", d.width, "x", d.height, "has no pixels to show");
        d.lost = true;
        return nullptr;
    }
    const auto access = d.target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, access, d.width, d.height);
    if (!t) {
        AppLog::tr("[Painter] cannot make a texture of", d.width, "x", d.height, SDL_GetError());
        d.lost = true;
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, d.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (!d.target) {
        SDL_UpdateTexture(t, nullptr, d.pixels.data(), d.width * 4);
        if (d.restore) {
            d.pixels.clear();
            d.pixels.shrink_to_fit();
        }
    }
    d.gpu = t;
    d.owner = this;
    d.lost = false;
    _uploaded.insert(&d);
    return t;
}

void Painter::loseContext() {
    flush();
    auto all = _uploaded;
    for (TextureData* d : all) {
        d->releaseGpu();
        d->lost = true;
    }
}

bool Painter::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    flush();
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) return false;
    if (SDL_Texture* target = SDL_GetRenderTarget(_renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    rgba.resize(size_t(width) * size_t(height) * 4);
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool Painter::savePng(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) {
        AppLog::tr("[Painter] savePng :: cannot read the frame", SDL_GetError());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) AppLog::tr("[Painter] savePng :: cannot write", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
