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

// The same with a sound save and the bytes as the journal a killed save left beside it.
void OpenStoreWithJournalInput(const std::uint8_t* data, std::size_t size);

// Runs the bytes as a driver script on the headless game (store in memory). Scripts that would
// merely run long (waits beyond ten minutes of game time, long soaks, many restarts) are skipped.
void RunScriptInput(const std::uint8_t* data, std::size_t size);

// Parses the bytes, split at NUL bytes, as the program's arguments, and checks what a parse
// that succeeds promises.
void ParseCommandLineInput(const std::uint8_t* data, std::size_t size);

// Writes the bytes as a picture of a scratch content folder and loads it as the desktop draws
// it: decoded ahead, and as a texture of a software renderer with its margins cut off.
void DecodePictureInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
