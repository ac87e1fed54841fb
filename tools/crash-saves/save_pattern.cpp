/*
 * Turns a generation number into flag values and recovers the number from stored keys. Reading
 * back uses the same generators as writing: GameGeneration rebuilds the full expected set and
 * compares it with what was stored. A missing key, or a value other than 0 or 1, matches no
 * generation.
 */
#include "save_pattern.h"

#include "game/state/progress_store.h"

namespace crash_saves {

namespace {

constexpr int kBody = 240;  // flags that flip between neighbouring generations; the rest count

bool BodyBit(int i) { return ((static_cast<std::uint32_t>(i) * 2654435761u) >> 13) & 1u; }

std::optional<bool> StoredBool(const std::map<std::string, std::int64_t>& stored, const std::string& key) {
    auto it = stored.find(key);
    if (it == stored.end() || (it->second != 0 && it->second != 1)) return std::nullopt;
    return it->second == 1;
}

}  // namespace

std::array<bool, 256> GameFlagsOf(std::uint32_t generation) {
    std::array<bool, 256> flags{};
    // Odd generations invert the whole body, so each of these flags changes between g and g + 1.
    for (int i = 0; i < kBody; ++i) flags[static_cast<size_t>(i)] = BodyBit(i) != ((generation & 1u) == 1u);
    for (int i = kBody; i < 256; ++i) flags[static_cast<size_t>(i)] = ((generation >> (i - kBody)) & 1u) == 1u;
    return flags;
}

std::array<bool, 2> ConsentFlagsOf(std::uint32_t generation) {
    bool odd = (generation & 1u) == 1u;
    return {odd, !odd};
}

std::optional<std::uint32_t> GameGeneration(const std::map<std::string, std::int64_t>& stored, std::uint32_t near) {
    std::array<bool, 256> flags{};
    for (int i = 0; i < 256; ++i) {
        auto v = StoredBool(stored, game::FlagKey(i));
        if (!v) return std::nullopt;
        flags[static_cast<size_t>(i)] = *v;
    }
    // The counter holds the low 16 bits; the generation is the one nearest `near` with them.
    std::uint32_t low = 0;
    for (int i = kBody; i < 256; ++i) low |= (flags[static_cast<size_t>(i)] ? 1u : 0u) << (i - kBody);
    std::uint32_t g = (near & ~0xffffu) | low;
    // With near 0x10000 and low 0xffff, g starts as 0x1ffff, more than 0x8000 above near, and
    // drops to 0xffff.
    if (g > near + 0x8000u && g >= 0x10000u) g -= 0x10000u;
    // The counter only proposes g; a body left from a neighbouring save is caught here.
    if (GameFlagsOf(g) != flags) return std::nullopt;
    return g;
}

bool ConsentIs(const std::map<std::string, std::int64_t>& stored, std::uint32_t generation) {
    auto expected = ConsentFlagsOf(generation);
    for (int i = 0; i < 2; ++i)
        if (StoredBool(stored, game::ConsentKey(i)) != expected[static_cast<size_t>(i)]) return false;
    return true;
}

}  // namespace crash_saves
