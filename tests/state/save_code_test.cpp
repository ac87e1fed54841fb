// The save code: what goes out comes back the same, however the player types it, and anything
// that is not a whole code of this game is refused with its reason.
#include <gtest/gtest.h>

#include <string>

#include "game/state/save_code.h"

namespace {

using game::DecodeSaveCode;
using game::EncodeSaveCode;
using game::GameFlags;
using game::SaveCodeFault;

// Builds the flag sets the tests encode: 0 is all false, 1 all true, 2 the odd indexes, 3 just the
// first and last flag, and any other kind a spread of every fifth flag.
GameFlags Pattern(int kind) {
    GameFlags f{};
    for (size_t i = 0; i < f.size(); ++i) {
        switch (kind) {
            case 0: break;
            case 1: f[i] = true; break;
            case 2: f[i] = i % 2 == 1; break;
            case 3: f[i] = i == 0 || i == f.size() - 1; break;
            // 7919 leaves 4 when divided by 5, so flag i is set when i and kind leave the same
            // remainder: kind 4 sets 4, 9, 14 and so on, kind 5 sets 0, 5, 10.
            default: f[i] = (i * 7919 + static_cast<size_t>(kind)) % 5 == 0; break;
        }
    }
    return f;
}

TEST(SaveCode, EveryPatternComesBackTheSame) {
    for (int kind = 0; kind < 8; ++kind) {
        const GameFlags flags = Pattern(kind);
        const std::string code = EncodeSaveCode(flags);
        EXPECT_EQ(code.rfind("RE1 ", 0), 0u) << code;
        const auto back = DecodeSaveCode(code);
        // Stops the test on a refused code, since the next line dereferences the optional.
        ASSERT_TRUE(back.flags) << code << ": " << game::Describe(back.fault);
        EXPECT_EQ(*back.flags, flags) << code;
    }
}

TEST(SaveCode, CaseSpacingAndLookAlikeLettersDoNotMatter) {
    const GameFlags flags = Pattern(5);
    std::string code = EncodeSaveCode(flags);
    std::string typed;
    for (char c : code) {
        if (c == ' ') { typed += " - "; continue; }
        char t = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // This also hits the prefix: "RE1" is typed as "rel", so the decoder must map look-alikes
        // before it compares the prefix.
        if (c == '0') t = 'o';
        if (c == '1') t = 'l';
        typed += t;
    }
    typed = "\n " + typed + "\t\r\n";
    const auto back = DecodeSaveCode(typed);
    ASSERT_TRUE(back.flags) << typed << ": " << game::Describe(back.fault);
    EXPECT_EQ(*back.flags, flags);
}

TEST(SaveCode, BrokenCodesAreRefusedWithTheirReason) {
    const std::string good = EncodeSaveCode(Pattern(4));
    std::string lastChanged = good;
    // The last letter holds 4 padding bits after the CRC's last bit; flip only a padding bit.
    {
        const std::string digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
        const size_t v = digits.find(lastChanged.back());
        // XOR with 1 flips the lowest of the letter's five bits: A, value 10, would become B,
        // value 11. The result is still a valid letter, so only the padding is wrong.
        lastChanged.back() = digits[v ^ 1u];
    }
    struct Case {
        std::string code;
        SaveCodeFault fault;
    };
    // Each row fixes which fault is reported when several could apply: ten thousand R's lack the
    // prefix too, yet count as WrongLength, while the short "hello" is NotThisGame.
    const Case cases[] = {
        {"", SaveCodeFault::Empty},
        {" - -\n", SaveCodeFault::Empty},
        {"XX1" + good.substr(3), SaveCodeFault::NotThisGame},
        {"hello", SaveCodeFault::NotThisGame},
        {good.substr(0, good.size() - 1), SaveCodeFault::WrongLength},
        {good + "0", SaveCodeFault::WrongLength},
        {"RE1", SaveCodeFault::WrongLength},
        {std::string(10000, 'R'), SaveCodeFault::WrongLength},
        {good.substr(0, 10) + "U" + good.substr(11), SaveCodeFault::BadLetter},
        {good.substr(0, 10) + "\xc3\xa9" + good.substr(12), SaveCodeFault::BadLetter},
        {lastChanged, SaveCodeFault::UnusedBits},
    };
    for (const auto& c : cases) {
        const auto back = DecodeSaveCode(c.code);
        EXPECT_FALSE(back.flags) << c.code;
        EXPECT_EQ(back.fault, c.fault) << c.code << ": " << game::Describe(back.fault);
    }
}

// A mistyped letter anywhere (every other letter in every place) fails the check.
TEST(SaveCode, AnySingleWrongLetterIsCaught) {
    const std::string digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    const std::string good = EncodeSaveCode(Pattern(6));
    // Starts behind the four characters of "RE1 ", as a wrong prefix is a different fault.
    for (size_t at = 4; at < good.size(); ++at) {
        if (good[at] == ' ') continue;
        for (char d : digits) {
            if (d == good[at]) continue;
            std::string bad = good;
            bad[at] = d;
            const auto back = DecodeSaveCode(bad);
            EXPECT_FALSE(back.flags) << bad;
            // One accepted code is enough to fail; returning avoids a flood of further messages.
            if (back.flags) return;
        }
    }
}

}  // namespace
