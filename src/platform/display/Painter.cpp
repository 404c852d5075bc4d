#include "platform/display/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "AppLog.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureData.h"

namespace platform {

namespace {
constexpr size_t MAX_BATCH_VERTICES = 4 * 4096;
constexpr uint64_t HASH_BASIS = 0xcbf29ce484222325ull;

Painter* g_current = nullptr;

SDL_Color vertexColor(uint32_t rgb, float alpha, bool premultiplied) {
    const float k = premultiplied ? alpha : 1;
    return {uint8_t(std::lround(float(rgb >> 16 & 0xff) * k)),
            uint8_t(std::lround(float(rgb >> 8 & 0xff) * k)), uint8_t(std::lround(float(rgb & 0xff) * k)),
            uint8_t(std::lround(alpha * 255))};
}

SDL_BlendMode custom(SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendFactor srcA, SDL_BlendFactor dstA) {
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, srcA, dstA, SDL_BLENDOPERATION_ADD);
}

bool takesCustomBlend(SDL_Renderer* r) {
    if (!r) return false;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t) return false;
    const bool ok =
        SDL_SetTextureBlendMode(t, custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)) == 0;
    SDL_DestroyTexture(t);
    return ok;
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The pixels of the renderer's current target.
SDL_Rect targetRect(SDL_Renderer* r) {
    SDL_Rect out{0, 0, 0, 0};
    if (SDL_Texture* target = SDL_GetRenderTarget(r))
        SDL_QueryTexture(target, nullptr, nullptr, &out.w, &out.h);
    else
        SDL_GetRendererOutputSize(r, &out.w, &out.h);
    return out;
}

// True when the quad's corners are the four corners of an upright rectangle that holds the whole
// of the given one. Its two triangles then leave no pixel of it undrawn.
bool covers(const SDL_Vertex (&v)[4], const SDL_Rect& r) {
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& q : v) {
        x0 = std::min(x0, q.position.x), y0 = std::min(y0, q.position.y);
        x1 = std::max(x1, q.position.x), y1 = std::max(y1, q.position.y);
    }
    int corners = 0;
    for (const SDL_Vertex& q : v) {
        const bool left = q.position.x == x0, top = q.position.y == y0;
        if ((!left && q.position.x != x1) || (!top && q.position.y != y1)) return false;
        corners |= 1 << (int(left) * 2 + int(top));
    }
    return corners == 0b1111 && x0 <= float(r.x) && y0 <= float(r.y) && x1 >= float(r.x + r.w) &&
           y1 >= float(r.y + r.h);
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer)
    : _renderer(renderer),
      _customBlend(takesCustomBlend(renderer)),
      _copyUpright(isSoftware(renderer)),
      _opaqueFill(renderer && !_copyUpright) {
    _vertices.reserve(MAX_BATCH_VERTICES);
    _indices.reserve(MAX_BATCH_VERTICES / 4 * 6);
}

Painter* Painter::current() {
    return g_current;
}
void Painter::setCurrent(Painter* painter) {
    g_current = painter;
}

Painter::~Painter() {
    if (g_current == this) g_current = nullptr;
    auto all = _uploaded;
    for (TextureData* d : all) d->releaseGpu();
}

void Painter::setRenderer(SDL_Renderer* renderer) {
    loseContext();
    _renderer = renderer;
    _customBlend = takesCustomBlend(renderer);
    _copyUpright = isSoftware(renderer);
    _opaqueFill = renderer && !_copyUpright;
}

void Painter::renderFrame(const Stage& stage, const DisplayObject* overlay, const SDL_Rect* area) {
    begin((stage.color() << 8) | 0xff, area);
    draw(stage);
    if (overlay) draw(*overlay);
    end();
}

uint64_t Painter::signature(const Stage& stage) {
    _measuring = true;
    _signature = HASH_BASIS;
    _draws.clear();
    _wholeFrame = false;
    _matrix = {};
    _alpha = 1;
    _blend = BlendMode::Normal;
    _clips.clear();
    _clipEmpty = false;
    mix(_signature, stage.color());
    mix(_signature, stage.stageWidth());
    mix(_signature, stage.stageHeight());
    draw(stage);
    _clips.clear();
    _clipEmpty = false;
    _measuring = false;
    return _signature;
}

