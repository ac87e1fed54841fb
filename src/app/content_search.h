// Where the game's content is: the folder named by --content when one is, else the installed copy
// beside the program (../share/roomescape from the program's own path), else the build tree's.
// A folder counts only when it holds a scenes folder; a miss names every place looked at.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ContentSearch {
    std::string folder;              // empty when none holds the content
    std::vector<std::string> tried;  // in the order looked at
};

// `program` is the running program's path (empty when unknown); `compiledIn` the build tree's folder.
ContentSearch FindContent(const std::string& requested, const std::string& program, const std::string& compiledIn);

// This program's path, from /proc/self/exe; empty where there is none.
std::string ProgramPath();

// "no game content found; looked in: A, B" for a search that found nothing.
std::string NotFound(const ContentSearch& search);

}  // namespace app
