// libFuzzer target: picture files, decoded as the desktop draws them.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::DecodePictureInput(data, size);
    return 0;
}
