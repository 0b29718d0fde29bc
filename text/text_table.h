#pragma once
// The invitation text: 400 rows of 50 bytes, each its characters, "$", zeros;
// rows 210-399 are all zero. Built from text/invitation_text.h while the
// program compiles; a row that breaks the font's rules stops the build.
#include <cstdint>

constexpr int32_t text_rows = 400;
constexpr int32_t text_row_bytes = 50;
constexpr int32_t text_shown_rows = 210;  // 15 pages of 14 rows

// Row i starts at TextTable + i * text_row_bytes.
extern const char (&TextTable)[text_rows * text_row_bytes];
