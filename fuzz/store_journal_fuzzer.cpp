// libFuzzer target: a leftover journal beside a sound save.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::OpenStoreWithJournalInput(data, size);
    return 0;
}
