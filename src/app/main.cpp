#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"

int main(int argc, char** argv) {
    // Picture buffers are large and come and go as views are shown: a fixed threshold keeps them
    // in their own mappings, returned to the system when freed, instead of the heap that glibc
    // would otherwise grow for them (and never give back).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::Run(args, std::cout, std::cerr);
}
