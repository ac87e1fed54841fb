// The web build has no desktop window: under node only the headless driver runs, and the
// browser starts the game from its own page.
#include <ostream>

#include "app/run.h"

namespace app {

int RunDesktop(const Options&, std::ostream&, std::ostream& err) {
    err << "roomescape: the windowed game is not available on this platform: use --headless\n";
    return 2;
}

}  // namespace app
