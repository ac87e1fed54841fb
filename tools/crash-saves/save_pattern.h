// What generation g of the crash test saves: 256 game flags and 2 consent flags chosen so that
// any mix of two neighbouring generations is a set no generation has, and the last 16 game flags
// hold g itself so an older save left on disk is told apart from the newer one.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace crash_saves {

std::array<bool, 256> GameFlagsOf(std::uint32_t generation);
std::array<bool, 2> ConsentFlagsOf(std::uint32_t generation);

// The generation whose game flags the stored values are, if any (keys "flag000".."flag255").
std::optional<std::uint32_t> GameGeneration(const std::map<std::string, std::int64_t>& stored, std::uint32_t near);
// Whether the stored consent keys are those of the given generation.
bool ConsentIs(const std::map<std::string, std::int64_t>& stored, std::uint32_t generation);

}  // namespace crash_saves
