// The JavaScript functions of web_library.js that the C++ half of the web backend calls. Only the web build sees
// them.
#pragma once

#include <cstdint>

extern "C" {
// The page.
int sf_web_open();
int sf_web_platform();
int sf_web_canvas_size(int* width, int* height);
void sf_web_canvas_scale(double scale);
void sf_web_language(char* out, int size);
// 1 when the page's media query prefers-reduced-motion says reduce.
int sf_web_reduced_motion();
int sf_web_arguments(char* out, int size);
void sf_web_background(int r, int g, int b);
void sf_web_quit();
void sf_web_failed(const char* message);
void sf_status_scene(const char* name);
void sf_status_frame(double ms, int drawn);
int sf_web_page_address(char* out, int size);
// Files for the person: a download, a picker, and the picked file once it has been read (malloc'ed; 0 when none).
int sf_web_download(const char* name, const char* data, int size);
int sf_web_pick_file(const char* extension);
char* sf_web_take_file(char* name, int nameSize, int* outLength);
int sf_web_fragment(char* out, int size);
void sf_web_shared_level(int playing, int editable);

// Deflate, by pako.
char* sf_web_deflate(const char* data, int size, int inflate, double maxBytes, int* outLength);

// WebGL.
int sf_gl_max_texture();
// The id returned here is what sf_gl_upload, sf_gl_delete and a batch's texture field refer to.
// Atlas pages pass 0 for linear.
int sf_gl_texture(int width, int height, int linear);
void sf_gl_upload(int texture, int x, int y, int width, int height, const uint8_t* rgba);
void sf_gl_delete(int texture);
// Takes a whole frame in one call: four 24-byte vertices a quad, and four int32 values a batch
// (texture, first quad, quad count, pass). Zero artWidth, artHeight and artScale mean the frame
// has no own-resolution art target.
void sf_gl_draw(const void* vertices, int quads, const int32_t* batches, int batchCount, int r, int g, int b,
                int width, int height, int artWidth, int artHeight, float artLeft, float artTop, float artScale);

// Text.
int sf_text_make(const char* utf8, int length, int lineHeight, int align, int order, int32_t* size);

// WebAudio.
int sf_audio_running();
void sf_audio_clip(int clip, const int16_t* samples, int frames, int rate);
void sf_audio_forget_clip(int clip);
void sf_audio_start(int voice, int clip, double offset, int loop, double gain);
void sf_audio_stop(int voice);
void sf_audio_set(int voice, int loop, double gain);
void sf_audio_forget_voice(int voice);
void sf_audio_pause(int paused);

// Storage.
void sf_storage_root(char* out, int size);
// FileWritten calls this after a write whose normalized path lies below the folder sf_storage_root
// gave.
void sf_storage_sync();
}
