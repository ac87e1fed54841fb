/*
 * Turns a scene's JSON text into a checked, flat list of nodes, and later builds game objects from
 * that list as often as asked. CheckText measures the nesting, parses the text while watching for
 * repeated keys, and hands the document to a Checker. The Checker reads objects, components and
 * plain values first, then resolves the paths that name other objects, once the nodes they may
 * point at are known. Faults are gathered with their file and JSON pointer, and a scene is stored
 * under its name only when there are none. Instantiate relies on those checks and does not repeat
 * them, so a name must have passed before it is built.
 */
#include "engine/scene_library.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/bounded_file.h"
#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace engine {

using Json = nlohmann::json;

// An empty pointer means the fault concerns the file as a whole, and its part is then left out:
// "scenes/a.json: expected valid JSON, found a syntax error at byte 12".
std::string LoadFault::Line() const {
    std::string where = file;
    if (!pointer.empty()) where += ": " + pointer;
    return where + ": expected " + expected + ", found " + found;
}

// ------------------------------------------------------------------------ checked scene data

namespace {

// The pointer is relative to the file beside it. It starts again from empty inside an included
// file, so a fault there names the piece and not the scene that pulled it in.
struct Where {
    std::string file, pointer;
};

// A path a field names: an object, a component's object, or a binding's target.
struct RefSpec {
    Where where;
    std::string path;
    std::string cls, handler;  // for a binding
    // Index into SceneData::nodes, filled by ResolveAll. It stays -1 for a path that leads
    // nowhere, which is a fault, and for an empty slot of an object list.
    int node = -1;
};

struct FieldSpec {
    // Must point into the class's own Fields() array, because Finish works out a field's rank from
    // its address there.
    const FieldInfo* info = nullptr;
    FieldValue value;
    std::vector<RefSpec> refs;  // object, component or binding paths, resolved later
};

struct ComponentSpec {
    const ClassDescriptor* cls = nullptr;
    Where where;
    std::vector<FieldSpec> fields;
};

struct NodeSpec {
    std::string name;
    Where where;
    bool active = true, clip = false;
    Vec3 pos;
    Vec2 size;
    float rotation = 0;
    std::vector<ComponentSpec> components;  // the built-in elements first, in the order of kBuiltinKeys
    // Indices into SceneData::nodes, in the order the children are written, with included objects
    // spliced in at the place of their include.
    std::vector<int> children;
    int parent = -1;
};

}  // namespace

// The tree is kept flat and linked by index because the vector grows while objects are still being
// read, which would leave pointers between nodes dangling. A parent is entered before its
// children, so its index is the smaller one.
struct SceneData {
    std::vector<NodeSpec> nodes;
    std::vector<int> roots;
};

// ------------------------------------------------------------------------------- the check

namespace {

// Deeper than any scene needs, shallow enough for every walk of the tree to stay well inside the
// stack. The text is measured before it is parsed, so nothing recursive ever sees more.
constexpr int kObjectDepthLimit = 32;
// The room, the largest scene, is a few hundred KB.
constexpr std::size_t kSceneFileLimit = 8u << 20;
// JSON nests faster than objects do, since a child costs two levels: its array and itself. A root
// object lies at depth 3, one 32 levels below it at 3 + 2 * 32 = 67, and its components, fields
// and drop-down options add 5 more, so 128 leaves room for a scene at the object limit.
constexpr int kJsonDepthLimit = 128;

// The byte at which `text` opens its (limit + 1)-th nested array or object, or npos when it nests
// no deeper than the limit. Brackets inside strings do not count.
size_t NestingPastLimit(std::string_view text, int limit) {
    // This runs on raw text before the parser has seen it, so it must cope with text that is not
    // JSON. It does not match bracket kinds or report an unclosed string; the parser does that
    // afterwards.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string and a bracket
            // after it is not counted by mistake.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" gives 2: the third bracket takes the depth to 3.
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for depth > 0 above keeps stray closing brackets from taking the count
            // below zero, which would let as many extra opening ones go by uncounted later.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The pointer is left empty because no document has been parsed yet; the byte offset tells the
// place instead.
std::optional<LoadFault> NestingFault(std::string_view text, const std::string& file) {
    size_t at = NestingPastLimit(text, kJsonDepthLimit);
    if (at == std::string_view::npos) return std::nullopt;
    return LoadFault{file, "", "arrays and objects nested at most " + std::to_string(kJsonDepthLimit) + " deep",
                     "deeper nesting at byte " + std::to_string(at)};
}

// Where a key stands twice in one object, as a JSON pointer; empty when none does. The parser
// would keep the last and drop the first without a word, so an edit could vanish unseen.
struct DuplicateKeys {
    // One array or object that is open at this moment of the parse. The segment is its own place
    // in its parent, the key is the last one read in it, and the index is the number of the next
    // element when it is an array.
    struct Level {
        bool object;
        std::string segment;
        std::set<std::string> keys;
        std::string key;
        size_t index = 0;
    };
    std::vector<Level> levels;
    std::string found;

    std::string Pointer() const {
        std::string p;
        // Starts at 1 because the outermost level has no parent and so no segment.
        for (size_t i = 1; i < levels.size(); ++i) p += "/" + levels[i].segment;
        return p;
    }
    void Enter(bool object) {
        std::string segment;
        // Under an object the new level is named by the key just read, in an array by its
        // position, which is used up here. In [5, {"a": 1, "a": 2}] the 5 has moved the index to
        // 1, so the object gets segment "1" and the repeat is found at "/1/a".
        if (!levels.empty()) segment = levels.back().object ? levels.back().key : std::to_string(levels.back().index++);
        levels.push_back({object, segment, {}, {}, 0});
    }
    // The parser's callback, called as it goes through the text. The parser takes its callback by
    // value, so callers pass std::ref; otherwise a copy would collect the finding and the caller's
    // object would stay empty.
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: Enter(true); break;
            case Json::parse_event_t::array_start: Enter(false); break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!levels.empty()) levels.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!levels.empty()) {
                    auto& top = levels.back();
                    top.key = parsed.get<std::string>();
                    // The first repeat is kept and later ones are passed over. This has to happen
                    // at the key event, because the finished document no longer shows that a key
                    // stood there twice.
                    if (!top.keys.insert(top.key).second && found.empty()) found = Pointer() + "/" + top.key;
                }
                break;
            case Json::parse_event_t::value:
                // Plain values in an array are counted here; nested arrays and objects are counted
                // in Enter, so together they keep the element numbers right.
                if (!levels.empty() && !levels.back().object) ++levels.back().index;
                break;
        }
        // Returning false would make the parser drop the value from the document.
        return true;
    }
};

