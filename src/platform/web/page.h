// The page's side of the web backend, written in JavaScript
// (library_page.js); these are its entry points.
#pragma once
#include <cstdint>

extern "C" {

enum {
  page_event_none = 0,
  page_event_key = 1,          // text: the browser's name of the key
  page_event_text = 2,         // text: characters typed another way (UTF-8)
  page_event_pointer = 3,      // fields: x, y in picture pixels
  page_event_button_down = 4,  // fields: the button's bit, 1 for a finger's press
  page_event_button_up = 5,
  page_event_close = 6,  // the page is going away
  page_event_paste = 7,  // text: what was pasted (UTF-8)
  page_event_fields = 2,
};

enum {
  page_time_hour,
  page_time_minute,
  page_time_second,
  page_time_ms,
  page_time_month,  // 1..12
  page_time_day,
  page_time_fields,
};

// Shows the canvas; 0 when the browser cannot draw on one.
int kvz_page_show_picture(void);
// Shows the text screen instead.
void kvz_page_show_text(void);
void kvz_page_write_text(const char* bytes, int length);
// The changed rectangle at (x, y), w by h: its pixels row after row, 4
// bytes each (R, G, B, A).
void kvz_page_present(const uint32_t* rgba, int x, int y, int w, int h);
// Gives the browser its thread back until an event arrives or ms pass
// (page_wait_for_input: until an event arrives).
enum { page_wait_for_input = -1 };
void kvz_page_wait(int ms);
// Takes the next event off the page's queue; page_event_none when empty.
int kvz_page_next_event(int* fields, char* text, int capacity);
void kvz_page_sound(int hz, double ms);
double kvz_page_now_ms(void);
void kvz_page_local_time(int* fields);
// The browser's storage (localStorage), one value a key, read and written
// at once. The length of a key's value: -1 when there is none, -2 when the
// storage cannot be read or the value is not one of bytes.
int kvz_page_store_length(const char* key);
void kvz_page_store_read(const char* key, uint8_t* bytes);
// 0 when stored; otherwise the browser's reason, in reason.
int kvz_page_store_write(const char* key, const uint8_t* bytes, int length, char* reason, int capacity);
void kvz_page_store_remove(const char* key);
// The data files the page fetched before the program started, by name
// without regard to letter case: the length, -1 when the page has none.
int kvz_page_data_length(const char* name);
void kvz_page_data_read(const char* name, uint8_t* bytes);
// The keys that begin with prefix, each followed by a line feed, into out
// (at most capacity bytes with the closing zero); returns the length of the
// whole text.
int kvz_page_store_keys(const char* prefix, char* out, int capacity);
// Moves a key's value, whatever it holds, to another key: 0 when done;
// otherwise the browser's reason, in reason, and nothing changed.
int kvz_page_store_move(const char* from, const char* to, char* reason, int capacity);
// A mark of this page, made once at random, that no other tab has.
void kvz_page_tab_mark(char* out, int capacity);
// Words for the player above the picture (UTF-8) for ms milliseconds.
void kvz_page_notice(const char* utf8, int ms);
// The program has ended with this status.
void kvz_page_program_ended(int status);
}
