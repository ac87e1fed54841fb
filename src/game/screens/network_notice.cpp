#include "game/screens/network_notice.h"

#include <string>

#include "game/state/flags.h"

namespace game {

void CheckNetwork(engine::Engine& e, engine::GameObject* notice) {
    // Carrier data or a local network: either counts as reachable.
    const bool reachable = e.Device().NetworkReachable();
    if (notice) notice->SetActive(!reachable);
    flag::Set(flag::kNoNetwork, !reachable);
}

void OpenLink(engine::Engine& e, std::string_view address) { e.Device().OpenUrl(std::string(address)); }

}  // namespace game
