// Component classes describe themselves once, by hand: the fields a scene may fill and the
// handlers a scene (or Invoke) may call, each name beside its member.
//
//   void ItemWaku::Describe(engine::ClassInfo<ItemWaku>& c) {
//       c.field("Waku1", &ItemWaku::Waku1);
//       c.handler("ITEM01waku", &ItemWaku::ITEM01waku);
//   }
//
// ClassRegistry::Register<T>("Name") calls T::Describe and makes the class creatable by name.
// A registry starts with the engine's built-in elements (Image, Text, Button, Slider, Dropdown,
// AudioSource), described the same way; a scene object fills them from its "image", "text",
// "button", "slider", "dropdown" and "audio" keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ids.h"
#include "engine/life.h"
#include "engine/math.h"

namespace engine {

enum class FieldKind {
    Int, Float, Bool, String, Object, ObjectList, ComponentRef, Picture, PictureList, Clip, ClipList,
    Color,     // "#rrggbb" or "#rrggbbaa"
    Choice,    // one of a list of words, as its index
    Font,      // a font family the platform offers
    Bindings,  // handlers to call: "Path/To/Object:Class.Handler"
    Options,   // drop-down options: text and picture
    IntList,
    StringList,
};

const char* FieldKindName(FieldKind kind);

// A handler a scene binds or Invoke names: a method of the component's class (one plain function
// for each class, the method pointer kept here: a std::function for each made every class's
// description large), or code the class gives.
class Handler {
public:
    Handler() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Component&> && !std::is_same_v<std::decay_t<F>, Handler>>>
    Handler(F fn) : call_(&CallCode), code_(std::move(fn)) {}

    template <class T>
    static Handler Method(void (T::*method)()) {
        Handler h;
        static_assert(sizeof method <= sizeof h.method_);
        std::memcpy(h.method_, &method, sizeof method);
        h.call_ = [](Component& c, const Handler& self) {
            void (T::*m)();
            std::memcpy(&m, self.method_, sizeof m);
            (static_cast<T&>(c).*m)();
        };
        return h;
    }

    void operator()(Component& c) const { call_(c, *this); }

private:
    static void CallCode(Component& c, const Handler& self) { self.code_(c); }

    void (*call_)(Component&, const Handler&) = nullptr;
    alignas(std::max_align_t) unsigned char method_[2 * sizeof(std::max_align_t)] = {};
    std::function<void(Component&)> code_;
};

// A call of one handler on one component, as a scene binds it. The target is watched: a button
// outlives a component removed from its object, and a tap on it then does nothing.
struct Binding {
    Ref<Component> target;
    const Handler* handler = nullptr;
    std::string className, handlerName;
    void Call() const {
        Component* c = target.Get();
        if (c && handler && !c->IsDestroyed()) (*handler)(*c);
    }
};

struct DropdownOption {
    std::string text;
    PictureId picture;
};

// A field value as the scene loader resolved it.
struct FieldValue {
    std::int64_t i = 0;
    double f = 0;
    bool b = false;
    std::string s;
    GameObject* object = nullptr;
    std::vector<GameObject*> objects;
    Component* component = nullptr;
    PictureId picture;
    std::vector<PictureId> pictures;
    AudioClipId clip;
    std::vector<AudioClipId> clips;
    std::vector<std::int64_t> ints;
    std::vector<std::string> strings;
    Color color;
    std::vector<Binding> bindings;
    std::vector<DropdownOption> options;
};

// What a class accepts of one integer (of an Int or IntList field) beyond its type: empty when
// the value is fine, else what was expected ("a flag of the catalogue"). The loader reports a
// refused value as a content fault.
using IntCheck = std::function<std::string(std::int64_t)>;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::type_index componentType = typeid(void);               // for ComponentRef
    Component* (*findComponent)(const GameObject&) = nullptr;   // for ComponentRef
    IntCheck check;  // may be empty
    std::vector<std::string> choices;  // for Choice
    std::optional<double> atLeast;     // for Int and Float

