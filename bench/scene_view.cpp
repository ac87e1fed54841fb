/*
 * Turns a scene's JSON into a flat list of pieces in canvas units. PiecesOnCanvas parses the file
 * and hands its objects to a Reader, which walks the tree depth first, carrying the parent's
 * centre and the current clip down with it. Parents are added before their children, and an
 * object's image before its label, so later pieces lie on top.
 */
#include "scene_view.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace bench {

namespace {

using Json = nlohmann::json;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    // Boxes that do not overlap would give a negative width or height; clamping to zero makes the
    // result Empty().
    Box Cut(const Box& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    bool Empty() const { return w <= 0 || h <= 0; }
};

class Reader {
public:
    Reader(std::filesystem::path scenes, std::vector<ViewPiece>& out) : scenes_(std::move(scenes)), out_(out) {}

    bool List(const Json& list, float cx, float cy, const Box& clip) {
        if (!list.is_array()) return false;
        for (const auto& entry : list) {
            if (entry.contains("include")) {
                // An included file holds a list of its own, read with the same centre and clip as
                // if its entries stood here.
                std::ifstream in(scenes_ / entry["include"].get<std::string>());
                Json part = Json::parse(in, nullptr, false);
                if (part.is_discarded() || !List(part, cx, cy, clip)) return false;
            } else {
                Object(entry, cx, cy, clip);
            }
        }
        return true;
    }

private:
    // The clip comes by value, so cutting it affects this object and its children but not its
    // siblings. An inactive object takes its whole subtree with it. Under a centre of (540, 960),
    // pos (100, -60) and size (200, 100) give a centre of (640, 900) and a rectangle starting at
    // (540, 850).
    void Object(const Json& o, float pcx, float pcy, Box clip) {
        if (!o.value("active", true)) return;
        const Json pos = o.value("pos", Json::array({0, 0}));
        const Json size = o.value("size", Json::array({0, 0}));
        const float cx = pcx + pos[0].get<float>(), cy = pcy + pos[1].get<float>();
        const float w = size[0].get<float>(), h = size[1].get<float>();
        const Box rect{cx - w / 2, cy - h / 2, w, h};
        if (o.value("clip", false)) {
            clip = clip.Cut(rect);
            if (clip.Empty()) return;
        }
        // The clip only decides whether a piece is kept; the piece keeps its full rectangle.
        // Children are visited even when this fails, as they may reach outside their parent.
        if (!rect.Empty() && !rect.Cut(clip).Empty()) {
            if (o.contains("image") && o["image"].value("drawn", true)) {
                const Json& image = o["image"];
                ViewPiece p;
                p.kind = image.contains("picture") ? ViewPiece::Kind::Picture : ViewPiece::Kind::Solid;
                p.picture = image.value("picture", "");
                Colour(image.value("color", "#ffffff"), p);
                Place(p, rect);
            }
            if (o.contains("text") && !o["text"].value("text", "").empty()) {
                ViewPiece p;
                p.kind = ViewPiece::Kind::Label;
                Place(p, rect);
            }
        }
        if (o.contains("children")) List(o["children"], cx, cy, clip);
    }

    void Place(ViewPiece& p, const Box& r) {
        if (p.a == 0) return;  // a glass pane: nothing to draw
        p.x = r.x;
        p.y = r.y;
        p.w = r.w;
        p.h = r.h;
        out_.push_back(p);
    }

    static void Colour(const std::string& hex, ViewPiece& p) {
        auto byte = [&](size_t at) { return static_cast<unsigned char>(std::stoi(hex.substr(at, 2), nullptr, 16)); };
        // A shorter string leaves the piece white and opaque. "#ff800040" gives 255, 128, 0 and
        // alpha 64; without the last two digits alpha stays 255.
        if (hex.size() < 7) return;
        p.r = byte(1);
        p.g = byte(3);
        p.b = byte(5);
        if (hex.size() == 9) p.a = byte(7);
    }

    std::filesystem::path scenes_;
    std::vector<ViewPiece>& out_;
};

}  // namespace

std::vector<ViewPiece> PiecesOnCanvas(const std::filesystem::path& content, const std::string& scene, std::string& error) {
    std::vector<ViewPiece> pieces;
    std::ifstream in(content / "scenes" / (scene + ".json"));
    // With exceptions off, a missing file and malformed JSON both come back as a discarded value.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("objects")) {
        error = "cannot read scenes/" + scene + ".json";
        return {};
    }
    Reader reader(content / "scenes", pieces);
    // Top-level positions are offsets from the canvas centre, (540, 960).
    if (!reader.List(doc["objects"], 540, 960, {0, 0, 1080, 1920})) {
        error = "cannot read a part of scenes/" + scene + ".json";
        return {};
    }
    return pieces;
}

}  // namespace bench
