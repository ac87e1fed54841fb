// Labels on the desktop back end: real faces through fontconfig, glyphs in the atlas, one quad
// per character, and exactly the glyphs a geometry effect leaves.
#include <gtest/gtest.h>

#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "engine/ui.h"
#include "platform/sdl/desktop.h"
#include "platform/store/memory_store.h"
#include "sdl_test_files.h"

namespace {

// The atlas pages as a renderer would hold them, put together from the glyphs the library hands
// out.
class Atlas {
public:
    ~Atlas() {
        for (SDL_Surface* p : pages_) SDL_FreeSurface(p);
    }
    // Alpha of the atlas inside a glyph's box: above zero where the glyph has ink.
    int InkIn(sdl::FontLibrary& fonts, const engine::Glyph& g) {
        const int size = sdl::FontLibrary::kPageSize;
        // Pages are kept from call to call, and new ones start fully transparent, so ink can come
        // only from copied glyphs.
        while (static_cast<int>(pages_.size()) < fonts.PageCount()) {
            pages_.push_back(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
            SDL_FillRect(pages_.back(), nullptr, 0);
        }
        // Entries for new pages start at zero, meaning nothing copied yet. What CopyGlyphs returns
        // is stored and handed back on the next call, so each call carries on where the last one
        // stopped. That ties an Atlas to a single font library: another library needs an Atlas of
        // its own.
        copied_.resize(pages_.size());
        for (int p = 0; p < fonts.PageCount(); ++p)
            copied_[static_cast<size_t>(p)] = fonts.CopyGlyphs(p, copied_[static_cast<size_t>(p)], [&](const SDL_Surface& glyph, const SDL_Rect& at) {
                // SDL_BlitSurface writes the clipped rectangle back into its argument, so it gets
                // a copy of the const one.
                SDL_Rect to = at;
                SDL_Surface* from = const_cast<SDL_Surface*>(&glyph);
                // Without blending the glyph's own alpha lands in the page unchanged, which is
                // what the ink count looks at.
                SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(from, nullptr, pages_[static_cast<size_t>(p)], &to);
            });
        SDL_Surface* page = pages_[static_cast<size_t>(g.page)];
        int ink = 0;
        // The glyph's u and v are fractions of the page, so multiplying by the page size gives
        // pixels; the right and bottom edges are left out.
        for (int y = static_cast<int>(g.v0 * size); y < static_cast<int>(g.v1 * size); ++y)
            for (int x = static_cast<int>(g.u0 * size); x < static_cast<int>(g.u1 * size); ++x) {
                // The pitch is in bytes and the pixels are four bytes each, hence the division. In
                // ARGB8888 the top eight bits are alpha.
                Uint32 pixel = static_cast<const Uint32*>(page->pixels)[y * page->pitch / 4 + x];
                ink += (pixel >> 24) > 0;
            }
        return ink;
    }

private:
    std::vector<SDL_Surface*> pages_;
    std::vector<std::size_t> copied_;
};

// Each test gets its own font library, so counts of opened fonts start afresh and do not depend on
// which tests ran before.
class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        libraries_ = sdl::Libraries::Start(error);
        ASSERT_TRUE(libraries_) << error;
        fonts_ = std::make_unique<sdl::FontLibrary>(log_);
    }
    void TearDown() override {
        // The font library goes first, while the libraries it was started on are still up.
        fonts_.reset();
        libraries_.reset();
    }
    sdl::StderrLog log_{true};
    std::unique_ptr<sdl::Libraries> libraries_;
    std::unique_ptr<sdl::FontLibrary> fonts_;
    Atlas atlas_;
};

// The machine must have DejaVu Sans and a font with "CJK" in its family name. Fontconfig offers a
// nearest match for almost any name, so "serif" checks that an unknown family is refused and not
// quietly replaced.
TEST_F(Fonts, BothFamiliesAreFoundThroughFontconfig) {
    EXPECT_TRUE(fonts_->HasFamily("sans"));
    EXPECT_TRUE(fonts_->HasFamily("cjk"));
    EXPECT_FALSE(fonts_->HasFamily("serif"));
    EXPECT_EQ(fonts_->Face(0).family, "DejaVu Sans");
    EXPECT_NE(fonts_->Face(1).family.find("CJK"), std::string::npos) << fonts_->Face(1).family;
    EXPECT_TRUE(log_.Lines().empty());
}