std::optional<LoadFault> DuplicateKeyFault(const DuplicateKeys& keys, const std::string& file) {
    if (keys.found.empty()) return std::nullopt;
    return LoadFault{file, keys.found, "each key once in an object", "the key given twice"};
}

// The keys of a scene object that fill a built-in element, and the element's class.
constexpr std::pair<const char*, const char*> kBuiltinKeys[] = {
    {"image", "Image"}, {"text", "Text"}, {"button", "Button"}, {"slider", "Slider"}, {"dropdown", "Dropdown"}, {"audio", "AudioSource"},
};

// Words for the "found" half of a fault. Arrays and objects are named by kind instead of printed,
// so one wrong value cannot put a whole subtree into a message.
std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "\"" + j.get<std::string>() + "\"";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return j.dump();
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// The length test comes first, so s[0] and the digit pairs lie inside the string. Without an alpha
// pair the colour is opaque: "#ff8000" gives 255, 128, 0 and alpha 255, that is about 1, 0.502, 0
// and 1.
std::optional<Color> ParseColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // Reads the two digits at i, in either case: "8a" gives 8 * 16 + 10 = 138. A character that is
    // no hex digit gives -1, which no valid pair can, so the caller can test the four results
    // together.
    auto hex = [&](size_t i) -> int {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = s[k];
            v *= 16;
            if (c >= '0' && c <= '9') v += c - '0';
            else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
            else return -1;
        }
        return v;
    };
    int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Escapes a key for use as one segment of a JSON pointer, where '/' separates segments and '~'
// starts an escape: "a/b" becomes "a~1b". Going through the key once keeps a '~' written here from
// being escaped again.
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

class Checker {
public:
    // The arguments are kept by reference and must outlive the checker. The fault list has to
    // start empty, since Run takes any entry in it as a failure of this document.
    Checker(Assets& assets, const ClassRegistry& classes, const std::vector<std::string>& fonts,
            std::vector<LoadFault>& faults)
        : assets_(assets), classes_(classes), fonts_(fonts), faults_(faults) {}

    std::unique_ptr<SceneData> Run(const Json& doc, const std::string& file) {
        data_ = std::make_unique<SceneData>();
        if (!doc.is_object()) {
            Fault({file, ""}, "a scene object {\"scene\": ..., \"objects\": [...]}", Describe(doc));
            return nullptr;
        }
        for (auto& [key, value] : doc.items()) {
            // An unknown key at the top is reported without ending the check, unlike a missing
            // object list, without which there is nothing to read.
            if (key != "scene" && key != "objects") Fault({file, "/" + Escape(key)}, "\"scene\" or \"objects\"", "key \"" + key + "\"");
        }
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            Fault({file, "/objects"}, "an array of objects", doc.contains("objects") ? Describe(doc["objects"]) : "nothing");
            return nullptr;
        }
        ReadList(doc["objects"], {file, "/objects"}, -1, data_->roots, 0);
        // Runs even after faults in the first pass, so bad paths are reported in the same go. An
        // object refused for its name never became a node, so paths leading to it are reported as
        // well.
        ResolveAll();
        if (!faults_.empty()) return nullptr;
        return std::move(data_);
    }

