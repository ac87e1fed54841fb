// Variables the game puts in its own environment for the libraries it loads (the window's
// class, the software rasteriser's threads). They are set before the process starts a thread
// of its own: setenv while another thread reads the environment (fontconfig, SDL's hints) can
// crash the reader. Programs the game starts (the browser) get the player's environment
// without them.
#pragma once

#include <string>
#include <vector>

namespace linux_os {

// Sets `name` unless the player's environment already has it; true when it was set here.
// Only while the process has one thread.
bool SetOwnVariable(const char* name, const std::string& value);

// The environment for a program the game starts: the process's, less what SetOwnVariable put
// in. The pointers stay valid until the environment changes.
std::vector<char*> PlayersEnvironment();

}  // namespace linux_os
