/*
 * Builds small fonts, lays out and draws text with them, and reads back the measures and the
 * images that a text field puts among its children. Those children are built while a frame is
 * rendered, so a test renders before it reads them and again after it changes a setting. The
 * bitmap font has round numbers that allow exact positions; vector faces come from files and are
 * checked by comparisons and bounds. The font registry and the log are shared between tests, so
 * the fixture empties them before each one.
 */
#include "platform/text/TextField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "platform/app/TestDriver.h"
#include "platform/display/Image.h"
#include "platform/files/Files.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/VectorFont.h"

using namespace platform;

namespace {
// A font of size 10 on a 32 x 8 page: "A" and "V" 4 px wide, advance 5, kerned by -2 as "AV".
const char* FNT = R"(<?xml version="1.0"?>
<font>
  <info face="Tiny" size="10"/>
  <common lineHeight="12" base="9" scaleW="32" scaleH="8" pages="1"/>
  <pages><page id="0" file="tiny.png"/></pages>
  <chars count="3">
    <char id="65" x="0" y="0" width="4" height="8" xoffset="0" yoffset="1" xadvance="5" page="0"/>
    <char id="86" x="4" y="0" width="4" height="8" xoffset="1" yoffset="1" xadvance="5" page="0"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="3" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
</font>)";

// 32 x 8 pixels of 4 bytes each make 1024 bytes, all 255: an opaque white page.
Texture page() {
    std::vector<uint8_t> px(32 * 8 * 4, 255);
    return Texture::fromPixels(32, 8, px.data());
}

// The loader gives an empty texture for any file but tiny.png. A parse failure is recorded here
// and null is returned, so a caller that uses the font directly has to check it.
std::shared_ptr<BitmapFont> tinyFont() {
    std::string error;
    auto f = BitmapFont::parse(
        FNT, [](const std::string& file) { return file == "tiny.png" ? page() : Texture(); }, "tiny", &error);
    EXPECT_TRUE(f) << error;
    return std::shared_ptr<BitmapFont>(std::move(f));
}

// Positions come in child order. With a glow, the first entry would be the glow and not a glyph.
std::vector<float> glyphXs(const TextField& field) {
    std::vector<float> xs;
    for (int i = 0; i < field.numChildren(); ++i) xs.push_back(field.childAt(i)->x());
    return xs;
}

std::string dejaVu(const char* file) {
    return Files::readFile(std::string("/usr/share/fonts/truetype/dejavu/") + file).value_or("");
}
}  // namespace

class TextFieldTest : public ::testing::Test {
  protected:
    // The font is added after the reset, which would otherwise remove it again.
    void SetUp() override {
        FontRegistry::reset();
        AppLog::clear();
        FontRegistry::add(tinyFont());
    }
    void TearDown() override { FontRegistry::reset(); }
    // Puts the field on the stage and draws a frame, which builds its glyphs.
    TextField* show(std::unique_ptr<TextField> f) {
        // The stage takes ownership; the returned pointer is good only while the field stays
        // there.
        auto* raw = driver.stage().addChild(std::move(f));
        driver.app().render();
        return raw;
    }
    TestDriver driver;
};

TEST_F(TextFieldTest, BitmapFontParsesGlyphsKerningAndPages) {
    auto font = tinyFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "Tiny");
    // 5 + 5 - 2 = 8 with kerning, 10 without it. At size 20 the scale is 2, which gives 16, and
    // the line height of 12 becomes 24.
    EXPECT_EQ(font->measure("AV", 10, true, false), 8);
    EXPECT_EQ(font->measure("AV", 10, false, false), 10);
    EXPECT_EQ(font->measure("AV", 20, true, false), 16);
    EXPECT_EQ(font->measure("A?V", 10, false, false), 10) << "a glyph the font lacks takes no room";
    EXPECT_EQ(font->lineHeight(20), 24);

    std::string error;
    // An empty texture stands for a page that could not be loaded, and the error must name the
    // file.
    EXPECT_FALSE(BitmapFont::parse(
        FNT, [](const std::string&) { return Texture(); }, "x", &error));
    EXPECT_NE(error.find("missing page tiny.png"), std::string::npos);
    EXPECT_FALSE(BitmapFont::parse(
        "<font><info", [](const std::string&) { return page(); }, "x", &error));
}

