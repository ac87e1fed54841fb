// Every address the game opens in the system browser, in one place. They are the project's own
// pages; the browser is only ever handed one of these.
#pragma once

#include <string_view>

namespace game::links {

inline constexpr std::string_view kPrivacyPolicyJapanese = "https://roomescape.example.org/privacypolicy-jp";
inline constexpr std::string_view kPrivacyPolicyEnglish = "https://roomescape.example.org/privacypolicy-en";

// The room's links window, its hint window, and the ending screen.
inline constexpr std::string_view kDiscussionThread = "https://roomescape.example.org/board/roomescape";
inline constexpr std::string_view kTwitterMobile = "https://roomescape.example.org/follow/twitter";
inline constexpr std::string_view kFacebookMobile = "https://roomescape.example.org/follow/facebook";
inline constexpr std::string_view kYouTubeChannel = "https://roomescape.example.org/follow/youtube?sub_confirmation=1";
inline constexpr std::string_view kDeveloperPage = "https://roomescape.example.org/games";
inline constexpr std::string_view kHintVideo = "https://roomescape.example.org/hints/video";
inline constexpr std::string_view kStorePage = "https://roomescape.example.org/review";

}  // namespace game::links
