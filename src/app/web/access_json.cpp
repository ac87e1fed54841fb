/*
 * Serialises the accessibility tree into one JSON string, appended piece by piece to a single
 * buffer. The same tree and box give the same text, which lets the caller compare strings to see
 * whether anything changed.
 */
#include "app/web/access_json.h"

#include <cstdio>

namespace app {

namespace {

void Quote(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void Number(std::string& out, const char* key, double v, const char* format = "%.1f") {
    char text[48];
    std::snprintf(text, sizeof text, format, v);
    out += key;
    out += text;
}

}  // namespace

std::string AccessJson(const engine::AccessTree& tree, const screen::Letterbox& box) {
    // Indexed by the role's enum value, so the order must match the enum and a new role needs an
    // entry here.
    static const char* roles[] = {"button", "slider", "combobox", "option"};
    std::string out = "{\"lang\":";
    Quote(out, engine::LanguageTag(tree.language));
    out += ",\"nodes\":[";
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const auto& n = tree.nodes[i];
        // Both corners are converted and then subtracted, so any offset cancels out of the size.
        const engine::Vec2 a = box.ToPixels(engine::Vec2{n.bounds.x, n.bounds.y});
        const engine::Vec2 b = box.ToPixels(engine::Vec2{n.bounds.x + n.bounds.w, n.bounds.y + n.bounds.h});
        out += i ? ",{" : "{";
        Number(out, "\"id\":", static_cast<double>(n.id), "%.0f");
        out += ",\"role\":\"";
        out += roles[static_cast<int>(n.role)];
        out += "\",\"name\":";
        Quote(out, n.name);
        Number(out, ",\"x\":", a.x);
        Number(out, ",\"y\":", a.y);
        Number(out, ",\"w\":", b.x - a.x);
        Number(out, ",\"h\":", b.y - a.y);
        out += n.focused ? ",\"focused\":true}" : ",\"focused\":false}";
    }
    out += "],\"texts\":[";
    for (size_t i = 0; i < tree.texts.size(); ++i) {
        if (i) out += ',';
        Quote(out, tree.texts[i]);
    }
    out += "]}";
    return out;
}

}  // namespace app