// A font file whose measures are no numbers or far past any real face is broken, not drawn.
TEST_F(TextFieldTest, BitmapFontWithMetricsOutOfRangeIsRefused) {
    // Only the first match is replaced: width="0" hits the space glyph and xoffset="1" the V. A
    // text that is not found is reported, and then replace throws.
    auto with = [](std::string from, const std::string& to) {
        const size_t at = std::string(FNT).find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return std::string(FNT).replace(at, from.size(), to);
    };
    // The cases mix values that are no finite numbers with finite ones far out of range. 1e39
    // belongs to both, being past the largest float of about 3.4e38.
    const std::string cases[] = {
        with("lineHeight=\"12\"", "lineHeight=\"inf\""),
        with("lineHeight=\"12\"", "lineHeight=\"100000\""),
        with("size=\"10\"", "size=\"1e39\""),
        with("size=\"10\"", "size=\"nan\""),
        with("size=\"10\"", "size=\"0.0001\""),
        with("base=\"9\"", "base=\"-1e30\""),
        with("xadvance=\"3\"", "xadvance=\"1e30\""),
        with("xoffset=\"1\"", "xoffset=\"nan\""),
        with("yoffset=\"0\"", "yoffset=\"-inf\""),
        with("width=\"0\"", "width=\"inf\""),
        with("amount=\"-2\"", "amount=\"-1e20\""),
    };
    for (const std::string& fnt : cases) {
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(
            fnt, [](const std::string&) { return page(); }, "x", &error))
            << fnt;
        // The message is checked too, so a refusal for another reason, such as broken XML, does
        // not count.
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
}

// The largest measures a font may have, in a large field: the glow's bitmap stays bounded.
TEST_F(TextFieldTest, GlowOfAHugeTextHasABoundedPicture) {
    std::string fnt = FNT;
    // In this font an A at size 500 advances 4096 * 500 = 2048000 px, about twice the width of the
    // field.
    for (auto [from, to] : {std::pair<std::string, std::string>{"size=\"10\"", "size=\"1\""},
                            {"lineHeight=\"12\"", "lineHeight=\"4096\""},
                            {"xadvance=\"5\"", "xadvance=\"4096\""}})
        fnt.replace(fnt.find(from), from.size(), to);
    std::string error;
    auto font = BitmapFont::parse(
        fnt, [](const std::string&) { return page(); }, "Huge", &error);
    ASSERT_TRUE(font) << error;
    FontRegistry::add(std::shared_ptr<BitmapFont>(std::move(font)));
    auto f = std::make_unique<TextField>(1e6f, 1e6f, "AAAA", "Huge", 500);
    f->setGlow(TextField::Glow{0xffd36a, 2, 1});
    auto* field = show(std::move(f));
    // Child 0 is the glow, so a count above one shows that there are glyphs in front of it.
    ASSERT_GT(field->numChildren(), 1);
    EXPECT_LE(field->childAt(0)->width(), 2048 + 1 + 2 * 4);
}

TEST_F(TextFieldTest, BitmapGlyphsStandWhereLayoutAndKerningPutThem) {
    auto f = std::make_unique<TextField>(100, 20, "AV", "Tiny", 10, 0x00ff00);
    f->setHAlign(HAlign::Left);
    f->setVAlign(VAlign::Top);
    auto* field = show(std::move(f));
    EXPECT_EQ(glyphXs(*field), (std::vector<float>{0, 4})) << "V: 5 advance - 2 kerning + 1 offset";
    // The line starts at 0 with top alignment, so y is just the glyph's yoffset of 1.
    EXPECT_EQ(field->childAt(0)->y(), 1);
    EXPECT_EQ(static_cast<Image*>(field->childAt(0))->color(), 0x00ff00u);

    // Without kerning the text is 10 wide and starts at 90. A stands at 90 and V at 90 + 5 + 1 =
    // 96.
    field->setHAlign(HAlign::Right);
    field->setKerning(false);
    driver.app().render();
    EXPECT_EQ(glyphXs(*field), (std::vector<float>{90, 96}));
    field->setBold(true);
    driver.app().render();
    EXPECT_EQ(field->numChildren(), 4) << "bold draws each glyph twice";
    EXPECT_EQ(field->width(), 100) << "the box is the bounds";
    // This point is in the last pixel of the 100 x 20 box, well below the glyphs, so the box and
    // not the ink must take the hit.
    EXPECT_EQ(field->hitTest({99, 19}), field);
}

TEST_F(TextFieldTest, UnknownFaceShowsInTheDefaultFaceAndIsLoggedOnce) {
    FontRegistry::setDefaultFace("Tiny");
    auto* a = show(std::make_unique<TextField>(50, 20, "A", "Times New Roman", 10));
    // A second field asks for the same missing face, which must not add a second log line.
    show(std::make_unique<TextField>(50, 20, "V", "Times New Roman", 10));
    EXPECT_EQ(a->numChildren(), 1);
    const std::string& log = AppLog::text();
    const size_t first = log.find("no face Times New Roman");
    ASSERT_NE(first, std::string::npos);
    // The search goes on just past the first match, so any repeat would be found.
    EXPECT_EQ(log.find("no face Times New Roman", first + 1), std::string::npos);
}

TEST_F(TextFieldTest, GlowIsALayerBehindTheText) {
    auto f = std::make_unique<TextField>(100, 20, "AVA", "Tiny", 10);
    f->setGlow(TextField::Glow{0xffd36a, 2, 1});
    auto* field = show(std::move(f));
    // Three glyphs and the glow make four children.
    ASSERT_EQ(field->numChildren(), 4);
    auto* glow = static_cast<Image*>(field->childAt(0));
    // The blur spreads to both sides, so the glow is wider than the text and starts to its left.
    EXPECT_GT(glow->width(), field->textBounds().width);
    EXPECT_LT(glow->x(), field->textBounds().x);
}

