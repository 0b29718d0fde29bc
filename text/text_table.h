#pragma once
// The invitation text: 400 rows of 50 bytes, each its characters, "$", zeros;
// rows 210-399 are all zero.
#include <cstdint>

constexpr int32_t text_rows = 400;
constexpr int32_t text_row_bytes = 50;
constexpr int32_t text_shown_rows = 210;

extern const char TextTable[text_rows * text_row_bytes];