private:
    void Fault(const Where& w, std::string expected, std::string found) {
        faults_.push_back({w.file, w.pointer, std::move(expected), std::move(found)});
    }

    // Appends the indices of the objects read to out, which is either the scene's roots, a
    // parent's children or the splice list of an include. The depth counts the includes around
    // this list, not the objects.
    void ReadList(const Json& list, const Where& where, int parent, std::vector<int>& out, int depth) {
        if (!list.is_array()) {
            Fault(where, "an array of objects", Describe(list));
            return;
        }
        // Siblings must differ in name because ResolvePath finds an object by its name at each
        // level; with two alike a path would be ambiguous.
        std::set<std::string> names;
        for (size_t i = 0; i < list.size(); ++i) {
            Where w{where.file, where.pointer + "/" + std::to_string(i)};
            const Json& entry = list[i];
            if (entry.is_object() && entry.contains("include")) {
                // The set of names goes along, so included objects are held against the siblings
                // written here, before and after the include.
                Include(entry, w, parent, out, names, depth);
                continue;
            }
            int node = ReadObject(entry, w, parent, depth);
            // The fault has already been reported, and there is no node to link.
            if (node < 0) continue;
            const auto& name = data_->nodes[static_cast<size_t>(node)].name;
            if (!names.insert(name).second) Fault({w.file, w.pointer + "/name"}, "a name unique among its siblings", "a second \"" + name + "\"");
            out.push_back(node);
        }
    }

    // Replaces an include entry by the objects of another file. That file is a bare array of
    // objects, not a scene with its own "objects" key, and its path is taken from the scenes
    // folder, not from the including file's folder.
    void Include(const Json& entry, const Where& w, int parent, std::vector<int>& out, std::set<std::string>& names, int depth) {
        if (entry.size() != 1 || !entry["include"].is_string()) {
            Fault(w, "{\"include\": \"path\"} and nothing else", Describe(entry));
            return;
        }
        std::string rel = entry["include"].get<std::string>();
        if (!Assets::IsSafeRelativePath(rel)) {
            Fault({w.file, w.pointer + "/include"}, "a path inside the scenes folder", "\"" + rel + "\"");
            return;
        }
        // Ends the chain when a file includes itself, directly or through others; without it the
        // reading would never stop.
        if (depth > 8) {
            Fault({w.file, w.pointer + "/include"}, "includes nested at most 8 deep", "\"" + rel + "\"");
            return;
        }
        std::string text, why;
        if (!ReadBoundedFile(assets_.Resolve("scenes/" + rel), kSceneFileLimit, text, why)) {
            Fault({w.file, w.pointer + "/include"}, "a scene file of at most " + DescribeBytes(kSceneFileLimit), "\"" + rel + "\": " + why);
            return;
        }
        std::string file = "scenes/" + rel;
        // Measured again for this file, since the including text's measure says nothing about the
        // text it names.
        if (auto fault = NestingFault(text, file)) {
            faults_.push_back(*fault);
            return;
        }
        DuplicateKeys keys;
        // The false turns exceptions off, so a bad text comes back as a discarded value, tested
        // next.
        Json piece = Json::parse(text, std::ref(keys), false);
        if (piece.is_discarded()) {
            Fault({file, ""}, "valid JSON", "a syntax error");
            return;
        }
        if (auto fault = DuplicateKeyFault(keys, file)) {
            faults_.push_back(*fault);
            return;
        }
        // Read into a list of its own first: ReadList compares the piece's objects with one
        // another, and the loop below compares them with the siblings around the include.
        std::vector<int> spliced;
        ReadList(piece, {file, ""}, parent, spliced, depth + 1);
        for (int node : spliced) {
            const auto& name = data_->nodes[static_cast<size_t>(node)].name;
            // Reported at the include entry, because the clash arises from where the piece is
            // placed and not from the piece itself.
            if (!names.insert(name).second) Fault(w, "a name unique among its siblings", "a second \"" + name + "\" from " + rel);
            out.push_back(node);
        }
    }

    // Typed readers: each reports a fault and returns nullopt on a wrong type.
    std::optional<float> Number(const Json& j, const Where& w) {
        // Whole numbers pass here too, so a float field may be written 2 as well as 2.0.
        if (!j.is_number()) { Fault(w, "a number", Describe(j)); return std::nullopt; }
        return j.get<float>();
    }
    std::optional<std::int64_t> Integer(const Json& j, const Where& w) {
        // Judged by how the number is written: 3.0 is a float to the parser and is refused, though
        // it has no fraction.
        if (!j.is_number_integer()) { Fault(w, "an integer", Describe(j)); return std::nullopt; }
        return j.get<std::int64_t>();
    }
    // An integer that fits the field (every integer field is 32 bits) and its class accepts.
    std::optional<std::int64_t> CheckedInteger(const FieldInfo& info, const Json& j, const Where& w) {
        auto i = Integer(j, w);
        // Tested in 64 bits, before anything narrows the value: 2147483648 is one past INT32_MAX
        // and is refused instead of wrapping to a negative number.
        if (i && (*i < INT32_MIN || *i > INT32_MAX)) {
            Fault(w, "a 32-bit integer", j.dump());
            return std::nullopt;
        }
        // Covers two cases: a value already reported, handed on as empty, and a field whose class
        // sets no further condition.
        if (!i || !info.check) return i;
        // The check answers with what it expected; an empty answer means the value is accepted.
        if (auto expected = info.check(*i); !expected.empty()) {
            Fault(w, expected, j.dump());
            return std::nullopt;
        }
        return i;
    }
    std::optional<bool> Bool(const Json& j, const Where& w) {
        if (!j.is_boolean()) { Fault(w, "true or false", Describe(j)); return std::nullopt; }
        return j.get<bool>();
    }
    std::optional<std::string> String(const Json& j, const Where& w) {
        if (!j.is_string()) { Fault(w, "a string", Describe(j)); return std::nullopt; }
        return j.get<std::string>();
    }
    // A value that is no string and a string that is no colour give different faults, and never
    // both for one value.
    std::optional<Color> ColorValue(const Json& j, const Where& w) {
        auto s = String(j, w);
        if (!s) return std::nullopt;
        auto c = ParseColor(*s);
        if (!c) Fault(w, "a colour #rrggbb or #rrggbbaa", Describe(j));
        return c;
    }
    std::optional<std::string> ContentFile(const Json& j, const Where& w, const char* what) {
        auto s = String(j, w);
        if (!s) return std::nullopt;
        // The form of the path is judged before the disk is asked, so a path leading out of the
        // content folder is not looked up there.
        if (!Assets::IsSafeRelativePath(*s)) {
            Fault(w, std::string("a ") + what + " path inside the content folder", Describe(j));
            return std::nullopt;
        }
        if (!assets_.HasFile(*s)) {
            Fault(w, std::string("an existing ") + what + " file", Describe(j) + " (no such file)");
            return std::nullopt;
        }
        return s;
    }
    // A picture or sound is judged whole when the scene is checked, not when it is first drawn or
    // played: a broken file is a content fault like any other, named with its scene and object.
    std::optional<PictureId> Picture(const Json& j, const Where& w) {
        auto s = ContentFile(j, w, "picture");
        if (!s) return std::nullopt;
        // An empty answer means the picture is whole. The path is turned into an id only after
        // that, so a broken file gets none from here.
        if (std::string why = assets_.PictureFault(*s); !why.empty()) {
            Fault(w, "a whole PNG, WebP or SVG picture", Describe(j) + " (" + why + ")");
            return std::nullopt;
        }
        return assets_.Picture(*s);
    }
    std::optional<AudioClipId> Clip(const Json& j, const Where& w) {
        auto s = ContentFile(j, w, "sound");
        if (!s) return std::nullopt;
        if (std::string why = assets_.SoundFault(*s); !why.empty()) {
            Fault(w, "a whole sound file", Describe(j) + " (" + why + ")");
            return std::nullopt;
        }
        return assets_.Clip(*s);
    }

    template <class F>
    void Keys(const Json& obj, const Where& w, std::initializer_list<const char*> allowed, F&& read) {
        KeysOf(obj, w, std::vector<const char*>(allowed), std::forward<F>(read));
    }

    // Calls read for the allowed keys that are present and reports the others, so the callbacks
    // need no case for an unknown key. nlohmann::json keeps an object's keys sorted, so they
    // arrive in alphabetical order and not as written; no callback may count on the file's order.
    template <class F>
    void KeysOf(const Json& obj, const Where& w, const std::vector<const char*>& allowed, F&& read) {
        if (!obj.is_object()) {
            Fault(w, "an object", Describe(obj));
            return;
        }
        for (auto& [key, value] : obj.items()) {
            Where kw{w.file, w.pointer + "/" + Escape(key)};
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (!known) {
                std::string list;
                for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                Fault(kw, "one of the keys " + list, "key \"" + key + "\"");
                continue;
            }
            read(key, value, kw);
        }
    }

    std::vector<RefSpec> Bindings(const Json& j, const Where& w) {
        std::vector<RefSpec> out;
        if (!j.is_array()) {
            Fault(w, "an array of bindings \"Path:Class.Handler\"", Describe(j));
            return out;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            Where bw{w.file, w.pointer + "/" + std::to_string(i)};
            auto s = String(j[i], bw);
            if (!s) continue;
            // The last colon and the last dot are the separators, so an object's name may itself
            // contain dots. "Panel/Ok:Button.Press" has them at 8 and 15, which gives the path
            // "Panel/Ok", the class "Button" and the handler "Press".
            auto colon = s->rfind(':');
            auto dot = s->rfind('.');
            // Refuses a missing separator, a dot that lies before the colon ("A.b:C"), and an
            // empty path, class or handler.
            if (colon == std::string::npos || dot == std::string::npos || dot < colon || colon == 0 || dot == colon + 1 || dot + 1 == s->size()) {
                Fault(bw, "a binding \"Path/To/Object:Class.Handler\"", Describe(j[i]));
                continue;
            }
            out.push_back({bw, s->substr(0, colon), s->substr(colon + 1, dot - colon - 1), s->substr(dot + 1)});
        }
        return out;
    }

    // Returns the new node's index, or -1 when the object has no usable name. In that case nothing
    // else in it is read, so faults in its children show up only once the name is right.
    int ReadObject(const Json& obj, const Where& w, int parent, int depth) {
        if (!obj.is_object()) {
            Fault(w, "an object", Describe(obj));
            return -1;
        }
        // A '/' would split the name in a path and a ':' would end the path of a binding, so such
        // an object could not be reached by either.
        if (!obj.contains("name") || !obj["name"].is_string() || obj["name"].get<std::string>().empty() ||
            obj["name"].get<std::string>().find_first_of("/:") != std::string::npos) {
            Fault({w.file, w.pointer + "/name"}, "a non-empty name without '/' or ':'", obj.contains("name") ? Describe(obj["name"]) : "nothing");
            return -1;
        }
        int index = static_cast<int>(data_->nodes.size());
        data_->nodes.emplace_back();
        // Looks the node up afresh at each use. Reading the children adds nodes and may move the
        // vector's storage, so a reference taken once would dangle; as "children" sorts before
        // "pos" and "size", those are indeed set after the vector has grown.
        auto node = [&]() -> NodeSpec& { return data_->nodes[static_cast<size_t>(index)]; };
        node().name = obj["name"].get<std::string>();
        node().where = w;
        node().parent = parent;

        struct Builtin {
            const Json* value = nullptr;
            Where where;
            const char* cls = nullptr;
        };
        // Built-in elements are only noted here, at their rank in kBuiltinKeys, and read after the
        // other keys. The pointers lead into obj, which outlives this call.
        Builtin builtins[std::size(kBuiltinKeys)];
        // Gathered outside the node, because ReadList keeps a reference to its output list while
        // it adds nodes, and a list inside the vector could move under it.
        std::vector<int> children;
        Keys(obj, w, {"name", "active", "pos", "size", "rotation", "clip", "image", "text", "button", "slider", "dropdown", "audio", "components", "children"},
             [&](const std::string& key, const Json& v, const Where& kw) {
                 if (key == "name") return;
                 if (const char* cls = BuiltinClass(key)) builtins[BuiltinRank(key)] = {&v, kw, cls};
                 else if (key == "active") { if (auto b = Bool(v, kw)) node().active = *b; }
                 else if (key == "clip") { if (auto b = Bool(v, kw)) node().clip = *b; }
                 else if (key == "rotation") { if (auto f = Number(v, kw)) node().rotation = *f; }
                 else if (key == "pos") {
                     // z may be left out and is then 0. An element that is no number is reported
                     // at its own index, and the loop goes on to the next.
                     if (!v.is_array() || v.size() < 2 || v.size() > 3) { Fault(kw, "[x, y] or [x, y, z]", Describe(v)); return; }
                     float p[3] = {0, 0, 0};
                     for (size_t i = 0; i < v.size(); ++i)
                         if (auto f = Number(v[i], {kw.file, kw.pointer + "/" + std::to_string(i)})) p[i] = *f;
                     node().pos = {p[0], p[1], p[2]};
                 } else if (key == "size") {
                     if (!v.is_array() || v.size() != 2) { Fault(kw, "[width, height]", Describe(v)); return; }
                     float p[2] = {0, 0};
                     for (size_t i = 0; i < 2; ++i) {
                         if (auto f = Number(v[i], {kw.file, kw.pointer + "/" + std::to_string(i)})) {
                             if (*f < 0) Fault({kw.file, kw.pointer + "/" + std::to_string(i)}, "a size of at least 0", v[i].dump());
                             p[i] = *f;
                         }
                     }
                     node().size = {p[0], p[1]};
                 } else if (key == "components") {
                     if (!v.is_array()) { Fault(kw, "an array of components", Describe(v)); return; }
                     for (size_t i = 0; i < v.size(); ++i) ReadComponent(v[i], {kw.file, kw.pointer + "/" + std::to_string(i)}, index);
                 } else if (key == "children") {
                     // Counts objects, where the nesting limit counts brackets within a single
                     // text. As the level carries on into included files, a chain of includes
                     // cannot build a deeper tree than one file could.
                     if (level_ >= kObjectDepthLimit) {
                         Fault(kw, "objects nested at most " + std::to_string(kObjectDepthLimit) + " deep", "children below that");
                         return;
                     }
                     ++level_;
                     // The include depth is passed on unchanged, since going down to a child does
                     // not enter another file.
                     ReadList(v, kw, index, children, depth);
                     --level_;
                 }
             });
        node().children = std::move(children);
        // Built-in elements before the components, whatever order the keys came in.
        std::vector<ComponentSpec> components = std::move(node().components);
        // A moved-from vector is valid but its content is unspecified, so it is emptied before
        // being filled again.
        node().components.clear();
        // Walks the array by rank, so an image always comes before a button on the same object.
        // The classes named in kBuiltinKeys must be registered, as ReadFields uses the descriptor
        // without testing it.
        for (const auto& b : builtins)
            if (b.value) ReadFields(*b.value, b.where, index, classes_.Find(b.cls));
        for (auto& c : components) node().components.push_back(std::move(c));
        return index;
    }

    // Null marks a key that is no built-in element, and ReadObject then tries its plain keys.
    static const char* BuiltinClass(const std::string& key) {
        for (const auto& [k, cls] : kBuiltinKeys)
            if (key == k) return cls;
        return nullptr;
    }
    static size_t BuiltinRank(const std::string& key) {
        for (size_t i = 0; i < std::size(kBuiltinKeys); ++i)
            if (key == kBuiltinKeys[i].first) return i;
        // Not reached from ReadObject, which asks for the rank only after BuiltinClass has found
        // the key.
        return 0;
    }

    // A built-in element's fields, keyed by name directly under its key.
    void ReadFields(const Json& v, const Where& w, int nodeIndex, const ClassDescriptor* cls) {
        ComponentSpec desc;
        desc.where = w;
        desc.cls = cls;
        // The pointers borrow the text of the class's field names, which stays in place during the
        // call.
        std::vector<const char*> names;
        for (const auto& f : cls->Fields()) names.push_back(f.name.c_str());
        KeysOf(v, w, names, [&](const std::string& key, const Json& x, const Where& kw) {
            // The lookup cannot fail, because the keys let through are exactly the names of the
            // class's fields.
            desc.fields.push_back(ReadField(*cls->Field(key), x, kw));
        });
        Finish(desc);
        data_->nodes[static_cast<size_t>(nodeIndex)].components.push_back(std::move(desc));
    }

    // Fields in the order the class describes them (the order they are applied in), and the
    // class's rules over its plain values.
    void Finish(ComponentSpec& desc) {
        const auto& fields = desc.cls->Fields();
        // The distance from the start of the class's array is the field's position in it. Without
        // this sort the fields would be applied in the alphabetical order the JSON gives them.
        auto rank = [&](const FieldSpec& f) { return f.info - fields.data(); };
        std::stable_sort(desc.fields.begin(), desc.fields.end(), [&](const FieldSpec& a, const FieldSpec& b) { return rank(a) < rank(b); });
        if (desc.cls->Rules().empty()) return;
        // A throwaway component, never attached to an object. Fields the scene leaves out keep the
        // class's own defaults on it, so the rules judge the combination the real component would
        // have.
        auto probe = desc.cls->Create();
        // References are left out because no objects exist yet, so the rules see those fields as
        // the class creates them. The kind is asked as well as refs, since a null reference has no
        // refs and would pass for a plain value.
        for (const auto& f : desc.fields)
            if (f.refs.empty() && !IsReference(f.info->kind)) f.info->set(*probe, f.value);
        for (const auto& rule : desc.cls->Rules())
            if (auto broken = rule(*probe)) Fault(desc.where, broken->expected, broken->found);
    }

    static bool IsReference(FieldKind k) {
        return k == FieldKind::Object || k == FieldKind::ObjectList || k == FieldKind::ComponentRef || k == FieldKind::Bindings;
    }

    void ReadComponent(const Json& j, const Where& w, int nodeIndex) {
        if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) {
            Fault(w, "a component {\"class\": \"Name\", \"fields\": {...}}", Describe(j));
            return;
        }
        ComponentSpec desc;
        desc.where = w;
        std::string name = j["class"].get<std::string>();
        desc.cls = classes_.Find(name);
        if (!desc.cls) {
            Fault({w.file, w.pointer + "/class"}, "a registered class", "\"" + name + "\"");
            return;
        }
        Keys(j, w, {"class", "fields"}, [&](const std::string& key, const Json& v, const Where& kw) {
            // "class" was read above and is allowed here only so that it is not reported as
            // unknown. When "fields" is missing the component keeps its defaults, and Finish still
            // applies the rules to them.
            if (key != "fields") return;
            if (!v.is_object()) { Fault(kw, "an object of fields", Describe(v)); return; }
            for (auto& [fname, fvalue] : v.items()) {
                Where fw{kw.file, kw.pointer + "/" + Escape(fname)};
                const FieldInfo* info = desc.cls->Field(fname);
                if (!info) {
                    Fault(fw, "a field of " + name, "\"" + fname + "\"");
                    // The field is left out and the others are still read, so several misspelt
                    // names show up in one check.
                    continue;
                }
                desc.fields.push_back(ReadField(*info, fvalue, fw));
            }
        });
        Finish(desc);
        data_->nodes[static_cast<size_t>(nodeIndex)].components.push_back(std::move(desc));
    }

    // Hands back a spec even after a fault, with the value left as FieldValue starts it.
    FieldSpec ReadField(const FieldInfo& info, const Json& v, const Where& w) {
        FieldSpec f;
        f.info = &info;
        // Shared by the list kinds: a value that is no array gives one fault and an empty list,
        // and an element's fault carries its index in the pointer.
        auto list = [&](auto&& each) {
            if (!v.is_array()) { Fault(w, FieldKindName(info.kind), Describe(v)); return; }
            for (size_t i = 0; i < v.size(); ++i) each(v[i], Where{w.file, w.pointer + "/" + std::to_string(i)});
        };
        switch (info.kind) {
            case FieldKind::Int: if (auto i = CheckedInteger(info, v, w)) f.value.i = *i; break;
            case FieldKind::Float: if (auto n = Number(v, w)) f.value.f = *n; break;
            case FieldKind::Bool: if (auto b = Bool(v, w)) f.value.b = *b; break;
            case FieldKind::String: if (auto s = String(v, w)) f.value.s = *s; break;
            case FieldKind::Picture: if (auto p = Picture(v, w)) f.value.picture = *p; break;
            case FieldKind::Clip: if (auto c = Clip(v, w)) f.value.clip = *c; break;
            case FieldKind::PictureList:
                list([&](const Json& x, const Where& xw) {
                    // An invalid id takes the place of a refused picture, so the list keeps its
                    // length. Null is refused here, unlike in a clip list.
                    if (auto p = Picture(x, xw)) f.value.pictures.push_back(*p); else f.value.pictures.push_back({});
                });
                break;
            case FieldKind::ClipList:
                list([&](const Json& x, const Where& xw) {
                    if (x.is_null()) { f.value.clips.push_back({}); return; }  // an empty slot plays nothing
                    if (auto c = Clip(x, xw)) f.value.clips.push_back(*c); else f.value.clips.push_back({});
                });
                break;
            case FieldKind::IntList:
                list([&](const Json& x, const Where& xw) {
                    // The class's check applies to the numbers one by one, as it does for a single
                    // integer.
                    f.value.ints.push_back(CheckedInteger(info, x, xw).value_or(0));
                });
                break;
            case FieldKind::StringList:
                list([&](const Json& x, const Where& xw) { f.value.strings.push_back(String(x, xw).value_or("")); });
                break;
            case FieldKind::Object:
            case FieldKind::ComponentRef:
                // Null means no reference: refs stays empty, which Instantiate takes as a sign to
                // leave the value alone.
                if (v.is_null()) break;
                if (auto s = String(v, w)) f.refs.push_back({w, *s, "", "", -1});
                break;
            case FieldKind::ObjectList:
                list([&](const Json& x, const Where& xw) {
                    // A null keeps its slot as an empty path, so later entries stay at their
                    // index: ["A", null, "B"] becomes three refs, and the middle one ends as a
                    // null pointer.
                    if (x.is_null()) { f.refs.push_back({xw, "", "", "", -1}); return; }
                    if (auto s = String(x, xw)) f.refs.push_back({xw, *s, "", "", -1});
                });
                break;
            case FieldKind::Color: if (auto c = ColorValue(v, w)) f.value.color = *c; break;
            case FieldKind::Font:
                if (auto s = String(v, w)) {
                    if (std::find(fonts_.begin(), fonts_.end(), *s) == fonts_.end()) Fault(w, "a font family (sans or cjk)", Describe(v));
                    f.value.s = *s;
                }
                break;
            case FieldKind::Choice: {
                auto s = String(v, w);
                if (!s) break;
                auto at = std::find(info.choices.begin(), info.choices.end(), *s);
                if (at != info.choices.end()) {
                    // The word is stored as its position among the choices: with "left", "center"
                    // and "right", "right" becomes 2. Changing the order of a class's choices
                    // therefore changes the numbers it receives.
                    f.value.i = at - info.choices.begin();
                    break;
                }
                std::string words;
                // Joins the words as a sentence would: three choices a, b and c give "a, b or c".
                for (size_t i = 0; i < info.choices.size(); ++i)
                    words += (i == 0 ? "" : i + 1 == info.choices.size() ? " or " : ", ") + info.choices[i];
                Fault(w, words, Describe(v));
                break;
            }
            case FieldKind::Bindings: f.refs = Bindings(v, w); break;
            case FieldKind::Options:
                list([&](const Json& x, const Where& xw) {
                    DropdownOption option;
                    // Either key may be missing; the option then keeps its default for that part.
                    Keys(x, xw, {"text", "picture"}, [&](const std::string& ok, const Json& ov, const Where& ow) {
                        if (ok == "text") { if (auto s = String(ov, ow)) option.text = *s; }
                        else if (auto p = Picture(ov, ow)) option.picture = *p;
                    });
                    f.value.options.push_back(option);
                });
                break;
        }
        // Comes after the switch, when the value is in place, and covers single numbers only; the
        // elements of an integer list are not compared. The bound itself is allowed.
        if (info.atLeast && (info.kind == FieldKind::Int || info.kind == FieldKind::Float)) {
            const double value = info.kind == FieldKind::Int ? static_cast<double>(f.value.i) : f.value.f;
            if (value < *info.atLeast) Fault(w, "at least " + Json(*info.atLeast).dump(), v.dump());
        }
        return f;
    }

    // ------------------------------------------------------------ second pass: references

    int ResolvePath(const std::string& path) const {
        // Goes down one level per path segment, starting at the roots. For "A/B" the first round
        // finds "A" among the roots and moves to its children with start at 2; the second finds no
        // further slash, matches "B" and stops.
        const std::vector<int>* level = &data_->roots;
        int found = -1;
        size_t start = 0;
        // The <= lets a path that ends in '/' have a last, empty segment. As no object has an
        // empty name, that round finds nothing and the path is refused instead of meaning its
        // parent.
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = -1;
            for (int n : *level)
                if (data_->nodes[static_cast<size_t>(n)].name == part) found = n;
            if (found < 0) return -1;
            if (slash == std::string::npos) break;
            level = &data_->nodes[static_cast<size_t>(found)].children;
            start = slash + 1;
        }
        return found;
    }

    // Compares exact types, so a component of a derived class does not count.
    static bool NodeHasType(const NodeSpec& n, std::type_index type) {
        for (const auto& c : n.components)
            if (c.cls->Type() == type) return true;
        return false;
    }

    void ResolveBinding(RefSpec& b) {
        b.node = ResolvePath(b.path);
        if (b.node < 0) {
            Fault(b.where, "an object at \"" + b.path + "\"", "nothing");
            return;
        }
        // Binding targets are looked up by class name on that one object; its children are not
        // searched.
        const auto& n = data_->nodes[static_cast<size_t>(b.node)];
        const ClassDescriptor* cls = nullptr;
        for (const auto& c : n.components)
            if (c.cls->Name() == b.cls) cls = c.cls;
        if (!cls) {
            // Tells a class that exists but is not on the object from a name that is not
            // registered at all, which is more likely a spelling mistake.
            Fault(b.where, "a " + b.cls + " component on \"" + b.path + "\"", classes_.Find(b.cls) ? "none" : "no class of that name");
            return;
        }
        // Instantiate looks the handler up again and uses the answer untested, so a wrong name has
        // to be caught here.
        if (!cls->FindHandler(b.handler)) Fault(b.where, "a handler of " + b.cls, "\"" + b.handler + "\"");
    }

    void ResolveAll() {
        const ClassDescriptor* image = classes_.Find("Image");
        for (auto& n : data_->nodes) {
            for (auto& c : n.components) {
                // Objects a class finds by name may lie anywhere in the scene, so the whole list
                // is searched and not the tree around the component. With withImage set, the name
                // and the image must belong to the same object.
                for (const auto& need : c.cls->NeededObjects()) {
                    bool found = false;
                    for (const auto& other : data_->nodes)
                        if (other.name == need.name && (!need.withImage || NodeHasType(other, image->Type()))) found = true;
                    if (!found)
                        Fault(c.where, "an object named \"" + need.name + "\"" + (need.withImage ? " with an image" : "") +
                                           " somewhere in the scene (" + c.cls->Name() + " finds it by name)",
                              "none");
                }
                for (auto& f : c.fields) {
                    if (f.info->kind == FieldKind::Bindings) {
                        for (auto& b : f.refs) ResolveBinding(b);
                        continue;
                    }
                    for (auto& r : f.refs) {
                        // An empty slot of an object list is left at -1 and is no fault.
                        if (r.path.empty()) continue;
                        r.node = ResolvePath(r.path);
                        if (r.node < 0) {
                            Fault(r.where, "an object at \"" + r.path + "\"", "nothing");
                            continue;
                        }
                        if (f.info->kind == FieldKind::ComponentRef) {
                            std::string typeName = classes_.NameOf(f.info->componentType);
                            // The object existing is not enough for a component reference:
                            // Instantiate will look for this type on it.
                            if (!NodeHasType(data_->nodes[static_cast<size_t>(r.node)], f.info->componentType))
                                Fault(r.where, "an object with a " + typeName, "\"" + r.path + "\" without one");
                        }
                    }
                }
            }
        }
    }

    Assets& assets_;
    const ClassRegistry& classes_;
    const std::vector<std::string>& fonts_;
    std::vector<LoadFault>& faults_;
    std::unique_ptr<SceneData> data_;
    int level_ = 0;  // how many objects enclose the one being read, across included files
};

}  // namespace