    void set(Component& c, const FieldValue& v) const { assign(c, v, *this); }

    // A member is filled by a plain function of its class and type, the member pointer kept
    // here: a std::function for each was most of the code of every Describe (which the web
    // build downloads before its first frame).
    void (*assign)(Component&, const FieldValue&, const FieldInfo&) = nullptr;
    alignas(std::max_align_t) unsigned char member[2 * sizeof(std::max_align_t)] = {};
    std::function<void(Component&, const FieldValue&)> custom;  // a setter's own code
};

namespace detail {

template <class F>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<F, bool>) return FieldKind::Bool;
    else if constexpr (std::is_integral_v<F>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<F>) return FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<F, GameObject*>) return FieldKind::Object;
    else if constexpr (std::is_same_v<F, std::vector<int>>) return FieldKind::IntList;
    else if constexpr (std::is_same_v<F, std::vector<std::string>>) return FieldKind::StringList;
    else if constexpr (std::is_same_v<F, std::vector<GameObject*>>) return FieldKind::ObjectList;
    else if constexpr (std::is_same_v<F, PictureId>) return FieldKind::Picture;
    else if constexpr (std::is_same_v<F, std::vector<PictureId>>) return FieldKind::PictureList;
    else if constexpr (std::is_same_v<F, AudioClipId>) return FieldKind::Clip;
    else if constexpr (std::is_same_v<F, std::vector<AudioClipId>>) return FieldKind::ClipList;
    else if constexpr (std::is_same_v<F, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<F, std::vector<Binding>>) return FieldKind::Bindings;
    else if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Component, std::remove_pointer_t<F>>) return FieldKind::ComponentRef;
    else static_assert(sizeof(F) == 0, "this field type cannot be filled from a scene");
}

template <class F>
void Take(F& out, const FieldValue& v) {
    if constexpr (std::is_same_v<F, bool>) out = v.b;
    else if constexpr (std::is_integral_v<F>) out = static_cast<F>(v.i);
    else if constexpr (std::is_floating_point_v<F>) out = static_cast<F>(v.f);
    else if constexpr (std::is_same_v<F, std::string>) out = v.s;
    else if constexpr (std::is_same_v<F, GameObject*>) out = v.object;
    else if constexpr (std::is_same_v<F, std::vector<int>>) out.assign(v.ints.begin(), v.ints.end());
    else if constexpr (std::is_same_v<F, std::vector<std::string>>) out = v.strings;
    else if constexpr (std::is_same_v<F, std::vector<GameObject*>>) out = v.objects;
    else if constexpr (std::is_same_v<F, PictureId>) out = v.picture;
    else if constexpr (std::is_same_v<F, std::vector<PictureId>>) out = v.pictures;
    else if constexpr (std::is_same_v<F, AudioClipId>) out = v.clip;
    else if constexpr (std::is_same_v<F, std::vector<AudioClipId>>) out = v.clips;
    else if constexpr (std::is_same_v<F, Color>) out = v.color;
    else if constexpr (std::is_same_v<F, std::vector<Binding>>) out = v.bindings;
    else out = static_cast<F>(v.component);  // a ComponentRef, found as this type
}

template <class T, class F>
void AssignMember(Component& c, const FieldValue& v, const FieldInfo& info) {
    F T::*member;
    std::memcpy(&member, info.member, sizeof member);
    Take(static_cast<T&>(c).*member, v);
}

template <class Target>
Component* FindComponent(const GameObject& o) { return o.GetComponent<Target>(); }

}  // namespace detail

// What a scene check reports: what was expected, and what was found instead.
struct Expectation {
    std::string expected, found;
};
// A rule over several fields of a class, checked on a component filled from the scene's plain
// values (no references): the expectation it breaks, or nothing.
using FieldRule = std::function<std::optional<Expectation>(const Component&)>;

// An object a component finds by name at run time; a scene holding the component must have it.
struct NeededObject {
    std::string name;
    bool withImage = false;
};

