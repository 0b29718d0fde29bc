/*
 * Turns the text glyph art into a strip of one byte per pixel, 255 for ink and 0 elsewhere. A
 * header line picks a cell and the following lines fill its rows; the first malformed line ends
 * the program.
 */
#include "data/font_strip.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

[[noreturn]] void font_error(const std::string& path, int32_t line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, what.c_str());
  std::exit(1);
}

// "glyph X" names the cell of character X; "glyph NN" a cell by number.
int32_t cell_named(const std::string& name) {
  // A lone digit is a character: "7" gives the cell of '7', while "07" gives cell 7.
  if (name.size() == 1) return glyph_cell(name[0]);
  int32_t cell = 0;
  for (char ch : name) {
    if (ch < '0' || ch > '9') return -1;
    cell = cell * 10 + (ch - '0');
  }
  return cell < glyph_cells ? cell : -1;
}

}  // namespace

std::vector<uint8_t> make_font_strip(const std::string& font_path) {
  std::ifstream in(font_path);
  if (!in) font_error(font_path, 0, "cannot read the glyph art");
  std::vector<uint8_t> strip(font_strip_width * font_strip_height, 0);
  std::vector<bool> drawn(glyph_cells, false);
  std::string line;
  int32_t line_number = 0;
  int32_t cell = -1;
  int32_t row = 0;
  while (std::getline(in, line)) {
    ++line_number;
    // A negative cell means a header is due. Only here are blank lines and '#' comments skipped,
    // since within a glyph a leading '#' is ink.
    if (cell < 0) {
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("glyph ", 0) != 0) font_error(font_path, line_number, "expected 'glyph X'");
      cell = cell_named(line.substr(6));
      if (cell < 0) font_error(font_path, line_number, "no cell for '" + line.substr(6) + "'");
      if (drawn[cell]) font_error(font_path, line_number, "cell drawn twice");
      drawn[cell] = true;
      row = 0;
      continue;
    }
    if (static_cast<int32_t>(line.size()) != glyph_width)
      font_error(font_path, line_number, "a glyph row is 12 characters of '#' and '.'");
    for (int32_t j = 0; j < glyph_width; ++j) {
      if (line[j] != '#' && line[j] != '.') font_error(font_path, line_number, "only '#' and '.'");
      // Cells sit side by side, so a glyph's successive rows lie font_strip_width bytes apart.
      if (line[j] == '#') strip[row * font_strip_width + cell * glyph_pitch + j] = 255;
    }
    if (++row == font_strip_height) cell = -1;
  }
  // Still inside a glyph at the end of the file.
  if (cell >= 0) font_error(font_path, line_number, "the last glyph has fewer than 9 rows");
  return strip;
}
