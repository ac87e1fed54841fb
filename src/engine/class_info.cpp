/*
 * Keeps the descriptions of component classes and looks them up by name or by type. Register in
 * the header calls Add for an empty descriptor, then the class's Describe fills it through
 * AddField and AddHandler. The name map owns the descriptors; the type map only points at them.
 */
#include "engine/class_info.h"

#include "engine/ui.h"

namespace engine {

// With no default case, a compiler that warns about unhandled enumerators can point out a new kind
// that lacks a phrase.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::String: return "a string";
        case FieldKind::Object: return "an object path";
        case FieldKind::ObjectList: return "an array of object paths";
        case FieldKind::ComponentRef: return "an object path";
        case FieldKind::Picture: return "a picture path";
        case FieldKind::PictureList: return "an array of picture paths";
        case FieldKind::Clip: return "a clip path";
        case FieldKind::ClipList: return "an array of clip paths";
        case FieldKind::IntList: return "an array of integers";
        case FieldKind::StringList: return "an array of strings";
        case FieldKind::Color: return "a colour #rrggbb or #rrggbbaa";
        case FieldKind::Choice: return "one of the words";
        case FieldKind::Font: return "a font family";
        case FieldKind::Bindings: return "an array of bindings \"Path:Class.Handler\"";
        case FieldKind::Options: return "an array of options";
    }
    return "?";
}

ClassRegistry::ClassRegistry() { RegisterBuiltins(*this); }

// The reference points into a vector, so the caller must finish filling it before the next field
// is added, which may move the elements.
FieldInfo& ClassDescriptor::AddField(std::string_view name, FieldKind kind) {
    FieldInfo& info = fields_.emplace_back();
    info.name = name;
    info.kind = kind;
    return info;
}

// A second handler under the same name replaces the first. Map entries stay put as others are
// added, so pointers from FindHandler remain good.
void ClassDescriptor::AddHandler(std::string_view name, Handler h) { handlers_[std::string(name)] = std::move(h); }

ClassDescriptor& ClassRegistry::Add(std::string_view name, std::type_index type, std::unique_ptr<Component> (*create)()) {
    auto d = std::make_unique<ClassDescriptor>(std::string(name), type);
    d->create_ = create;
    // Taken before the move below: the descriptor stays at its heap address when the map takes
    // ownership, so both this reference and the type map's pointer hold.
    ClassDescriptor& out = *d;
    byType_[type] = &out;
    byName_[std::string(name)] = std::move(d);
    return out;
}

// Fields are searched in the order they were described, so the first of two with one name wins.
const FieldInfo* ClassDescriptor::Field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const Handler* ClassDescriptor::FindHandler(std::string_view name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

// The map is ordered, so names come out sorted rather than in the order described.
std::vector<std::string> ClassDescriptor::HandlerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, h] : handlers_) names.push_back(name);
    return names;
}

const ClassDescriptor* ClassRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassDescriptor* ClassRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// An unregistered type falls back to the compiler's own spelling, which differs between compilers,
// so the result suits messages better than comparisons.
std::string ClassRegistry::NameOf(std::type_index type) const {
    if (auto* d = Find(type)) return d->Name();
    return type.name();
}

std::vector<std::string> ClassRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, d] : byName_) names.push_back(name);
    return names;
}

}  // namespace engine
