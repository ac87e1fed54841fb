// Until the SDL back end is built in, the windowed game says so instead of doing nothing.
#include <ostream>

#include "app/run.h"

namespace app {

int RunDesktop(const Options&, std::ostream&, std::ostream& err) {
    err << "roomescape: RunDesktop() not available in this build: the SDL back end is missing; "
           "use --headless\n";
    return 1;
}

}  // namespace app
