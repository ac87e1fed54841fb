/*
 * Packs a version byte, one bit per game flag and a CRC-32 into 37 bytes and spells them as 5-bit
 * letters, or reads such a text back. Decoding drops separators and the prefix, rebuilds the bytes
 * and gives flags only once length, letters, padding, checksum and version have all passed. Both
 * directions share the layout constants, so a change to the layout has to reach both.
 */
#include "game/state/save_code.h"

#include <cstdint>
#include <vector>

#include "engine/crc32.h"

namespace game {

namespace {

constexpr std::string_view kPrefix = "RE1";
constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::uint8_t kVersion = 1;
constexpr size_t kFlagBytes = FlagManager::kCount / 8;
constexpr size_t kBytes = 1 + kFlagBytes + 4;    // version, flags, CRC-32
// 37 bytes are 296 bits, and the added 4 rounds the division up: 59 letters carry 295 bits and the
// 60th the last one.
constexpr size_t kLetters = (kBytes * 8 + 4) / 5;  // 60
constexpr size_t kGroup = 5;

std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
    return engine::Crc32(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Upper case, and the look-alikes of Crockford's alphabet read as the digit they look like.
char Normal(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    return c;
}

// A letter's value; -1 for anything no code uses.
int LetterValue(char c) {
    const size_t at = kDigits.find(Normal(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool Separator(char c) { return c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string EncodeSaveCode(const GameFlags& flags) {
    std::vector<std::uint8_t> bytes(kBytes, 0);
    bytes[0] = kVersion;
    // Flag 10 lands in bit 2 of bytes[2], since bytes[0] is the version.
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) bytes[1 + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    // The checksum covers the version byte as well as the flags and goes out low byte first, the
    // order in which DecodeSaveCode rebuilds it.
    const std::uint32_t crc = Crc32(bytes.data(), 1 + kFlagBytes);
    for (int k = 0; k < 4; ++k) bytes[1 + kFlagBytes + static_cast<size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));

    std::string letters;
    unsigned buffer = 0;
    int held = 0;
    for (std::uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        held += 8;
        while (held >= 5) {
            held -= 5;
            letters += kDigits[(buffer >> held) & 31u];
        }
    }
    // One bit is left over; it goes to the top of its letter with four zeros below, so a code ends
    // in 0 or G.
    if (held > 0) letters += kDigits[(buffer << (5 - held)) & 31u];

    std::string code(kPrefix);
    for (size_t i = 0; i < letters.size(); i += kGroup) code += " " + letters.substr(i, kGroup);
    return code;
}

const char* Describe(SaveCodeFault fault) {
    switch (fault) {
        case SaveCodeFault::None: return "a valid save code";
        case SaveCodeFault::Empty: return "no code was given";
        case SaveCodeFault::NotThisGame: return "the code does not start with RE1";
        case SaveCodeFault::WrongLength: return "the code has the wrong number of letters";
        case SaveCodeFault::BadLetter: return "the code holds a letter no save code uses";
        case SaveCodeFault::NewerVersion: return "the code comes from another version of the game";
        case SaveCodeFault::Checksum: return "the code's check letters do not match (a letter is wrong)";
        case SaveCodeFault::UnusedBits: return "the code's last letter is not one a save code ends with";
    }
    return "an unknown fault";
}

DecodedSave DecodeSaveCode(std::string_view code) {
    std::string letters;
    // Anything longer than a code with generous spacing is not one; stop reading early.
    if (code.size() > 4 * (kPrefix.size() + kLetters)) return {std::nullopt, SaveCodeFault::WrongLength};
    for (char c : code)
        if (!Separator(c)) letters += c;
    if (letters.empty()) return {std::nullopt, SaveCodeFault::Empty};
    for (size_t i = 0; i < kPrefix.size(); ++i) {
        if (i >= letters.size() || Normal(letters[i]) != Normal(kPrefix[i])) return {std::nullopt, SaveCodeFault::NotThisGame};
    }
    letters.erase(0, kPrefix.size());
    if (letters.size() != kLetters) return {std::nullopt, SaveCodeFault::WrongLength};

    std::vector<std::uint8_t> bytes;
    unsigned buffer = 0;
    int held = 0;
    for (char c : letters) {
        const int v = LetterValue(c);
        if (v < 0) return {std::nullopt, SaveCodeFault::BadLetter};
        // At most 7 bits wait here when 5 more come in, so the mask only drops bits already
        // written out.
        buffer = ((buffer << 5) | static_cast<unsigned>(v)) & 0xFFFFu;
        held += 5;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> held));
        }
    }
    // 60 letters bring 300 bits, 4 more than the bytes take. The checksum does not cover those, so
    // without this test 16 different last letters would read as the same save.
    if ((buffer & ((1u << held) - 1u)) != 0) return {std::nullopt, SaveCodeFault::UnusedBits};
    if (bytes.size() != kBytes) return {std::nullopt, SaveCodeFault::WrongLength};
    std::uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<std::uint32_t>(bytes[1 + kFlagBytes + static_cast<size_t>(k)]) << (8 * k);
    if (stored != Crc32(bytes.data(), 1 + kFlagBytes)) return {std::nullopt, SaveCodeFault::Checksum};
    // Tested after the checksum, so a mistyped version letter is reported as a wrong letter and
    // not as another version.
    if (bytes[0] != kVersion) return {std::nullopt, SaveCodeFault::NewerVersion};

    GameFlags flags{};
    for (size_t i = 0; i < flags.size(); ++i) flags[i] = (bytes[1 + i / 8] >> (i % 8)) & 1u;
    return {flags, SaveCodeFault::None};
}

}  // namespace game
