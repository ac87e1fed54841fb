/*
 * Passes the engine's sound requests to the page. Clips are turned into content addresses through
 * the assets, so starting a sound does nothing until SetAssets has been called; stopping, volume
 * and the playing check need only the source number.
 */
#include "platform/web/web_audio.h"

#include <string>

#include "platform/web/content_urls.h"
#include "platform/web/web_calls.h"

namespace web {

void WebAudio::PlayOneShot(engine::AudioClipId clip, float volume) {
    if (assets_) re_audio_one_shot(ContentUrl(assets_->ClipPath(clip)).c_str(), volume);
}

void WebAudio::Play(int source, engine::AudioClipId clip, float volume, bool loop) {
    if (assets_) re_audio_play(source, ContentUrl(assets_->ClipPath(clip)).c_str(), volume, loop ? 1 : 0);
}

void WebAudio::Stop(int source) { re_audio_stop(source); }
void WebAudio::SetVolume(int source, float volume) { re_audio_volume(source, volume); }
bool WebAudio::IsPlaying(int source) const { return re_audio_playing(source) != 0; }

}  // namespace web