class ClassDescriptor {
public:
    ClassDescriptor(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    std::unique_ptr<Component> Create() const { return create_(); }

    const FieldInfo* Field(std::string_view name) const;
    const Handler* FindHandler(std::string_view name) const;
    std::vector<std::string> HandlerNames() const;
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const std::vector<NeededObject>& NeededObjects() const { return needs_; }
    const std::vector<FieldRule>& Rules() const { return rules_; }

private:
    template <class T>
    friend class ClassInfo;
    friend class ClassRegistry;

    std::string name_;
    std::type_index type_;
    // Adds a field of this name and kind; its setter is the caller's to fill in.
    FieldInfo& AddField(std::string_view name, FieldKind kind);
    void AddHandler(std::string_view name, Handler h);

    std::unique_ptr<Component> (*create_)() = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<NeededObject> needs_;
    std::vector<FieldRule> rules_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

template <class T>
class ClassInfo {
public:
    explicit ClassInfo(ClassDescriptor& d) : d_(d) {}

    template <class F>
    void field(std::string_view name, F T::*member, IntCheck check) {
        field(name, member);
        d_.fields_.back().check = std::move(check);
    }
    template <class F>
    void field(std::string_view name, F T::*member) {
        constexpr FieldKind kind = detail::KindOf<F>();
        FieldInfo& info = d_.AddField(name, kind);
        static_assert(sizeof member <= sizeof info.member);
        std::memcpy(info.member, &member, sizeof member);
        info.assign = &detail::AssignMember<T, F>;
        if constexpr (kind == FieldKind::ComponentRef) {
            info.componentType = typeid(std::remove_pointer_t<F>);
            info.findComponent = &detail::FindComponent<std::remove_pointer_t<F>>;
        }
    }

    // A value the scene gives through a setter rather than a member.
    void setter(std::string_view name, FieldKind kind, std::function<void(T&, const FieldValue&)> set) {
        FieldInfo& info = d_.AddField(name, kind);
        info.custom = [set = std::move(set)](Component& c, const FieldValue& v) { set(static_cast<T&>(c), v); };
        info.assign = [](Component& c, const FieldValue& v, const FieldInfo& self) { self.custom(c, v); };
    }
    // One of `words`, given to the setter as its index.
    void choice(std::string_view name, std::vector<std::string> words, std::function<void(T&, int)> set) {
        setter(name, FieldKind::Choice, [set = std::move(set)](T& c, const FieldValue& v) { set(c, static_cast<int>(v.i)); });
        d_.fields_.back().choices = std::move(words);
    }
    // The last field described takes no value below `least`.
    void atLeast(double least) { d_.fields_.back().atLeast = least; }
    void rule(std::function<std::optional<Expectation>(const T&)> check) {
        d_.rules_.push_back([check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); });
    }

    // The scene must hold an object of this name (with an image, if asked), which the class
    // looks up by name instead of through a field.
    void needsObject(std::string name, bool withImage = false) { d_.needs_.push_back({std::move(name), withImage}); }

    void handler(std::string_view name, void (T::*method)()) { d_.AddHandler(name, Handler::Method(method)); }
    void handler(std::string_view name, std::function<void(T&)> fn) {
        d_.AddHandler(name, Handler([fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); }));
    }

private:
    ClassDescriptor& d_;
};

class ClassRegistry {
public:
    // With the built-in elements registered.
    ClassRegistry();

    template <class T>
    void Register(std::string_view name) {
        ClassInfo<T> info(Add(name, typeid(T), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }));
        T::Describe(info);
    }

    const ClassDescriptor* Find(std::string_view name) const;
    const ClassDescriptor* Find(std::type_index type) const;
    // The registered name of a component type, for messages and checks.
    std::string NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    ClassDescriptor& Add(std::string_view name, std::type_index type, std::unique_ptr<Component> (*create)());

    std::map<std::string, std::unique_ptr<ClassDescriptor>, std::less<>> byName_;
    std::unordered_map<std::type_index, const ClassDescriptor*> byType_;
};

}  // namespace engine
