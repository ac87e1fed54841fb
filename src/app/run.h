// The program: parses the command line, picks the back end and runs the game or a script.
// Returns the exit status: 0 fine, 1 a failed check or broken content, 2 a bad argument.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

class Host;

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The windowed game (desktop back end).
int RunDesktop(const Options& options, std::ostream& out, std::ostream& err);

// --screenshot, once the script or the frames have run: what the last frame showed. 1, with the
// reason on `err`, when there is no picture (no game runs) or the file cannot be written.
int SaveScreenshot(Host& host, const Options& options, std::ostream& err);

}  // namespace app
