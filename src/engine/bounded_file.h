// Reading a whole content or script file into memory, refusing what could never be one: a
// device, a pipe or a folder (/dev/zero would grow without end) and a file over the limit.
//
//   std::string text, error;
//   if (!engine::ReadBoundedFile(path, 8 << 20, text, error)) report(error);
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// On failure `error` says why, naming the limit when the file is too large ("is 9 MB; the limit
// is 8 MB"), and never the path: callers name the file their own way.
bool ReadBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& text, std::string& error);

// "8 MB", "512 KB": how the limit reads in messages.
std::string DescribeBytes(std::size_t bytes);

}  // namespace engine
