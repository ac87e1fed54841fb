// A library opened at run time (SDL_LoadObject) instead of by the dynamic loader at exec, once
// for the life of the program, with the functions the game calls bound by name.
#pragma once

#include <SDL_loadso.h>

#include <mutex>
#include <string>

namespace sdl {

class FunctionBinder {
public:
    FunctionBinder(void* library, const char* file) : library_(library), file_(file) {}
    // Binds `function` to `name`; false, with the name in the error, when the library has none.
    template <class F>
    bool operator()(F& function, const char* name) {
        function = reinterpret_cast<F>(SDL_LoadFunction(library_, name));
        if (!function) error = std::string(file_) + " has no " + name;
        return function != nullptr;
    }
    std::string error;

private:
    void* library_;
    const char* file_;
};

// Opens `file` the first time (from any thread; later calls wait for the first) and fills a
// `Functions` with `bindAll(binder, functions)`. Null when the library or a function is
// missing, with the reason in `error`. Never closed: threads of its own may outlive any user.
template <class Functions, class BindAll>
const Functions* LoadOnce(const char* file, BindAll bindAll, std::string& error) {
    static std::once_flag once;
    static Functions functions{};
    static bool ok = false;
    static std::string why;
    std::call_once(once, [&] {
        void* library = SDL_LoadObject(file);
        if (!library) {
            why = std::string("could not load ") + file + ": " + SDL_GetError();
            return;
        }
        FunctionBinder bind(library, file);
        ok = bindAll(bind, functions);
        why = bind.error;
    });
    if (!ok) {
        error = why;
        return nullptr;
    }
    return &functions;
}

}  // namespace sdl