void Painter::mix(uint64_t& hash, const void* bytes, size_t size) {
    // FNV-1a: the walk is small beside a frame's drawing, and a collision only keeps one frame back.
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ b[i]) * 0x100000001b3ull;
}

void Painter::mixState(uint64_t& hash) const {
    mix(hash, _matrix);
    mix(hash, _alpha);
    mix(hash, _blend);
}

SDL_Rect Painter::deviceArea(float left, float top, float right, float bottom) const {
    if (_clipEmpty) return {0, 0, 0, 0};
    const Point p[4] = {_matrix.apply({left, top}), _matrix.apply({right, top}),
                        _matrix.apply({left, bottom}), _matrix.apply({right, bottom})};
    float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
    for (const Point& q : p)
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    // Far beyond any screen, and what a broken transform gives, counts as everywhere.
    constexpr float FAR = 1e7f;
    auto low = [](float v) { return v >= -FAR && v <= FAR ? int(std::floor(v)) - 1 : -int(FAR); };
    auto high = [](float v) { return v >= -FAR && v <= FAR ? int(std::ceil(v)) + 1 : int(FAR); };
    SDL_Rect r{low(x0), low(y0), 0, 0};
    r.w = high(x1) - r.x;
    r.h = high(y1) - r.y;
    if (!_clips.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&_clips.back(), &r, &out)) return {0, 0, 0, 0};
        r = out;
    }
    return r;
}

void Painter::addDraw(uint64_t look, const SDL_Rect& area) {
    // The same draw under another clip shows other pixels.
    if (!_clips.empty()) mix(look, _clips.back());
    mix(_signature, look);
    if (!culled(area)) _draws.push_back({look, area});
}

