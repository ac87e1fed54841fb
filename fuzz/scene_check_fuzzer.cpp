// libFuzzer target: scene files.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckSceneInput(data, size, ROOMESCAPE_CONTENT_DIR);
    return 0;
}
