#include <algorithm>
#include <atomic>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// Shared by all texts, so two of them do not draw the same number, even from different threads.
std::atomic<std::uint64_t> nextRevision{1};

std::uint64_t NextRevision() { return nextRevision++; }

// A quad of four equal corners (a space, a line break) draws nothing, whatever its colour.
bool Inked(const TextVertex* quad) { return quad[0].x != quad[2].x && quad[0].y != quad[2].y; }

// Whether two label meshes draw the same pixels: the same inked quads in the same order.
bool SameInk(const std::vector<TextVertex>& a, const std::vector<TextVertex>& b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i + 4 <= a.size() && !Inked(&a[i])) i += 4;
        while (j + 4 <= b.size() && !Inked(&b[j])) j += 4;
        const bool aEnded = i + 4 > a.size(), bEnded = j + 4 > b.size();
        if (aEnded || bEnded) return aEnded && bEnded;
        if (!std::equal(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i + 4), b.begin() + static_cast<long>(j)))
            return false;
        i += 4;
        j += 4;
    }
}

}  // namespace

Text::Text() : Component(false), revision_(NextRevision()) {}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Text::SetFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    dirty_ = true;
}

void Text::SetFont(std::string family) {
    if (family == font_) return;
    font_ = std::move(family);
    dirty_ = true;
}

void Text::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    dirty_ = true;
}

void Text::SetAlignment(HAlign h, VAlign v) {
    halign_ = h;
    valign_ = v;
    // Set even if nothing changed: that costs a rebuild, but equal vertices keep the revision.
    dirty_ = true;
}

void Text::SetWrap(bool wrap) {
    wrap_ = wrap;
    dirty_ = true;
}

void Text::SetShrinkToFit(bool shrink) {
    shrinkToFit_ = shrink;
    dirty_ = true;
}

void Text::Rebuild(GlyphSource& glyphs) {
    dirty_ = false;
    previous_.swap(vertices_);
    Layout(glyphs);
    for (const auto& c : gameObject().Components()) {
        auto* effect = dynamic_cast<TextGeometryEffect*>(c.get());
        if (effect && effect->IsActiveAndEnabled() && !effect->IsDestroyed()) effect->ModifyMesh(vertices_);
    }
    // A change that draws nothing new (an inkless quad fading in) keeps the revision: the frame
    // needs no present.
    if (!SameInk(vertices_, previous_)) revision_ = NextRevision();
}

// A label that does not fit its box at its size is laid out again a little smaller, down to
// kSmallestFit of it: wrapped text takes fewer lines, a long word or an unwrapped line narrows.
void Text::Layout(GlyphSource& glyphs) {
    DecodeUtf8(text_, codepoints_);
    const Vec2 box = gameObject().Size();
    float size = size_;
    for (;;) {
        LayoutAt(glyphs, size);
        const bool fits = laidOut_.x <= box.x + 0.5f && laidOut_.y <= box.y + 0.5f;
        if (fits || !shrinkToFit_ || size <= size_ * kSmallestFit) break;
        size = std::max(size_ * kSmallestFit, size * 0.92f);
    }
    fittedSize_ = size;
}