// ----------------------------------------------------------------------------- the library

SceneLibrary::SceneLibrary(Assets& assets, const ClassRegistry& classes, std::vector<std::string> fontFamilies)
    : assets_(assets), classes_(classes), fontFamilies_(std::move(fontFamilies)) {}

// Defined here because SceneData is complete at this point, which deleting one through a
// unique_ptr requires.
SceneLibrary::~SceneLibrary() = default;

std::vector<LoadFault> SceneLibrary::Check(const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    // A scene name is one file directly in the scenes folder, so a slash is refused even where the
    // path would stay inside the folder.
    if (!Assets::IsSafeRelativePath(name + ".json") || name.find('/') != std::string::npos)
        return {{file, "", "a scene name", "\"" + name + "\""}};
    std::string text, why;
    if (!ReadBoundedFile(assets_.Resolve(file), kSceneFileLimit, text, why))
        return {{assets_.Resolve(file).string(), "", "a scene file of at most " + DescribeBytes(kSceneFileLimit), why}};
    // Passes the short path on, so later faults read "scenes/..." where the one for an unreadable
    // file shows the resolved path.
    return CheckText(name, text, file);
}

// An empty result means the scene is stored, replacing an earlier one of that name. After a fault
// the earlier one stays, so a bad edit does not take away a scene that already worked.
std::vector<LoadFault> SceneLibrary::CheckText(const std::string& name, const std::string& json, const std::string& file) {
    std::vector<LoadFault> faults;
    if (auto fault = NestingFault(json, file)) return {*fault};
    Json doc;
    DuplicateKeys keys;
    try {
        // Parsed with exceptions on, unlike an included file, because the exception carries the
        // byte of the error.
        doc = Json::parse(json, std::ref(keys));
    } catch (const Json::parse_error& e) {
        return {{file, "", "valid JSON", std::string("a syntax error at byte ") + std::to_string(e.byte)}};
    } catch (const Json::exception&) {
        // The parser throws out_of_range, not parse_error, for a number no double can hold.
        return {{file, "", "valid JSON", "a number too large to read"}};
    }
    // Tested before the checker runs, since the parsed document has already lost one of the two
    // values and would be judged without it.
    if (auto fault = DuplicateKeyFault(keys, file)) return {*fault};
    Checker checker(assets_, classes_, fontFamilies_, faults);
    auto data = checker.Run(doc, file);
    if (data && faults.empty()) scenes_[name] = std::move(data);
    return faults;
}

