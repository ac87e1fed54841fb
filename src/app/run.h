// The program: parses the command line, picks the back end and runs the game or a script.
// Returns the exit status: 0 fine, 1 a failed check or broken content, 2 a bad argument.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The windowed game (desktop back end).
int RunDesktop(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
