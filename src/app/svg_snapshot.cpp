/*
 * Renders one frame as an SVG document and has the external rsvg-convert program turn that into a
 * PNG. The scene commands and then the GUI commands pass through one writer, which streams the
 * drawing into a body and, on the side, gathers the clip paths the drawing refers to. Those
 * definitions are complete only after the last command, so the final document is put together at
 * the end, with the definitions ahead of the body. It goes to a temporary file beside the
 * requested picture, which is removed whether or not the conversion worked.
 */
#include "app/svg_snapshot.h"

#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "engine/ui.h"
#include "engine/utf8.h"

extern char** environ;

namespace app {

namespace {

// Channels are clamped to 0..1 and rounded to the nearest byte: 0.5 gives 128, written as 80.
// Alpha is left out, as SVG takes it in separate opacity attributes.
std::string Rgb(engine::Color c) {
    char buf[32];
    auto byte = [](float v) { return static_cast<int>(v < 0 ? 0 : v > 1 ? 255 : v * 255 + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// The three markup characters become entities and everything else is encoded as UTF-8 by hand:
// U+00E9 takes the two-byte branch and gives C3 A9.
std::string Escape(char32_t cp) {
    if (cp == '&') return "&amp;";
    if (cp == '<') return "&lt;";
    if (cp == '>') return "&gt;";
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

class SvgWriter {
public:
    SvgWriter(std::ostream& out, const engine::Assets& assets) : out_(out), assets_(assets) {}

    void Command(const engine::DrawCommand& c) {
        // The clip is first cut to the canvas, so a command that lies wholly outside adds neither
        // a definition nor an element.
        engine::Rect clip = c.clip.Intersect(engine::kCanvasRect);
        if (clip.w <= 0 || clip.h <= 0) return;
        out_ << "<g clip-path=\"url(#c" << Clip(clip) << ")\">";
        switch (c.kind) {
            case engine::DrawCommand::Kind::Solid:
            case engine::DrawCommand::Kind::Texture:
                out_ << "<rect" << Box(c.dst) << " fill=\"" << Rgb(c.tint) << "\" fill-opacity=\"" << c.tint.a << "\"/>";
                break;
            case engine::DrawCommand::Kind::Picture: {
                // The fill fraction cuts the picture, it doesn't squeeze it: at fill 0.25 a
                // picture 200 wide is still laid out at 200, but only its left 50 show. The clip
                // sits on an outer group because the image's own rotation would otherwise turn the
                // clip as well.
                engine::Rect shown = c.dst;
                shown.w *= c.fill;
                out_ << "<g clip-path=\"url(#c" << Clip(shown) << ")\"><image" << Box(c.dst) << Turn(c)
                     << " preserveAspectRatio=\"none\" opacity=\"" << c.tint.a << "\" href=\"" << PictureData(c.picture) << "\"/></g>";
                break;
            }
            case engine::DrawCommand::Kind::Text:
                if (c.text) Text(*c.text, c.dst);
                break;
        }
        out_ << "</g>\n";
    }

    std::string Defs() const { return defs_.str(); }

private:
    static std::string Box(engine::Rect r) {
        std::ostringstream s;
        s << " x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.w << "\" height=\"" << r.h << "\"";
        return s.str();
    }
    // Rotation is in degrees about the middle of the rectangle, so the centre has to be passed
    // along; SVG would otherwise turn the image about the origin.
    static std::string Turn(const engine::DrawCommand& c) {
        if (c.rotation == 0) return "";
        std::ostringstream s;
        s << " transform=\"rotate(" << c.rotation << " " << c.dst.x + c.dst.w / 2 << " " << c.dst.y + c.dst.h / 2 << ")\"";
        return s.str();
    }
    // Each call defines a new clip path and returns its number, the N in the id "cN" that the
    // caller must refer to. Equal rectangles are not shared.
    int Clip(engine::Rect r) {
        defs_ << "<clipPath id=\"c" << clips_ << "\"><rect" << Box(r) << "/></clipPath>\n";
        return clips_++;
    }

    // One element per laid-out line, stretched to the width the layout gave it.
    void Text(const engine::Text& t, engine::Rect dst) {
        // Code point i owns the four vertices from 4 * i, and newlines and spaces count too, so
        // nothing may be dropped from either list before the loop.
        engine::DecodeUtf8(t.GetText(), codepoints_);
        const auto& v = t.Vertices();
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        const std::string family = t.Font() == "cjk" ? "Noto Sans CJK JP" : "DejaVu Sans";
        out_ << "<g font-family=\"" << family << "\" font-size=\"" << t.FontSize() << "\" fill=\"" << Rgb(t.GetColor()) << "\">";
        std::string line;
        float left = 0, right = 0, baseline = 0, alpha = 1;
        // Reads the position of the line being finished, so it has to run before the next line's
        // baseline, left edge and alpha are stored. Trailing spaces go, since the right edge stops
        // at the last visible glyph.
        auto flush = [&] {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (!line.empty() && right > left)
                out_ << "<text x=\"" << cx + left << "\" y=\"" << cy + baseline << "\" textLength=\"" << right - left
                     << "\" lengthAdjust=\"spacingAndGlyphs\" fill-opacity=\"" << alpha << "\" xml:space=\"preserve\">" << line << "</text>";
            line.clear();
        };
        // Stops early if the layout made fewer quads than there are characters: with 8 vertices
        // only the first two characters are drawn.
        for (size_t i = 0; i < codepoints_.size() && 4 * i + 3 < v.size(); ++i) {
            char32_t cp = codepoints_[i];
            if (cp == '\n') continue;
            const auto& q = v[4 * i];
            bool space = cp == ' ';
            // A visible quad reaches from just under the baseline up; a space sits on it.
            float base = space ? q.y : v[4 * i + 3].y - t.FontSize() * 0.1f;
            // A changed baseline starts a new line, which also catches lines the layout wrapped
            // without a newline. Spaces are left out of the test because their height is measured
            // differently.
            if (!space && (line.empty() || base != baseline)) {
                if (!line.empty()) flush();
                baseline = base;
                // Quads are taken to start a little inside the glyph's advance, so the line is
                // widened by a twentieth of the font size at both ends: 1 unit each at size 20.
                left = q.x - t.FontSize() * 0.05f;
                alpha = q.color.a / 255.0f;
            }
            if (line.empty() && space) continue;
            line += Escape(cp);
            if (!space) right = v[4 * i + 1].x + t.FontSize() * 0.05f;
        }
        flush();
        out_ << "</g>";
    }

    // Pictures go in as data, as rsvg-convert reads no files outside the SVG's own folder.
    const std::string& PictureData(engine::PictureId id) {
        // A picture drawn several times is read and encoded once. The returned reference stays
        // valid as others are added, because a std::map never moves its elements.
        auto it = pictureData_.find(id.id);
        if (it != pictureData_.end()) return it->second;
        std::ifstream in(assets_.Resolve(assets_.PicturePath(id)), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return pictureData_[id.id] = "data:image/webp;base64," + Base64(bytes);
    }

    static std::string Base64(const std::string& bytes) {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        out.reserve((bytes.size() + 2) / 3 * 4);
        for (size_t i = 0; i < bytes.size(); i += 3) {
            // Three bytes are packed into 24 bits and read back as four 6-bit digits; missing
            // bytes count as zero and their digits become '='. The single byte 0x4D gives 19, 16
            // and two pads: "TQ==".
            unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
            if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
            out += digits[(n >> 18) & 63];
            out += digits[(n >> 12) & 63];
            out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
            out += i + 2 < bytes.size() ? digits[n & 63] : '=';
        }
        return out;
    }

    std::ostream& out_;
    const engine::Assets& assets_;
    std::ostringstream defs_;
    int clips_ = 0;
    std::vector<char32_t> codepoints_;
    std::map<int, std::string> pictureData_;
};

bool Convert(const std::string& svg, const std::string& png, std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)svg;
    (void)png;
    error = "screenshots are not available on this platform (no rsvg-convert to start)";
    return false;
#else
    // An argument vector, never a shell: the file names are passed as they are.
    std::vector<std::string> args = {"rsvg-convert", "--format=png", "--output", png, svg};
    // These pointers lead into the strings of args, which must therefore stay unchanged until the
    // spawn; the list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot start rsvg-convert (package librsvg2-bin)";
        return false;
    }
    int status = 0;
    // A program that cannot be executed may show up only here, as a child that exits with 127, not
    // as a failed spawn.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "rsvg-convert could not render " + svg;
        return false;
    }
    return true;
#endif
}

}  // namespace

bool WriteSnapshotPng(const engine::DrawList& frame, const engine::Assets& assets, const std::string& file, std::string& error) {
    std::ostringstream body;
    SvgWriter writer(body, assets);
    for (const auto& c : frame.scene) writer.Command(c);
    // The GUI pass is in screen pixels: scale it onto the canvas.
    float sx = frame.screenSize.x > 0 ? engine::kCanvasWidth / frame.screenSize.x : 1;
    float sy = frame.screenSize.y > 0 ? engine::kCanvasHeight / frame.screenSize.y : 1;
    for (auto c : frame.gui) {
        // On a screen twice the canvas's width sx is 0.5, so x 300 lands at 150. The loop works on
        // copies, as the frame is const.
        c.dst = {c.dst.x * sx, c.dst.y * sy, c.dst.w * sx, c.dst.h * sy};
        writer.Command(c);
    }

    std::ostringstream whole;
    whole << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << engine::kCanvasWidth << "\" height=\"" << engine::kCanvasHeight
          << "\">\n<defs>\n" << writer.Defs() << "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#000\"/>\n" << body.str() << "</svg>\n";
    // The side file gets a fresh name of its own (O_EXCL: never a file or a link already there),
    // so nothing that stands beside the picture is written through or over.
    std::string svg = file + ".XXXXXX.svg";
    // Replaces the six X's in place, so svg holds the real name from here on; 4 is the length of
    // the ".svg" suffix to keep.
    const int fd = ::mkstemps(svg.data(), 4);
    if (fd < 0) {
        error = "cannot write " + file + ".svg: " + std::strerror(errno);
        return false;
    }
    const std::string text = whole.str();
    bool written = true;
    // One write may take only part of the text, so the loop goes on from the bytes already
    // accepted.
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        written = n > 0;
        if (written) done += static_cast<size_t>(n);
    }
    // The close comes first in the condition so that the descriptor is released even after a
    // failed write.
    written = ::close(fd) == 0 && written;
    bool ok = written && Convert(svg, file, error);
    if (!written) error = "cannot write " + svg;
    ::unlink(svg.c_str());
    return ok;
}

}  // namespace app
