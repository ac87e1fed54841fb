// Settings the test binary makes for itself before any test runs, so the desktop back end's
// tests need no display and no sound card however they are started (ctest's discovered tests
// do not all get the environment the CMake file names).
#include <cstdlib>

namespace {

const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver an offscreen window loads is not built for the sanitizers and leaks.
    setenv("SDL_RENDER_DRIVER", "software", 0);
#endif
    return true;
}();

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its configuration for the life of the process: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