// The fallback is tried in both directions: kanji and hangul asked of "sans", Hebrew asked of
// "cjk". Ink is counted as well as the box, since a box of the right size could still be blank.
TEST_F(Fonts, GlyphsHaveInkInTheAtlasAndCharactersMissingFromAFaceComeFromTheOther) {
    struct Case {
        const char* family;
        char32_t cp;
        const char* what;
    };
    const Case cases[] = {
        {"sans", U'A', "Latin in its own face"},
        {"sans", U'\u00e9', "accented Latin"},
        {"sans", U'\u6f22', "a kanji, from the CJK face"},
        {"sans", U'\ud55c', "hangul, from the CJK face"},
        {"cjk", U'\u3042', "kana in its own face"},
        {"cjk", U'\u9ad4', "a Traditional Chinese character"},
        {"cjk", U'\u05d0', "Hebrew, only in DejaVu Sans"},
    };
    for (const auto& c : cases) {
        engine::Glyph g = fonts_->GetGlyph(c.family, 64, c.cp);
        EXPECT_GT(g.advance, 10) << c.what;
        EXPECT_GT(g.x1, g.x0) << c.what;
        // Glyph boxes are measured from the baseline with y growing downwards, so a top edge above
        // it is negative.
        EXPECT_LT(g.y0, 0) << c.what << ": the glyph rises above the baseline";
        EXPECT_GT(atlas_.InkIn(*fonts_, g), 20) << c.what;
    }
    engine::Glyph space = fonts_->GetGlyph("sans", 64, U' ');
    EXPECT_GT(space.advance, 5);
    EXPECT_EQ(space.x1, space.x0) << "a space has no box";
    engine::Glyph small = fonts_->GetGlyph("sans", 32, U'A'), large = fonts_->GetGlyph("sans", 64, U'A');
    // Twice the size should give twice the advance; the tolerance leaves room for rounding at each
    // size.
    EXPECT_NEAR(large.advance, 2 * small.advance, 2);
    engine::FontMetrics m = fonts_->Metrics("sans", 100);
    EXPECT_GT(m.lineHeight, m.ascent);
    EXPECT_GT(m.ascent, 60);
}

TEST_F(Fonts, TheOtherFaceOpensOnlyWhenACharacterNeedsIt) {
    // The loop runs over the whole array, so the literal's closing zero character is asked for
    // too, and it must not open the second face either.
    for (char32_t c : U"Room 12") fonts_->GetGlyph("sans", 40, c);
    EXPECT_EQ(fonts_->FontsOpened(), 1) << "Latin text opens the Latin face alone";
    engine::Glyph kana = fonts_->GetGlyph("sans", 40, U'\u3042');
    EXPECT_EQ(fonts_->FontsOpened(), 2) << "kana in a Latin label brings the CJK face in";
    EXPECT_GT(atlas_.InkIn(*fonts_, kana), 20);
    fonts_->GetGlyph("cjk", 40, U'\u3044');
    EXPECT_EQ(fonts_->FontsOpened(), 2) << "the CJK face at that size is open already";

    // Every size shares its face, and draws as a face opened at that size alone.
    const engine::Glyph g30 = fonts_->GetGlyph("sans", 30, U'g');
    // Other sizes are asked for after g30 was taken and before its ink is counted, so a shared
    // face left at the wrong size would show up in the comparison below.
    for (int px : {22, 52, 76}) fonts_->GetGlyph("sans", static_cast<float>(px), U'g');
    fonts_->GetGlyph("cjk", 60, U'\u3046');
    EXPECT_EQ(fonts_->FontsOpened(), 2) << "a new size opened its face again";
    // The reference: a second library that has been asked for size 30 and nothing else.
    sdl::FontLibrary alone(log_);
    const engine::Glyph only30 = alone.GetGlyph("sans", 30, U'g');
    EXPECT_EQ(g30.advance, only30.advance);
    EXPECT_EQ(g30.x1 - g30.x0, only30.x1 - only30.x0);
    EXPECT_EQ(g30.y1 - g30.y0, only30.y1 - only30.y0);
    // The new library needs its own Atlas. The other one, "later", has copied nothing yet, so it
    // receives the glyphs of fonts_ from the start, after all the size changes.
    Atlas aloneAtlas, later;
    const int ink = aloneAtlas.InkIn(alone, only30);
    EXPECT_EQ(atlas_.InkIn(*fonts_, g30), ink);
    EXPECT_EQ(later.InkIn(*fonts_, g30), ink) << "drawn again for a renderer that asks later, at its own size";
}

