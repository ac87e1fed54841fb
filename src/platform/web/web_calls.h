// The page's side of the web back end: functions of the JS libraries beside this file
// (webgl.js, kept_frame.js, glyphs.js, audio.js, store.js, device.js, access_tree.js), one library per service.
#pragma once

#include <cstdint>

extern "C" {
// webgl.js
int re_gl_open();  // 0 when the page has no WebGL2
// `glyphScale`: device pixels per canvas unit now, the size glyph pages are drawn at. 1 when the
// kept frame still shows the last frame drawn (kept_frame.js; 0 while the context is lost).
int re_gl_begin(int width, int height, float glyphScale);
// Clears a rectangle of the kept frame (output pixels, rows from the top) to be drawn again.
void re_gl_area(int x, int y, int width, int height);
int re_gl_picture(int id, const char* url);  // texture handle, or 0 while it decodes
int re_gl_page(int page);
int re_gl_gui_texture(std::uint64_t serial, std::uint64_t version, int width, int height, const std::uint8_t* rgb);
int re_gl_white();
void re_gl_draw(int texture, const float* vertices, int count, int clipX, int clipY, int clipW, int clipH);
void re_gl_end(double budgetBytes);
// The letterbox bands' colour: picture `picture`'s edge colour times (r, g, b), or (r, g, b)
// itself when `picture` is negative. Called before re_gl_begin.
void re_gl_band(int picture, float r, float g, float b);
// kept_frame.js, for either renderer: 1 once after what was drawn last changed under it (a
// picture decoded, the canvas resized, the context restored).
int re_kept_take_redraw();
// glyphs.js: fills out[0..9] with advance, x0, y0, x1, y1, u0, v0, u1, v1, page (canvas units)
void re_glyph(const char* family, float size, float pixelScale, int codepoint, float* out);
void re_font_metrics(const char* family, float size, float* out);
// audio.js (re_audio_init listens for the unlocking tap from the start)
void re_audio_init();
void re_audio_one_shot(const char* url, float volume);
void re_audio_play(int source, const char* url, float volume, int loop);
void re_audio_stop(int source);
void re_audio_volume(int source, float volume);
int re_audio_playing(int source);
// store.js
char* re_store_loaded();  // "key=value\n..." read before the game started; freed by the caller
// 0: started (re_store_finished tells the outcome); else why it could not start, as there
int re_store_write(int request, const char* entries);
// device.js
// 1 once the content beyond the first scene is in the file system (the page lays it there when
// it has arrived and this asks).
int re_content_arrived();
int re_device_online();
char* re_device_languages();
void re_device_open_url(const char* url);
void re_device_quit();
void re_device_stopped(const char* why);  // the page shows why the game stopped
void re_device_cannot_draw();
void re_device_page_language(const char* tag);  // engine::LanguageTag
int re_device_is_android();
int re_device_reduced_motion();  // the system asks for less motion (prefers-reduced-motion)
void re_device_screen(float* out);  // width, height (pixels), safe area x, y, w, h, device scale
void re_log(int group, const char* line);
// access_tree.js: the accessible mirror of the frame, as JSON (see app/web/access_json.h)
void re_access_show(const char* json);
}
