// The headless driver built for the web, run under node: the same command line, output and
// exit status as the desktop program's --headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::Run(args, std::cout, std::cerr);
}