// Keeps the first `keep` characters of its label.
class KeepFirst : public engine::TextGeometryEffect {
public:
    // Registers the field under the name the scene file uses, so "fields": {"keep": 3} can set it.
    static void Describe(engine::ClassInfo<KeepFirst>& c) { c.field("keep", &KeepFirst::keep); }
    void ModifyMesh(std::vector<engine::TextVertex>& vertices) override {
        // Each character owns four vertices in text order, so keep 3 leaves 12. A keep beyond the
        // end of the text leaves the mesh whole.
        if (vertices.size() > static_cast<size_t>(keep) * 4) vertices.resize(static_cast<size_t>(keep) * 4);
    }
    int keep = 0;
};

TEST(TextDrawing, GeometryEffectCutToNCharactersDrawsExactlyNGlyphs) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("text");
    // The \n is JSON's escape, since the raw string passes it through, and becomes a line break.
    // The text then has 15 characters: the space is the 5th, the line break the 12th, and the
    // other 13 have glyphs.
    content.Write("scenes/splash.json", R"({"scene": "splash", "objects": [
        {"name": "Label", "size": [1000, 300],
         "text": {"text": "ROOM ESCAPE\nNOW", "size": 80, "color": "#ffffff"},
         "components": [{"class": "KeepFirst", "fields": {"keep": 3}}]}]})");
    engine::Assets assets(content.Root());
    engine::ClassRegistry classes;
    classes.Register<KeepFirst>("KeepFirst");
    engine::SceneLibrary scenes(assets, classes);
    ASSERT_TRUE(scenes.Check("splash").empty());
    store::MemoryStore store;
    desktop->NewGame(assets);
    engine::Engine e(desktop->Services(&store), classes, scenes, assets);
    e.LoadSceneNow("splash");
    desktop->Renderer().SetPartialRedraw(false);  // every frame draws every glyph it shows
    // One step of the engine, then one drawing of its result; the glyph count is read after the
    // draw, so it belongs to that frame.
    auto frame = [&] {
        e.RunFrame(1 / 60.0f);
        desktop->Renderer().DrawFrame(e.Drawn(), desktop->GetWindow().CanvasBox());
        return desktop->Renderer().Stats().glyphs;
    };
    auto* label = e.Find("Label")->GetComponent<engine::Text>();
    auto* effect = e.Find("Label")->GetComponent<KeepFirst>();
    EXPECT_EQ(frame(), 3);
    // Chosen around the edges: nothing, one, ending on the space (5 characters, 4 glyphs), just
    // past it (6 and 5), and beyond the text (13). Going up again after 0 also shows that the mesh
    // is rebuilt from the text and not cut further from the last one.
    for (int keep : {0, 1, 5, 6, 40}) {
        effect->keep = keep;
        // The field is a plain int, so changing it tells the label nothing; the label has to be
        // told to rebuild its mesh.
        label->SetVerticesDirty();
        // Cutting inside "ROOM ESCAPE": the space (the fifth character) shows no glyph.
        int glyphs = std::min(keep, 15) - (keep > 4 ? 1 : 0) - (keep > 11 ? 1 : 0);
        EXPECT_EQ(frame(), glyphs) << "keep " << keep;
    }
    effect->SetEnabled(false);
    EXPECT_EQ(frame(), 13) << "every character but the space and the line break";
    // Counts vertices, not drawn glyphs: 15 characters with four corners each make 60.
    EXPECT_EQ(label->Vertices().size(), 15u * 4) << "one quad per character, spaces and line breaks included";
}

}  // namespace
