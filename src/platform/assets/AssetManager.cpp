/*
 * Loads queued files by extension into maps keyed by bare file name, from which the getters
 * answer. enqueueFolder() collects paths, loadQueue() sorts a copy of them so that dependencies
 * come first, and step() works through that copy in time-limited turns of the runtime clock,
 * passing each path to loadFile(). Atlases and fonts look their pictures up among those already
 * loaded, so the sort order matters. PNG files are normally entered by their header alone and
 * decoded when first drawn.
 */
#include "platform/assets/AssetManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "AppLog.h"
#include "platform/app/TimeSource.h"
#include "platform/assets/DecodeAhead.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/core/Json.h"
#include "platform/files/Files.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/FontRegistry.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Checked between files, not during one: with files of 3000 microseconds each, a turn ends after
// the third, at 9000.
constexpr int64_t TURN_BUDGET_MICROS = 8000;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
std::string extensionOf(const std::string& path) {
    return lower(fs::path(path).extension().string());
}
// Only the last extension goes: "ui/coin.big.png" becomes "coin.big". Folders are dropped too, so
// two pictures of equal name in different folders share one entry and the later load wins.
std::string nameOf(const std::string& path) {
    return fs::path(path).stem().string();
}
bool isPicture(const std::string& ext) {
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Pictures before descriptions, so that an atlas or a font finds its page.
int rank(const std::string& path) {
    const std::string ext = extensionOf(path);
    if (isPicture(ext)) return 0;
    if (ext == ".xml") return 1;
    if (ext == ".fnt") return 2;
    return 3;
}

// The size a PNG file declares in its header, without decoding it; nullopt for anything else.
std::optional<std::pair<int, int>> pngSize(const std::string& bytes) {
    // The 8-byte PNG signature, then the length 13 and the type of the IHDR chunk, which must come
    // first; width and height follow at bytes 16 and 20, hence the minimum of 24.
    static constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    if (bytes.size() < 24 || bytes.compare(0, 16, SIGNATURE, 16) != 0) return std::nullopt;
    // Big-endian, as PNG stores it: 00 00 02 80 gives 640. The uint8_t casts stop bytes above 127
    // from being sign-extended over the others.
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    const uint32_t w = be32(16), h = be32(20);
    // Larger than any texture a renderer takes: decoded now, so that the failure shows at once.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return std::pair{int(w), int(h)};
}

Texture pictureTexture(const std::string& path, const std::string& bytes, std::string* error) {
    // The pixels live on the GPU only: the file is decoded when the picture is first drawn, and read
    // again after a context loss. Most pictures of the pack are not on the first screen.
    auto decodeAgain = [path](Texture& base) {
        std::string why = "cannot read the file";
        bool shown = false;
        // Width and height were fixed when the texture was made, and atlas regions were checked
        // against them, so a file that has changed size since is refused.
        const auto show = [&](const ImageRows& rows) {
            if (rows.width == base.nativeWidth() && rows.height == base.nativeHeight())
                shown = base.uploadPixels(rows.rgba, rows.pitch);
            else
                why = "its size changed";
        };
        // A picture decoded ahead is used if there is one; otherwise the file is read and decoded
        // here. take() also returns true when show refused the rows, so a changed size is not
        // tried twice.
        const auto file = Files::resolveApp(path);
        if (!file || !DecodeAhead::take(file->string(), show))
            if (const auto again = Files::readApp(path)) decodeImageRows(*again, show, &why);
        if (!shown) {
            AppLog::tr("[AssetManager] broken picture", path, ":", why);
            // Shown as nothing from now on, rather than decoded again at every frame.
            base.dispose();
        }
    };
    if (const auto size = pngSize(bytes)) return Texture::deferred(size->first, size->second, decodeAgain);
    auto bmp = decodeImage(bytes, error);
    if (!bmp) return {};
    Texture t = Texture::fromPixels(bmp->width, bmp->height, bmp->rgba.data());
    // This picture was decoded above, so the callback serves only to bring its pixels back later.
    t.setRestore(decodeAgain);
    return t;
}

}  // namespace

// The pending turn captures this, so it must not fire after destruction.
AssetManager::~AssetManager() {
    _next.cancel();
}

