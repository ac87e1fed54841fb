// One input of each fuzzer, as a plain function: the libFuzzer targets call these, and the unit
// tests replay every kept regression input through them in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Checks the bytes as a scene file; a scene that passes is loaded into an engine with the game's
// classes and run for a few frames.
void CheckSceneInput(const std::uint8_t* data, std::size_t size, const std::string& contentFolder);

// Writes the bytes as the save file and starts on it as the game does: open or recover, read,
// save once, read again.
void OpenStoreInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