class VectorTextTest : public TextFieldTest {
  protected:
    void SetUp() override {
        // The base goes first because it resets the registry, which would drop the face added
        // below.
        TextFieldTest::SetUp();
        auto f = VectorFont::fromBytes("Sans", dejaVu("DejaVuSans.ttf"), dejaVu("DejaVuSans-Bold.ttf"));
        // A skip in SetUp keeps the test body from running, so the tests can use sans without a
        // null check.
        if (!f) GTEST_SKIP() << "no DejaVu fonts on this machine";
        sans = f.get();
        FontRegistry::add(std::shared_ptr<Font>(std::move(f)));
    }
    // Borrowed from the registry, which holds the font until TearDown resets it.
    VectorFont* sans = nullptr;
};

TEST_F(VectorTextTest, MeasuresWithSizeAndBold) {
    const float plain = sans->measure("Wave AV", 20, true, false);
    EXPECT_GT(plain, 40);
    // The factor is 1.8 and not 2, as the width need not grow exactly with the size.
    EXPECT_GT(sans->measure("Wave AV", 40, true, false), plain * 1.8f);
    EXPECT_GT(sans->measure("Wave AV", 20, true, true), plain);
    EXPECT_GE(sans->lineHeight(20), 20);
    EXPECT_EQ(sans->measure("", 20, true, false), 0);
    EXPECT_FALSE(VectorFont::fromBytes("junk", "not a font"));
}

TEST_F(VectorTextTest, FieldDrawsItsLinesAsOnePictureAndShrinksToFit) {
    auto f = std::make_unique<TextField>(120, 40, "Играть сейчас", "Sans", 30, 0xff0000);
    f->setAutoScale(true);
    // With wrapping off, a smaller size is the only way left to fit the width.
    f->setWordWrap(false);
    auto* field = show(std::move(f));
    EXPECT_LT(field->usedFontSize(), 30);
    EXPECT_LE(field->textBounds().width, 120);
    // Vector text is one image for the whole field, where a bitmap font gives one child per glyph.
    ASSERT_EQ(field->numChildren(), 1);
    auto* picture = static_cast<Image*>(field->childAt(0));
    EXPECT_EQ(picture->color(), 0xff0000u);
    EXPECT_NEAR(picture->width(), field->textBounds().width, 3);
}

namespace {
// The first and last rows of a picture that hold ink between two columns, or {-1, -1}.
std::pair<int, int> inkRows(const Bitmap& b, int fromX, int toX) {
    int first = -1, last = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = std::max(0, fromX); x < std::min(b.width, toX); ++x)
            if (b.pixel(x, y)[3] > 128) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}
}  // namespace

// Every vector face of the pack: a line keeps its baseline whatever letters it holds, and its
// capitals stand in the middle of the line, so a centred label is centred on its button.
TEST(VectorFontLines, CapitalsStandInTheMiddleOfTheLineWhateverTheLineHolds) {
    // Exceptions are turned off for the parse, so a missing or broken manifest ends at the
    // assertion below and does not throw.
    const auto manifest = nlohmann::json::parse(
        Files::readFile(std::string(MATCH3_SOURCE_DIR) + "/data/manifest/fonts.json").value_or("{}"), nullptr,
        false);
    ASSERT_TRUE(manifest.contains("vector"));
    for (const auto& entry : manifest["vector"]) {
        const std::string name = entry.value("name", "");
        auto font = VectorFont::fromBytes(name, Files::readFile(entry.value("regular", "")).value_or(""),
                                          Files::readFile(entry.value("bold", "")).value_or(""));
        if (!font) {
            // The failure is recorded and the loop goes on, so one bad face does not hide the
            // others.
            ADD_FAILURE() << name << ": its face cannot be read";
            continue;
        }
        for (const bool bold : {false, true})
            for (const float size : {14.f, 20.f, 31.f, 48.f}) {
                SCOPED_TRACE(name + (bold ? " bold " : " ") + std::to_string(int(size)));
                // The width of one H limits the scan to the first letter. The marks on the later
                // letters are left out, and only a shift of the baseline can change the rows.
                const int h = int(font->measure("H", size, true, bold));
                const auto plain = inkRows(font->renderLine("HH", size, true, bold), 0, h);
                const auto accented = inkRows(font->renderLine("HЙÅ", size, true, bold), 0, h);
                // Two empty pictures would both give {-1, -1} and compare equal, so ink is
                // required first.
                ASSERT_GE(plain.first, 0);
                EXPECT_EQ(accented, plain);
                // The last row is included, hence the + 1: rows 5 to 20 cover 5 to 21, with the
                // middle at 13.
                const float middle = (plain.first + plain.second + 1) / 2.f, line = font->lineHeight(size);
                EXPECT_NEAR(middle, line / 2, 0.08f * line);
            }
    }
}