void Text::LayoutAt(GlyphSource& glyphs, float size) {
    vertices_.clear();
    laidOut_ = {0, 0};
    const size_t n = codepoints_.size();
    if (n == 0) return;

    const Vec2 box = gameObject().Size();
    const FontMetrics metrics = glyphs.Metrics(font_, size);
    const Color32 colour = ToColor32(color_);

    // First pass: pen position and line of every character, breaking lines at spaces and
    // around CJK characters when the next glyph would leave the box.
    struct Placed {
        float x;
        int line;
        Glyph glyph;
    };
    static thread_local std::vector<Placed> placed;
    placed.resize(n);
    float pen = 0;
    int line = 0;
    size_t lineStart = 0, breakBefore = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = codepoints_[i];
        if (cp == '\n') {
            placed[i] = {pen, line, Glyph{}};
            ++line;
            pen = 0;
            lineStart = breakBefore = i + 1;
            continue;
        }
        Glyph g = glyphs.GetGlyph(font_, size, cp);
        // Chinese and Japanese break between characters; Korean, like English, between words.
        bool cjk = IsWideCodepoint(cp) && !IsHangul(cp);
        const char32_t previous = i > 0 ? codepoints_[i - 1] : U'\n';
        if (cjk && i > lineStart && !StaysAfterPrevious(cp) && !StaysBeforeNext(previous)) breakBefore = i;
        if (wrap_ && cp != ' ' && pen > 0 && pen + g.advance > box.x) {
            size_t moveFrom = (breakBefore > lineStart && breakBefore <= i) ? breakBefore : i;
            float shift = moveFrom < i ? placed[moveFrom].x : pen;
            ++line;
            for (size_t j = moveFrom; j < i; ++j) {
                placed[j].x -= shift;
                placed[j].line = line;
            }
            pen -= shift;
            lineStart = breakBefore = moveFrom;
        }
        placed[i] = {pen, line, g};
        pen += g.advance;
        const char32_t next = i + 1 < n ? codepoints_[i + 1] : U'\n';
        if (cp == ' ' || (cjk && !StaysBeforeNext(cp) && !StaysAfterPrevious(next))) breakBefore = i + 1;
    }
    const int lines = line + 1;

    // Line widths without trailing spaces, for alignment.
    lineWidths_.assign(static_cast<size_t>(lines), 0.0f);
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = codepoints_[i];
        if (cp == ' ' || cp == '\n') continue;
        auto& w = lineWidths_[static_cast<size_t>(placed[i].line)];
        w = std::max(w, placed[i].x + placed[i].glyph.advance);
    }

    const float blockHeight = metrics.lineHeight * static_cast<float>(lines);
    laidOut_ = {*std::max_element(lineWidths_.begin(), lineWidths_.end()), blockHeight};
    float top = -box.y / 2;
    if (valign_ == VAlign::Middle) top = -blockHeight / 2;
    if (valign_ == VAlign::Bottom) top = box.y / 2 - blockHeight;

    vertices_.reserve(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const auto& p = placed[i];
        float lineWidth = lineWidths_[static_cast<size_t>(p.line)];
        float left = -box.x / 2;
        if (halign_ == HAlign::Center) left = -lineWidth / 2;
        if (halign_ == HAlign::Right) left = box.x / 2 - lineWidth;
        float baseline = top + metrics.ascent + metrics.lineHeight * static_cast<float>(p.line);
        float x = left + p.x;
        const Glyph& g = p.glyph;
        char32_t cp = codepoints_[i];
        if (cp == ' ' || cp == '\n' || g.x1 <= g.x0) {
            // Nothing shows, but the character keeps its quad.
            for (int k = 0; k < 4; ++k) vertices_.push_back({x, baseline, colour, 0, 0, g.page});
            continue;
        }
        vertices_.push_back({x + g.x0, baseline + g.y0, colour, g.u0, g.v0, g.page});
        vertices_.push_back({x + g.x1, baseline + g.y0, colour, g.u1, g.v0, g.page});
        vertices_.push_back({x + g.x1, baseline + g.y1, colour, g.u1, g.v1, g.page});
        vertices_.push_back({x + g.x0, baseline + g.y1, colour, g.u0, g.v1, g.page});
    }
}

void TextGeometryEffect::MarkLabelDirty() {
    if (auto* label = gameObject().GetComponent<Text>()) label->SetVerticesDirty();
}

void DrawLabel(DrawList& out, Text& text, Rect dst, Rect clip, GlyphSource& glyphs) {
    // Must come before Revision() is read, since rebuilding may change it.
    if (text.VerticesDirty()) text.Rebuild(glyphs);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.dst = dst;
    cmd.clip = clip;
    // The command refers to the text itself, which must outlive its use.
    cmd.text = &text;
    cmd.revision = text.Revision();
    out.scene.push_back(cmd);
}

}  // namespace engine
