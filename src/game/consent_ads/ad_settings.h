// The consent screen's and the ad placements' settings, in one place: ad unit and media
// identifiers of the house-ad networks and the country table. The privacy-policy addresses are
// with every other outside address, in game/screens/outside_links.h.
#pragma once

namespace game::settings {

// Banner-and-interstitial network units, one per placement.
inline constexpr const char* kBackgroundInterstitialUnit = "roomescape-interstitial-background";
inline constexpr const char* kEndInterstitialUnit = "roomescape-interstitial-end";
inline constexpr const char* kFooterBannerUnit = "roomescape-banner-footer";
inline constexpr const char* kHeaderBannerUnit = "roomescape-banner-header";

// The video network.
inline constexpr const char* kVideoMediaId = "roomescape-video-media";
inline constexpr const char* kVideoZoneId = "roomescape-video-zone";

// Built by the content build from the system's code list and the game's own display names.
inline constexpr const char* kCountryTable = "consent/countries.tsv";

}  // namespace game::settings
