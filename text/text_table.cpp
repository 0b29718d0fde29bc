#include "text/text_table.h"

#include <string_view>

#include "assets/data_format.h"
#include "text/invitation_text.h"

namespace {

constexpr int32_t page_count = 15;
constexpr int32_t page_rows = 14;
constexpr int32_t filled_width = 35;  // rows are padded with spaces to this
constexpr int32_t max_characters = 36;

struct TextTableBytes {
  char bytes[text_rows * text_row_bytes];
};

// Each names a rule of the invitation's rows. They are not constexpr, so
// reaching one while the table is built stops the compilation and the
// compiler's message names the rule.
void invitation_text_before_the_first_page_line() {}
void invitation_page_has_more_than_14_rows() {}
void invitation_needs_exactly_15_pages() {}
void invitation_row_longer_than_36_characters() {}
void invitation_character_the_font_cannot_draw() {}
void invitation_bracket_not_paired_in_its_row() {}

constexpr bool is_page_line(std::string_view line) { return line.starts_with("=="); }

// A glyph of the font, a space, or a bracket that switches the ink.
constexpr bool is_drawable(char ch) {
  return glyph_cell(ch) >= 0 || ch == ' ' || ch == '[' || ch == ']';
}

// Checks one row and writes its characters, padding and "$" into its field.
constexpr void write_row(std::string_view line, char* field) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (line.size() > max_characters) invitation_row_longer_than_36_characters();
  bool open = false;
  for (char ch : line) {
    if (!is_drawable(ch)) invitation_character_the_font_cannot_draw();
    if (ch == '[') {
      if (open) invitation_bracket_not_paired_in_its_row();
      open = true;
    }
    if (ch == ']') {
      if (!open) invitation_bracket_not_paired_in_its_row();
      open = false;
    }
  }
  if (open) invitation_bracket_not_paired_in_its_row();
  int32_t n = 0;
  for (char ch : line) field[n++] = ch;
  while (n < filled_width) field[n++] = ' ';
  field[n] = '$';
}

constexpr void write_blank_page_rows(TextTableBytes& table, int32_t page, int32_t from) {
  for (int32_t k = from; k < page_rows; ++k) {
    write_row("", table.bytes + (page * page_rows + k) * text_row_bytes);
  }
}

constexpr TextTableBytes build_text_table(std::string_view source) {
  TextTableBytes table{};
  int32_t page = -1;
  int32_t row = 0;
  while (!source.empty()) {
    const size_t end = source.find('\n');
    const std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (is_page_line(line)) {
      if (page >= 0) write_blank_page_rows(table, page, row);
      if (++page >= page_count) invitation_needs_exactly_15_pages();
      row = 0;
      continue;
    }
    if (page < 0) {
      if (line.find_first_not_of(' ') != std::string_view::npos) {
        invitation_text_before_the_first_page_line();
      }
      continue;
    }
    if (row == page_rows) {
      // Blank lines past a full page are not rows.
      if (line.find_first_not_of(' ') == std::string_view::npos) continue;
      invitation_page_has_more_than_14_rows();
    }
    write_row(line, table.bytes + (page * page_rows + row) * text_row_bytes);
    ++row;
  }
  if (page != page_count - 1) invitation_needs_exactly_15_pages();
  write_blank_page_rows(table, page, row);
  return table;
}

constexpr TextTableBytes text_table_bytes = build_text_table(invitation_text);

}  // namespace

const char (&TextTable)[text_rows * text_row_bytes] = text_table_bytes.bytes;
