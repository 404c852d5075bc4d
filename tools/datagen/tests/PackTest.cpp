// The generated application directory holds everything the manifest asks for, where the loader looks.
#include <gtest/gtest.h>

#include <set>

#include "Generator.h"
#include "Manifest.h"
#include "PackReader.h"

namespace datagen {
namespace {
namespace fs = std::filesystem;

const fs::path kApp = DATAGEN_APP_DIR;
const fs::path kData = DATAGEN_DATA_DIR;

struct PageSize {
    int w = 0, h = 0;
};

PageSize pngSize(const fs::path& p) {
    Surface s(cairo_image_surface_create_from_png(p.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return {};
    return {cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get())};
}

class Pack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { manifest_ = new Manifest(loadManifest(kData)); }
    static void TearDownTestSuite() {
        delete manifest_;
        manifest_ = nullptr;
    }
    static Manifest* manifest_;
};
Manifest* Pack::manifest_ = nullptr;

TEST_F(Pack, EveryTextureIsInItsAtlasAtItsSize) {
    for (const auto& a : manifest_->atlases) {
        const auto file = readAtlasXml(kApp / "xml_atlases" / (a.name + ".xml"));
        ASSERT_TRUE(file) << a.name;
        EXPECT_EQ(file->imagePath, a.name + ".png");
        std::map<std::string, Region> byName;
        for (const auto& r : file->regions) byName[r.name] = r;
        for (const auto& t : a.textures) {
            const auto it = byName.find(t.name);
            ASSERT_NE(it, byName.end()) << t.name << " missing from " << a.name;
            EXPECT_EQ(it->second.w, t.w) << t.name;
            EXPECT_EQ(it->second.h, t.h) << t.name;
        }
        EXPECT_EQ(byName.size(), a.textures.size()) << "stray or duplicate regions in " << a.name;
    }
}

TEST_F(Pack, EveryClipIsAnAtlasOfItsFramesInOrder) {
    for (const auto& c : manifest_->clips) {
        const auto file = readAtlasXml(kApp / "xml_atlases" / (c.name + ".xml"));
        ASSERT_TRUE(file) << c.name;
        std::vector<std::string> names;
        for (const auto& r : file->regions) names.push_back(r.name);
        std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
            return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
                return std::tolower(p) < std::tolower(q);
            });
        });
        ASSERT_EQ(static_cast<int>(names.size()), c.frames) << c.name;
        for (int f = 0; f < c.frames; ++f) EXPECT_EQ(names[f], frameName(c.name, f));
    }
}

// Regions must lie on their page and never share pixels, or one texture would show part of another.
TEST_F(Pack, RegionsStayOnTheirPageAndApart) {
    for (const auto& f : fs::directory_iterator(kApp / "xml_atlases")) {
        const auto a = readAtlasXml(f.path());
        ASSERT_TRUE(a) << f.path();
        const auto page = pngSize(kApp / "atlases" / a->imagePath);
        ASSERT_GT(page.w, 0) << a->imagePath;
        for (size_t i = 0; i < a->regions.size(); ++i) {
            const auto& r = a->regions[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= page.w && r.y + r.h <= page.h) << r.name;
            for (size_t j = i + 1; j < a->regions.size(); ++j) {
                const auto& q = a->regions[j];
                const bool apart =
                    r.x + r.w <= q.x || q.x + q.w <= r.x || r.y + r.h <= q.y || q.y + q.h <= r.y;
                EXPECT_TRUE(apart) << r.name << " overlaps " << q.name;
            }
        }
    }
}

// A texture name must mean one picture: the loader looks among the regions of every atlas.
TEST_F(Pack, NoNameIsPackedTwice) {
    std::map<std::string, std::string> seen;
    for (const auto& f : fs::directory_iterator(kApp / "xml_atlases")) {
        const auto a = readAtlasXml(f.path());
        ASSERT_TRUE(a) << f.path();
        for (const auto& r : a->regions) {
            const auto [it, fresh] = seen.emplace(r.name, f.path().stem().string());
            EXPECT_TRUE(fresh) << r.name << " is in " << it->second << " and " << f.path().stem();
        }
    }
}

TEST_F(Pack, PicturesAndEmptyFoldersExist) {
    for (const auto& p : manifest_->pictures) EXPECT_TRUE(fs::is_regular_file(kApp / p.name)) << p.name;
    EXPECT_TRUE(fs::is_directory(kApp / "EXT1_Android_all"));
    EXPECT_TRUE(fs::is_directory(kApp / "xml"));
}

}  // namespace
}  // namespace datagen