namespace {

int64_t pixelsOf(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? int64_t(r.w) * r.h : 0;
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// What drawing two rectangles as one costs beyond drawing each.
int64_t joinCost(const SDL_Rect& a, const SDL_Rect& b) {
    return pixelsOf(unionOf(a, b)) - pixelsOf(a) - pixelsOf(b);
}

}  // namespace

std::vector<SDL_Rect> Painter::changedAreas(const std::vector<Draw>& before, const std::vector<Draw>& after) {
    const size_t shorter = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const size_t was = before.size() - tail - head, now = after.size() - tail - head;
    const Draw* const old = before.data() + head;
    const Draw* const fresh = after.data() + head;
    // Draws kept on both sides in the same order: a pixel that no other draw touches gets the same
    // draws in the same order in both frames. The longest such run of the two middles keeps the most.
    std::vector<bool> oldKept(was, false), freshKept(now, false);
    if (was > 0 && now > 0 && (was + 1) * (now + 1) <= LONGEST_DIFF) {
        // longest[i][j]: the longest common run of old[i..] and fresh[j..].
        std::vector<uint16_t> longest((was + 1) * (now + 1), 0);
        auto at = [&](size_t i, size_t j) -> uint16_t& { return longest[i * (now + 1) + j]; };
        for (size_t i = was; i-- > 0;)
            for (size_t j = now; j-- > 0;)
                at(i, j) = old[i] == fresh[j] ? uint16_t(at(i + 1, j + 1) + 1)
                                              : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < was && j < now;) {
            if (old[i] == fresh[j]) {
                oldKept[i++] = true;
                freshKept[j++] = true;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    } else if (was == now) {
        for (size_t i = 0; i < was; ++i) {
            oldKept[i] = old[i] == fresh[i];
            freshKept[i] = oldKept[i];
        }
    }
    std::vector<SDL_Rect> areas;
    auto add = [&areas](const SDL_Rect& r) {
        if (r.w <= 0 || r.h <= 0) return;
        // Rectangles so near that one covering both costs little more are drawn as one.
        for (SDL_Rect& a : areas)
            if (joinCost(a, r) <= JOIN_SLACK_PIXELS) {
                a = unionOf(a, r);
                return;
            }
        areas.push_back(r);
    };
    for (size_t i = 0; i < was; ++i)
        if (!oldKept[i]) add(old[i].area);
    for (size_t j = 0; j < now; ++j)
        if (!freshKept[j]) add(fresh[j].area);
    // Joining may bring a rectangle near another; too many are joined where it costs least.
    for (bool joined = true; joined;) {
        joined = false;
        size_t bestA = 0, bestB = 0;
        int64_t best = -1;
        for (size_t a = 0; a < areas.size(); ++a)
            for (size_t b = a + 1; b < areas.size(); ++b) {
                const int64_t cost = joinCost(areas[a], areas[b]);
                if (best < 0 || cost < best) best = cost, bestA = a, bestB = b;
            }
        if (best >= 0 && (best <= JOIN_SLACK_PIXELS || areas.size() > MAX_AREAS)) {
            areas[bestA] = unionOf(areas[bestA], areas[bestB]);
            areas.erase(areas.begin() + std::ptrdiff_t(bestB));
            joined = true;
        }
    }
    return areas;
}

void Painter::renderTree(const DisplayObject& root, uint32_t clearRgba) {
    begin(clearRgba);
    draw(root);
    end();
}

void Painter::begin(uint32_t clearRgba, const SDL_Rect* area) {
    _drawCalls = 0;
    _matrix = {};
    _alpha = 1;
    _blend = BlendMode::Normal;
    _clips.clear();
    _clipEmpty = false;
    if (area) {
        // The area is the clip beneath every other: popping the others comes back to it.
        _clips.push_back(*area);
        _clipEmpty = area->w <= 0 || area->h <= 0;
    }
    SDL_RenderSetClipRect(_renderer, area);
    _clearPending = true;
    _clearRgba = clearRgba;
    _clearWhole = area == nullptr;
    _clearArea = area ? *area : targetRect(_renderer);
}

void Painter::clearIfPending() {
    if (!_clearPending) return;
    _clearPending = false;
    clearTo(_clearRgba, _clearWhole ? nullptr : &_clearArea);
}

void Painter::clearTo(uint32_t rgba, const SDL_Rect* area) {
    float r = float(rgba >> 24), g = float(rgba >> 16 & 0xff), b = float(rgba >> 8 & 0xff);
    const float a = float(rgba & 0xff);
    if (_intoPremultiplied) r *= a / 255, g *= a / 255, b *= a / 255;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, uint8_t(std::lround(r)), uint8_t(std::lround(g)),
                           uint8_t(std::lround(b)), uint8_t(a));
    // A clear would ignore the clip.
    if (area)
        SDL_RenderFillRect(_renderer, area);
    else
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
    if (_batchOpaque) return SDL_BLENDMODE_NONE;
    const bool add = _batchBlend == BlendMode::Add;
    if (!_customBlend || (!_batchPremultiplied && !_intoPremultiplied))
        return add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Premultiplied sources add their colour as it is; straight ones are multiplied by their alpha.
    // A premultiplied target keeps its alpha as coverage.
    const SDL_BlendFactor src = _batchPremultiplied ? SDL_BLENDFACTOR_ONE : SDL_BLENDFACTOR_SRC_ALPHA;
    if (add) return custom(src, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE);
    return custom(src, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                  SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
}

void Painter::batch(SDL_Texture* texture, bool premultiplied, bool opaque, const SDL_Vertex (&v)[4]) {
    if (_clipEmpty) return;
    // Full alpha over the pixels under it: blending would give the picture's own pixels.
    const bool solid = opaque && _opaqueFill && _alpha >= 1 && _blend == BlendMode::Normal;
    if (_clearPending && solid && _clearArea.w > 0 && _clearArea.h > 0 && covers(v, _clearArea)) {
        // Nothing has gone out this frame yet, and this draw hides the clear and whatever the
        // batch holds so far.
        _clearPending = false;
        _vertices.clear();
        _indices.clear();
    }
    if (!_vertices.empty() && (texture != _batchTexture || _blend != _batchBlend || solid != _batchOpaque ||
                               _vertices.size() + 4 > MAX_BATCH_VERTICES))
        flush();
    _batchTexture = texture;
    _batchBlend = _blend;
    _batchPremultiplied = premultiplied;
    _batchOpaque = solid;
    const int base = int(_vertices.size());
    _vertices.insert(_vertices.end(), v, v + 4);
    for (int i : {0, 1, 2, 1, 3, 2}) _indices.push_back(base + i);
}

void Painter::flush() {
    if (_measuring) return;
    // Whatever goes out next (a batch, a copy, a clip, another target) comes after the clear.
    clearIfPending();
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
    if (_measuring) {
        uint64_t look = HASH_BASIS;
        mixState(look);
        mix(look, width);
        mix(look, height);
        mix(look, rgb);
        addDraw(look, deviceArea(0, 0, width, height));
        return;
    }
    if (!_clips.empty() && culled(deviceArea(0, 0, width, height))) return;
    const SDL_Color c = vertexColor(rgb, _alpha, false);
    // The software renderer fills the pixels an upright rectangle's edges fall in: a fill a hair short
    // of a pixel's boundary (959.9999 from a scale's rounding) would leave that column out, a seam at
    // the screen's edge. Its corners go to the nearest boundaries, as its copies' edges do.
    const bool snap = _copyUpright && std::abs(_matrix.b) < 1e-4f && std::abs(_matrix.c) < 1e-4f;
    const auto corner = [&](float x, float y) {
        const Point p = _matrix.apply({x, y});
        return snap ? Point{std::round(p.x), std::round(p.y)} : p;
    };
    const Point p0 = corner(0, 0), p1 = corner(width, 0), p2 = corner(0, height), p3 = corner(width, height);
    const SDL_Vertex v[4] = {{{p0.x, p0.y}, c, {0, 0}},
                             {{p1.x, p1.y}, c, {0, 0}},
                             {{p2.x, p2.y}, c, {0, 0}},
                             {{p3.x, p3.y}, c, {0, 0}}};
    batch(nullptr, false, true, v);
}

void Painter::drawTexture(const Texture& texture, float width, float height, uint32_t rgb) {
    TextureData* d = texture.data();
    if (!d) return;
    if (_measuring && d->disposed) return;
    const Rect r = texture.region();
    const bool turned = texture.rotated();
    const float cw = turned ? r.height : r.width, ch = turned ? r.width : r.height;
    const float sx = texture.width() != 0 ? width / texture.width() : 0;
    const float sy = texture.height() != 0 ? height / texture.height() : 0;
    const float ox = texture.frame() ? -texture.frame()->x : 0,
                oy = texture.frame() ? -texture.frame()->y : 0;
    const float l = ox * sx, t = oy * sy, rr = (ox + cw) * sx, b = (oy + ch) * sy;
    if (_measuring) {
        uint64_t look = HASH_BASIS;
        mixState(look);
        mix(look, d);
        mix(look, d->version);
        mix(look, d->smooth);
        mix(look, texture.region());
        mix(look, texture.rotated());
        mix(look, texture.frame() ? *texture.frame() : Rect{});
        mix(look, width);
        mix(look, height);
        mix(look, rgb);
        addDraw(look, deviceArea(l, t, rr, b));
        return;
    }
    // Left out before its picture is uploaded (or decoded) at all.
    if (!_clips.empty() && culled(deviceArea(l, t, rr, b))) return;
    SDL_Texture* gpu = gpuTexture(*d);
    if (!gpu) return;
    const float u0 = r.x / float(d->width), v0 = r.y / float(d->height);
    const float u1 = (r.x + r.width) / float(d->width), v1 = (r.y + r.height) / float(d->height);
    // Corners: top-left, top-right, bottom-left, bottom-right of the picture as shown. A turned region
    // holds the picture a quarter turn clockwise, so the picture's top edge is the region's right edge.
    SDL_FPoint tl{u0, v0}, tr{u1, v0}, bl{u0, v1}, br{u1, v1};
    if (turned) tl = {u1, v0}, tr = {u1, v1}, bl = {u0, v0}, br = {u0, v1};
    if (_copyUpright && copyQuarterTurned(gpu, texture, l, t, sx, sy, rgb)) return;
    const bool pre = d->premultiplied && _customBlend;
    const SDL_Color c = vertexColor(rgb, _alpha, pre);
    const Point p0 = _matrix.apply({l, t}), p1 = _matrix.apply({rr, t}), p2 = _matrix.apply({l, b}),
                p3 = _matrix.apply({rr, b});
    const SDL_Vertex v[4] = {
        {{p0.x, p0.y}, c, tl}, {{p1.x, p1.y}, c, tr}, {{p2.x, p2.y}, c, bl}, {{p3.x, p3.y}, c, br}};
    batch(gpu, pre, d->opaque, v);
}

bool Painter::copyQuarterTurned(SDL_Texture* gpu, const Texture& texture, float left, float top, float sx,
                                float sy, uint32_t rgb) {
    // From the region's own pixels to the screen: the region turned upright when stored turned,
    // placed and scaled in the image, then the image's transform.
    const Rect r = texture.region();
    const Matrix upright = texture.rotated() ? Matrix{0, -1, 1, 0, 0, r.width} : Matrix{};
    const Matrix m = _matrix * Matrix{sx, 0, 0, sy, left, top} * upright;
    constexpr float eps = 1e-4f;
    const bool straight = std::abs(m.b) < eps && std::abs(m.c) < eps;
    const bool quarter = std::abs(m.a) < eps && std::abs(m.d) < eps;
    if (!straight && !quarter) return false;
    if (_clipEmpty) return true;
    flush();
    // m = turn(angle) * scale(w, +-h): SDL flips in the source first, then turns clockwise about the centre.
    const double angle = std::round(std::atan2(m.b, m.a) * 2 / M_PI) * 90;
    const float w = std::hypot(m.a, m.b), h = std::hypot(m.c, m.d);
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    const Point centre = m.apply({r.width / 2, r.height / 2});
    SDL_FRect dst{centre.x - w * r.width / 2, centre.y - h * r.height / 2, w * r.width, h * r.height};
    {
        // The software renderer truncates a copy's place and its size each alone, so pictures that
        // meet at a fraction of a pixel (the slices of a plate) show a gap between them. Each edge of
        // what shows on the screen is rounded alone here: pictures that meet still meet. A quarter
        // turn swaps the sides on the screen, about the same centre.
        const bool across = std::fmod(std::abs(angle), 180.0) != 0;
        const float sw = across ? dst.h : dst.w, sh = across ? dst.w : dst.h;
        const float left = std::round(centre.x - sw / 2), right = std::round(centre.x + sw / 2);
        const float top = std::round(centre.y - sh / 2), bottom = std::round(centre.y + sh / 2);
        const float w2 = right - left, h2 = bottom - top, cx = (left + right) / 2, cy = (top + bottom) / 2;
        dst = across ? SDL_FRect{cx - h2 / 2, cy - w2 / 2, h2, w2} : SDL_FRect{left, top, w2, h2};
    }
    const SDL_Rect src{int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.width)),
                       int(std::lround(r.height))};
    // Colour and alpha are set before every copy: a copy would otherwise inherit the tint of an earlier
    // geometry draw of the same texture.
    SDL_SetTextureColorMod(gpu, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    SDL_SetTextureAlphaMod(gpu, uint8_t(std::lround(_alpha * 255)));
    _batchBlend = _blend;
    _batchPremultiplied = false;
    _batchOpaque = false;
    SDL_SetTextureBlendMode(gpu, sdlBlend());
    SDL_RenderCopyExF(_renderer, gpu, &src, &dst, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(gpu, 255, 255, 255);
    SDL_SetTextureAlphaMod(gpu, 255);
    ++_drawCalls;
    return true;
}

void Painter::pushClip(const Rect& local) {
    flush();
    const Rect g = _matrix.transformRect(local);
    if (_measuring) mix(_signature, g);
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
    if (!_clipEmpty && !_measuring) SDL_RenderSetClipRect(_renderer, &r);
}

void Painter::popClip() {
    flush();
    if (_measuring) {
        mix(_signature, _clips.size());
        if (!_clips.empty()) _clips.pop_back();
        _clipEmpty = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
        return;
    }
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
    // Pixels that are gone are refilled by their routine straight into the new GPU copy, so that a
    // large picture decoded at its first draw never sits in memory twice.
    const bool refill = d.pixels.empty() && d.restore && !d.target;
    const bool wasLost = d.lost;
    auto nothingToShow = [&d]() -> SDL_Texture* {
        if (!d.lost) AppLog::tr("[Painter] a texture of", d.width, "x", d.height, "has no pixels to show");
        d.lost = true;
        return nullptr;
    };
    if (d.pixels.empty() && !d.target && !refill) return nothingToShow();
    const auto access = d.target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, access, d.width, d.height);
    if (!t) {
        AppLog::tr("[Painter] cannot make a texture of", d.width, "x", d.height, SDL_GetError());
        d.lost = true;
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, d.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (!d.target && !refill) {
        SDL_UpdateTexture(t, nullptr, d.pixels.data(), d.width * 4);
        d.opaque = TextureData::allOpaque(d.pixels);
        if (d.restore && !d.keepPixels) {
            d.pixels.clear();
            d.pixels.shrink_to_fit();
        }
    }
    d.gpu = t;
    d.owner = this;
    d.lost = false;
    _uploaded.insert(&d);
    if (refill) {
        const uint64_t before = d.version;
        Texture handle = Texture::ofBase(d);
        d.restore(handle);
        if (d.disposed) return nullptr;  // the routine found its picture broken; the copy is gone
        if (d.version == before) {
            d.releaseGpu();
            d.lost = wasLost;
            return nothingToShow();
        }
    }
    if (d.target) {
        d.premultiplied = _customBlend;
        drawInto(d, nullptr, {}, true, 0);
        if (d.restore) {
            Texture handle = Texture::ofBase(d);
            d.restore(handle);
        }
    }
    return d.gpu;
}

bool Painter::drawInto(TextureData& target, const DisplayObject* obj, const Matrix& matrix, bool clear,
                       uint32_t clearRgba) {
    if (!target.target) return false;
    if (_measuring) {
        // Drawing into a picture from inside a frame changes what the frame shows, where nobody knows.
        mix(_signature, ++_drawsInto);
        _wholeFrame = true;
        return true;
    }
    flush();
    ++target.version;
    SDL_Texture* gpu = target.gpu && target.owner == this ? target.gpu : gpuTexture(target);
    if (!gpu) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    const Matrix savedMatrix = _matrix;
    const float savedAlpha = _alpha;
    const BlendMode savedBlend = _blend;
    const bool savedInto = _intoPremultiplied, savedEmpty = _clipEmpty;
    auto savedClips = std::move(_clips);
    _clips.clear();
    _clipEmpty = false;
    SDL_SetRenderTarget(_renderer, gpu);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _intoPremultiplied = target.premultiplied;
    if (clear) clearTo(clearRgba);
    if (obj && obj->visible() && obj->alpha() > 0) {
        _matrix = matrix;
        _alpha = obj->alpha();
        _blend = obj->blendMode() == BlendMode::Auto ? BlendMode::Normal : obj->blendMode();
        obj->render(*this);
        flush();
    }
    SDL_SetRenderTarget(_renderer, previous);
    _matrix = savedMatrix;
    _alpha = savedAlpha;
    _blend = savedBlend;
    _intoPremultiplied = savedInto;
    _clips = std::move(savedClips);
    _clipEmpty = savedEmpty;
    if (!_clips.empty() && !_clipEmpty)
        SDL_RenderSetClipRect(_renderer, &_clips.back());
    else
        SDL_RenderSetClipRect(_renderer, nullptr);
    return true;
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
