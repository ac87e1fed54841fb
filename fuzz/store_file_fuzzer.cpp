// libFuzzer target: save files found at start.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::OpenStoreInput(data, size);
    return 0;
}