void AssetManager::enqueueFolder(const std::string& folder) {
    const auto files = Files::listApp(folder);
    if (files.empty()) AppLog::tr("[AssetManager] nothing to load in", folder);
    _queue.insert(_queue.end(), files.begin(), files.end());
}

// Drops the pending turn as well; the completion callback is not called.
void AssetManager::purgeQueue() {
    _queue.clear();
    _running.clear();
    _next.cancel();
    _loading = false;
}

void AssetManager::loadQueue(Progress onProgress, std::function<void()> onComplete) {
    _onProgress = std::move(onProgress);
    _onComplete = std::move(onComplete);
    // A copy: _queue keeps its paths, so another loadQueue() without purgeQueue() loads them
    // again.
    _running = _queue;
    std::stable_sort(_running.begin(), _running.end(),
                     [](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    _done = 0;
    _loading = true;
    _next = Clocks::runtime().afterMs(0, [this] { step(); });
}

void AssetManager::step() {
    // A turn takes files until its share of a frame is spent and then lets the frame loop draw (the
    // loading screen shows its progress); the rest waits for the next turn.
    TimeSource& time = loopTime();
    const int64_t start = time.nowMicros();
    for (;;) {
        if (_done < _running.size()) {
            const std::string path = _running[_done];
            try {
                loadFile(path);
            } catch (const std::exception& e) {
                AppLog::tr("[AssetManager] cannot load", path, ":", e.what());
            }
            ++_done;
        }
        // After 3 of 4 files this is 0.75; the empty case is set apart to avoid 0 / 0.
        const double ratio =
            _running.empty() ? 1.0 : static_cast<double>(_done) / static_cast<double>(_running.size());
        if (_onProgress) _onProgress(ratio);
        if (_done >= _running.size()) break;
        if (time.nowMicros() - start >= TURN_BUDGET_MICROS) {
            _next = Clocks::runtime().nextTurn([this] { step(); });
            return;
        }
    }
    _loading = false;
    // The callback is moved out before it runs, and _loading is already false, so it may call
    // loadQueue() itself without its new callback being overwritten.
    if (auto done = std::exchange(_onComplete, nullptr)) done();
}

void AssetManager::loadFile(const std::string& path) {
    const std::string ext = extensionOf(path);
    const std::string name = nameOf(path);
    if (isPicture(ext)) return loadPicture(path, name);
    if (ext != ".xml" && ext != ".fnt" && ext != ".json") {
        AppLog::tr("[AssetManager] skips", path, ": not a kind it loads");
        return;
    }
    const auto bytes = Files::readApp(path);
    if (!bytes) {
        AppLog::tr("[AssetManager] cannot read", path);
        return;
    }
    if (ext == ".json") {
        std::string why;
        if (auto j = parseJson(*bytes, &why))
            _objects[name] = std::move(*j);
        else
            AppLog::tr("[AssetManager] broken JSON", path, ":", why);
    } else if (ext == ".fnt") {
        loadFont(path, *bytes);
    } else {
        loadAtlas(path, *bytes);
    }
}

void AssetManager::loadPicture(const std::string& path, const std::string& name) {
    const auto bytes = Files::readApp(path);
    std::string why = "cannot read the file";
    Texture t = bytes ? pictureTexture(path, *bytes, &why) : Texture();
    if (!t) {
        AppLog::tr("[AssetManager] broken picture", path, ":", why);
        return;
    }
    _textures[name] = std::move(t);
}

void AssetManager::loadAtlas(const std::string& path, const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        AppLog::tr("[AssetManager] broken XML", path);
        return;
    }
    const auto root = doc.child("TextureAtlas");
    if (!root) return;  // a description of another kind: nothing the game asks for by name
    const std::string image = nameOf(root.attribute("imagePath").as_string());
    // The page is found by bare name: an imagePath of "img/ui.png" looks for "ui", and without an
    // imagePath the XML's own name is used. It must be in _textures by now, which rank() arranges
    // within one queue.
    auto page = _textures.find(image.empty() ? nameOf(path) : image);
    if (page == _textures.end()) {
        AppLog::tr("[AssetManager] the atlas", path, "has no picture", image);
        return;
    }
    Atlas atlas;
    for (const auto& s : root.children("SubTexture")) {
        const std::string n = s.attribute("name").as_string();
        const Rect region{s.attribute("x").as_float(), s.attribute("y").as_float(),
                          s.attribute("width").as_float(), s.attribute("height").as_float()};
        std::optional<Rect> frame;
        if (s.attribute("frameWidth"))
            frame = Rect{s.attribute("frameX").as_float(), s.attribute("frameY").as_float(),
                         s.attribute("frameWidth").as_float(), s.attribute("frameHeight").as_float()};
        if (n.empty() || region.empty()) continue;
        const Texture& pic = page->second;
        // Negating the whole test also catches NaN coordinates, for which the comparisons are
        // false. In a picture 1024 wide, x 1000 with width 50 ends at 1050 and is left out.
        if (!(region.x >= 0 && region.y >= 0 && region.right() <= float(pic.nativeWidth()) &&
              region.bottom() <= float(pic.nativeHeight()))) {
            AppLog::tr("[AssetManager] the atlas", path, "has", n, "outside its picture; left out");
            continue;
        }
        // A repeated name replaces its region but is listed once, so order and regions keep the
        // same names.
        if (!atlas.regions.contains(n)) atlas.order.push_back(n);
        atlas.regions[n] = Texture::sub(page->second, region, frame, s.attribute("rotated").as_bool());
    }
    // Plain text order, so "run10" comes before "run2"; numbered frames need leading zeros to stay
    // in sequence.
    std::sort(atlas.order.begin(), atlas.order.end(),
              [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    _atlases[nameOf(path)] = std::move(atlas);
}

void AssetManager::loadFont(const std::string& path, const std::string& xml) {
    std::string why;
    // Pages are looked up through getTexture(), so a page may be a loaded picture or a region of
    // an atlas; both rank before fonts.
    auto font = BitmapFont::parse(
        xml, [&](const std::string& file) { return getTexture(nameOf(file)); }, nameOf(path), &why);
    if (!font) {
        AppLog::tr("[AssetManager] broken font", path, ":", why);
        return;
    }
    // Font pages keep their pixels once decoded: glowing text is drawn from them.
    for (int i = 0; i < font->pageCount(); ++i) Texture(font->page(i)).setKeepPixels(true);
    std::shared_ptr<BitmapFont> shared(std::move(font));
    _fonts[shared->name()] = shared;
    FontRegistry::add(shared);
}

void AssetManager::addTexture(const std::string& name, Texture texture) {
    _textures[name] = std::move(texture);
}

// With the same region name in two atlases, the atlas whose name sorts first wins, as the map is
// walked in key order.
Texture AssetManager::getTexture(const std::string& name) const {
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    for (const auto& [atlasName, atlas] : _atlases)
        if (auto r = atlas.regions.find(name); r != atlas.regions.end()) return r->second;
    return {};
}

std::optional<std::vector<std::string>> AssetManager::atlasRegionNames(const std::string& atlas) const {
    auto it = _atlases.find(atlas);
    if (it == _atlases.end()) return std::nullopt;
    return it->second.order;
}

// Unlike atlasRegionNames(), this gives the same empty list for an unknown atlas as for one
// without regions.
std::vector<Texture> AssetManager::atlasTextures(const std::string& atlas) const {
    std::vector<Texture> out;
    auto it = _atlases.find(atlas);
    if (it == _atlases.end()) return out;
    for (const auto& n : it->second.order) out.push_back(it->second.regions.at(n));
    return out;
}

// The pointer goes into the map: it stays good while other files load, but purge() ends it, and
// loading the same name again changes the object behind it.
const nlohmann::json* AssetManager::getObject(const std::string& name) const {
    auto it = _objects.find(name);
    return it == _objects.end() ? nullptr : &it->second;
}

std::shared_ptr<BitmapFont> AssetManager::getFont(const std::string& name) const {
    auto it = _fonts.find(name);
    return it == _fonts.end() ? nullptr : it->second;
}

// The queue goes first so that no later turn refills the maps. Regions are dropped without a
// dispose() of their own, being cut from pictures held in _textures.
void AssetManager::purge() {
    purgeQueue();
    for (auto& [n, t] : _textures) t.dispose();
    _textures.clear();
    _atlases.clear();
    _objects.clear();
    _fonts.clear();
}

}  // namespace platform
