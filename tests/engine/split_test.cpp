// Cutting a text at a separator: the pieces a line reader would give, empty ones kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/split.h"

namespace {

TEST(SplitOn, PiecesAsLinesAreRead) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
        const char* why;
    } cases[] = {
        {"", {}, "nothing, no piece"},
        {"a", {"a"}, "no separator, one piece"},
        {"a\nb", {"a", "b"}, "two pieces"},
        {"a\nb\n", {"a", "b"}, "a separator at the end opens no last piece"},
        {"a\n\nb", {"a", "", "b"}, "an empty piece between separators is kept"},
        {"\na", {"", "a"}, "and one at the start"},
        {"\n", {""}, "a lone separator closes one empty piece"},
        {"a\r\nb", {"a\r", "b"}, "only the separator cuts"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto piece : engine::SplitOn(c.text, '\n')) got.emplace_back(piece);
        EXPECT_EQ(got, c.pieces) << c.why;
    }
}

}  // namespace