std::vector<std::string> SceneLibrary::SceneFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are not entered, so pieces kept there for includes are not listed as
    // scenes.
    for (const auto& entry : std::filesystem::directory_iterator(assets_.Resolve("scenes"), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // The order in which a directory is listed is unspecified, so sorting makes the result the
    // same from one machine to the next.
    std::sort(names.begin(), names.end());
    return names;
}

// Throws std::out_of_range for a name that was never stored. The stored data is only read, so one
// check serves for building the scene again and again.
std::vector<std::unique_ptr<GameObject>> SceneLibrary::Instantiate(const std::string& name, Engine& engine) const {
    const SceneData& data = *scenes_.at(name);
    // Two views by node index: owned holds the objects until they are handed over, while these
    // plain pointers go on working after an object has moved to its parent.
    std::vector<GameObject*> made(data.nodes.size(), nullptr);
    std::vector<std::unique_ptr<GameObject>> owned(data.nodes.size());

    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const NodeSpec& n = data.nodes[i];
        auto o = std::make_unique<GameObject>(engine, n.name);
        made[i] = o.get();
        o->SetActive(n.active);
        o->SetLocalPosition(n.pos);
        o->SetSize(n.size);
        o->SetLocalRotation(n.rotation);
        o->SetClips(n.clip);
        for (const auto& c : n.components) {
            // Components are made for the whole scene before any field is set, so a field may
            // refer to a component on an object that comes later in the list.
            o->Attach(c.cls->Create());
        }
        owned[i] = std::move(o);
    }

    // References, now that every object exists.
    auto componentOf = [&](int node, const std::string& cls) -> Component* {
        // Takes the first component of that class, so with two of them on one object a binding
        // reaches the earlier one.
        for (const auto& c : made[static_cast<size_t>(node)]->Components())
            if (c->Class() && c->Class()->Name() == cls) return c.get();
        return nullptr;
    };
    auto bind = [&](const std::vector<RefSpec>& bindings) {
        std::vector<Binding> out;
        for (const auto& b : bindings) {
            // Found for certain, because ResolveBinding refused the scene unless the object
            // carries this class.
            Component* target = componentOf(b.node, b.cls);
            out.push_back({target, target->Class()->FindHandler(b.handler), b.cls, b.handler});
        }
        return out;
    };
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const NodeSpec& n = data.nodes[i];
        GameObject* o = made[i];
        for (size_t k = 0; k < n.components.size(); ++k) {
            const auto& c = n.components[k];
            // Two components of one class on a node each get their own fields: take the one of
            // the same rank among its class.
            size_t rank = 0;
            // Counts the earlier components of the same class. For A, B, A the third has rank 1,
            // so the loop below passes over the first A and takes the second.
            for (size_t p = 0; p < k; ++p)
                if (n.components[p].cls == c.cls) ++rank;
            Component* target = nullptr;
            for (const auto& comp : o->Components()) {
                if (comp->Class() != c.cls) continue;
                // Compares before it counts down, so rank 0 takes the first match and stops before
                // the unsigned number could matter again.
                if (rank-- == 0) { target = comp.get(); break; }
            }
            for (const auto& f : c.fields) {
                // A copy, because the pointers added below belong to this one build and must not
                // get into the stored scene.
                FieldValue v = f.value;
                if (f.info->kind == FieldKind::Object && !f.refs.empty()) v.object = made[static_cast<size_t>(f.refs[0].node)];
                if (f.info->kind == FieldKind::ComponentRef && !f.refs.empty())
                    v.component = f.info->findComponent(*made[static_cast<size_t>(f.refs[0].node)]);
                if (f.info->kind == FieldKind::ObjectList)
                    for (const auto& r : f.refs) v.objects.push_back(r.node < 0 ? nullptr : made[static_cast<size_t>(r.node)]);
                if (f.info->kind == FieldKind::Bindings) v.bindings = bind(f.refs);
                // Set in the order Finish sorted them into, so a setter may count on the fields
                // its class lists earlier.
                f.info->set(*target, v);
            }
        }
    }

    // Hand over the tree: children to their parents, roots to the caller.
    std::vector<std::unique_ptr<GameObject>> roots;
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const NodeSpec& n = data.nodes[i];
        // Moves the children in their written order, which is also their drawing order. An object
        // may already have gone to its own parent by now, which is why the parent is reached
        // through made and not through owned.
        for (int child : n.children) made[i]->AddChild(std::move(owned[static_cast<size_t>(child)]));
    }
    // Children have left owned by this point, so what remains there are the roots, each with its
    // finished tree below it.
    for (int r : data.roots) roots.push_back(std::move(owned[static_cast<size_t>(r)]));
    return roots;
}

}  // namespace engine
