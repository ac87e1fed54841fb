// libFuzzer target: the command line.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ParseCommandLineInput(data, size);
    return 0;
}
