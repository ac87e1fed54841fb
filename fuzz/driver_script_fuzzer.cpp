// libFuzzer target: driver scripts.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RunScriptInput(data, size);
    return 0;
}
