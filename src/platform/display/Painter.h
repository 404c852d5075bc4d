#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"

namespace platform {

class Stage;
class Texture;
struct TextureData;

// Draws display trees on one SDL renderer (not owned). Quads of the same texture and blend mode go
// out together as one SDL_RenderGeometry call; a change of texture, blend mode or clip starts the next
// batch. Everything is drawn as geometry, never as a plain copy, so the software renderer's colour-mod
// quirk never applies.
//
// Filling pixels is most of a frame's cost on a renderer without a GPU, so on GL opaque pictures and
// fills drawn at full strength replace the pixels under them instead of blending with them, and the
// clear of a frame waits for its first draw: a frame whose first opaque draw covers it is not cleared.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    // Moves to a new renderer; every GPU copy of the old one is dropped first.
    void setRenderer(SDL_Renderer* renderer);

    // Clears to the stage's colour and draws the stage, then the overlay when given (a tree outside
    // the stage, such as frame statistics); presenting is the caller's. With an area, only the pixels
    // inside it are cleared and drawn, and draws that lie wholly outside it are left out.
    void renderFrame(const Stage& stage, const DisplayObject* overlay = nullptr,
                     const SDL_Rect* area = nullptr);
    // Clears the current target to a colour (straight RGBA: 0xRRGGBBAA) and draws a tree.
    void renderTree(const DisplayObject& root, uint32_t clearRgba);
    // Batches issued by the last frame.
    int drawCalls() const { return _lastDrawCalls; }
    // What the stage would draw now, as one number: two equal numbers draw the same frame. The tree is
    // walked as a frame would walk it, but nothing reaches the renderer, so a loop can leave out a
    // frame that would only repeat the one on the screen.
    uint64_t signature(const Stage& stage);
    // True while signature() walks the tree: display objects that draw by other means than the
    // painter's calls (an offscreen composition) draw their parts here instead.
    bool measuring() const { return _measuring; }
    void addToSignature(uint64_t value) { mix(_signature, value); }

    // One draw of a signature walk: what it shows, as a number, and the target's pixels it may touch.
    struct Draw {
        uint64_t look;
        SDL_Rect area;
        bool operator==(const Draw& o) const {
            return look == o.look && area.x == o.area.x && area.y == o.area.y && area.w == o.area.w &&
                   area.h == o.area.h;
        }
    };
    // The draws of the last signature walk, in drawing order. wholeFrame: some object changed the
    // frame by other means (it drew into a picture during the frame), so only a whole frame is safe.
    const std::vector<Draw>& draws() const { return _draws; }
    std::vector<Draw> takeDraws() { return std::move(_draws); }
    bool wholeFrame() const { return _wholeFrame; }
    // The renderer is SDL's software one.
    bool software() const { return _copyUpright; }
    // Rectangles outside which the frames of two walks are the same pixels (none when they draw the
    // same). A draw found in both lists, in the same order among the other such draws, shows the
    // same pixels; the pixels of the others (old and new) are drawn again. Rectangles that lie near
    // each other are joined, and there are at most MAX_AREAS, so that scattered small changes (a
    // turning light here, a swinging sign there) cost their own pixels, not the box around them all.
    static std::vector<SDL_Rect> changedAreas(const std::vector<Draw>& before,
                                              const std::vector<Draw>& after);
    static constexpr size_t MAX_AREAS = 6;
    // Two rectangles are drawn as one when the box around both has at most this many more pixels.
    static constexpr int64_t JOIN_SLACK_PIXELS = 64 * 64;
    // Beyond this many pairs of draws, only draws in the same places of equally long lists are matched.
    static constexpr size_t LONGEST_DIFF = 1 << 16;

    // Used by display objects while they draw.
    void draw(const DisplayObject& obj);
    void drawQuad(float width, float height, uint32_t rgb);
    void drawTexture(const Texture& texture, float width, float height, uint32_t rgb);
    void pushClip(const Rect& local);
    void popClip();
    const Matrix& matrix() const { return _matrix; }
    void flush();

    // Draws into a render target: the object (when given) with the given transform, after clearing
    // to clearRgba when asked. False when the target cannot be made.
    bool drawInto(TextureData& target, const DisplayObject* obj, const Matrix& matrix, bool clear,
                  uint32_t clearRgba);
    // The painter of the running application, for render textures drawn outside a frame.
    static Painter* current();
    static void setCurrent(Painter* painter);

    // A frame as straight RGBA rows, read from the renderer's current target.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool savePng(const std::string& path);

    // As after a loss of the GPU context: every GPU copy is dropped; each texture is uploaded again
    // (or restored by its routine) when it is next drawn.
    void loseContext();
    // The GPU copy of a base, uploaded or restored as needed; nullptr when there is nothing to show.
    SDL_Texture* gpuTexture(TextureData& data);
    void forget(TextureData& data) { _uploaded.erase(&data); }

  private:
    void begin(uint32_t clearRgba, const SDL_Rect* area = nullptr);
    void end();
    void batch(SDL_Texture* texture, bool premultiplied, bool opaque, const SDL_Vertex (&v)[4]);
    // Sends the clear of the frame, when no draw has covered it yet.
    void clearIfPending();
    SDL_BlendMode sdlBlend() const;
    void clearTo(uint32_t rgba, const SDL_Rect* area = nullptr);
    static void mix(uint64_t& hash, const void* bytes, size_t size);
    template <class T>
    static void mix(uint64_t& hash, const T& value) {
        mix(hash, &value, sizeof value);
    }
    void mixState(uint64_t& hash) const;
    // The pixels a quad of the current transform may touch (a pixel's margin for smoothing), within
    // the current clip.
    SDL_Rect deviceArea(float left, float top, float right, float bottom) const;
    // Records a draw of the signature walk.
    void addDraw(uint64_t look, const SDL_Rect& area);
    // Outside the current clip: nothing of it would show.
    bool culled(const SDL_Rect& area) const { return area.w <= 0 || area.h <= 0; }
    bool copyQuarterTurned(SDL_Texture* gpu, const Texture& texture, float left, float top, float sx,
                           float sy, uint32_t rgb);

    SDL_Renderer* _renderer;
    std::unordered_set<TextureData*> _uploaded;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    SDL_Texture* _batchTexture = nullptr;
    BlendMode _batchBlend = BlendMode::Normal;
    bool _batchPremultiplied = false;
    // The batch writes its pixels as they are, without blending.
    bool _batchOpaque = false;
    // Drawing into a render target of premultiplied content.
    bool _intoPremultiplied = false;
    // The renderer takes the custom blend modes that premultiplied content needs (not the software one).
    bool _customBlend = false;
    // The software renderer samples small textures inexactly through geometry; it gets plain copies
    // for upright pictures instead.
    bool _copyUpright = false;
    // Opaque draws skip blending (GL); the software renderer blends them as before, so that the
    // screens' snapshots drawn with it stay as they were.
    bool _opaqueFill = false;
    // The clear of the frame being drawn, not sent yet: the colour and the pixels it covers.
    bool _clearPending = false;
    uint32_t _clearRgba = 0;
    SDL_Rect _clearArea{0, 0, 0, 0};
    bool _clearWhole = true;
    Matrix _matrix;
    float _alpha = 1;
    BlendMode _blend = BlendMode::Normal;
    std::vector<SDL_Rect> _clips;
    bool _clipEmpty = false;
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
    bool _measuring = false;
    uint64_t _signature = 0;
    uint64_t _drawsInto = 0;
    std::vector<Draw> _draws;
    bool _wholeFrame = false;
};

}  // namespace platform
