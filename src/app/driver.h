// The driver: plays the game from a script, one command per line, as a player (taps on what is
// on screen) or as a content author (call a handler, jump to a scene), and checks what happens.
// A failed check prints the script line, what was expected and what was found, and stops the
// run. The command list is in docs/driver.md.
#pragma once

#include <iosfwd>
#include <string>

#include "app/host.h"

namespace app {

// Runs the script in `path` on `host`; returns the exit status (0: every check held).
int RunScript(Host& host, const std::string& path, std::ostream& out);
// The same for a script given as text; `label` names it in messages.
int RunScriptText(Host& host, const std::string& text, const std::string& label, std::ostream& out);

}  // namespace app
