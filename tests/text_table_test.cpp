// The invitation table against the rules its rows must keep to be drawn
// right, and the rows intro-capture --text prints.
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/run.h"

namespace {

bool drawable(char ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) return true;
  return std::string(" #!?-.@/:_^)").find(ch) != std::string::npos;
}

// The first rule a 50-byte row field breaks, or "" when it keeps them all:
// at most 36 characters before its "$", each one the font draws or a bracket,
// "[" and "]" in pairs closed within the row, zeros after the "$".
std::string row_fault(const char* field) {
  int32_t n = 0;
  while (n < text_row_bytes && field[n] != '$') ++n;
  if (n == text_row_bytes) return "no end mark";
  if (n > 36) return "longer than 36 characters";
  bool open = false;
  for (int32_t i = 0; i < n; ++i) {
    const char ch = field[i];
    if (ch == '[') {
      if (open) return "nested bracket";
      open = true;
    } else if (ch == ']') {
      if (!open) return "closing bracket without opening";
      open = false;
    } else if (!drawable(ch)) {
      return "character the font cannot draw";
    }
  }
  if (open) return "bracket left open";
  for (int32_t i = n + 1; i < text_row_bytes; ++i) {
    if (field[i] != 0) return "non-zero byte after the end mark";
  }
  return "";
}

std::vector<char> field_of(const std::string& bytes) {
  std::vector<char> field(text_row_bytes, 0);
  std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), text_row_bytes),
            field.begin());
  return field;
}

std::string row_text(int32_t i) {
  const char* row = TextTable + i * text_row_bytes;
  return std::string(row, std::string(row, text_row_bytes).find('$'));
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

TEST(TextRules, CheckerRejectsEachBrokenRule) {
  struct Case {
    std::string bytes;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"  [qvx iv] - see you there!$", ""},
      {std::string(36, 'a') + "$", ""},
      {"$", ""},
      {std::string(37, 'a') + "$", "longer than 36 characters"},
      {std::string(50, ' '), "no end mark"},
      {"Qvx$", "character the font cannot draw"},
      {"velmora, zarn$", "character the font cannot draw"},
      {"it's$", "character the font cannot draw"},
      {"(hi)$", "character the font cannot draw"},
      {"a\tb$", "character the font cannot draw"},
      {std::string("a") + '\0' + "b$", "character the font cannot draw"},
      {"caf\xe9$", "character the font cannot draw"},
      {"[open$", "bracket left open"},
      {"close]$", "closing bracket without opening"},
      {"[[a]]$", "nested bracket"},
      {"a]b[c$", "closing bracket without opening"},
      {std::string("ok$") + 'x', "non-zero byte after the end mark"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(row_fault(field_of(c.bytes).data()), c.fault) << c.bytes;
  }
}

TEST(TextRules, EveryRowOfTheTableKeepsThem) {
  static_assert(sizeof(TextTable) == 400 * 50);
  for (int32_t i = 0; i < text_shown_rows; ++i) {
    EXPECT_EQ(row_fault(TextTable + i * text_row_bytes), "") << "row " << i << ": " << row_text(i);
  }
  for (int32_t i = text_shown_rows * text_row_bytes; i < text_rows * text_row_bytes; ++i) {
    ASSERT_EQ(TextTable[i], 0) << "byte " << i << " of the unused rows";
  }
}

// Rows are filled out with spaces to the page's width of 35 characters, so
// every row of a page, blank or not, is at least that long.
TEST(TextRules, RowsAreFilledOutTo35) {
  for (int32_t i = 0; i < text_shown_rows; ++i) {
    EXPECT_GE(row_text(i).size(), 35u) << "row " << i;
  }
}

TEST(TextRules, EveryPageHasText) {
  for (int32_t page = 0; page < 15; ++page) {
    int32_t written = 0;
    for (int32_t k = 0; k < 14; ++k) written += !blank(row_text(14 * page + k));
    EXPECT_GE(written, 5) << "page " << page + 1;
  }
}

TEST(TextRules, FirstPageNamesTheEventAndHowToLeave) {
  std::string page;
  for (int32_t k = 0; k < 14; ++k) page += row_text(k) + "\n";
  for (const char* words : {"[qvx iv]", "velmora", "zarn", "2027", "[esc]"}) {
    EXPECT_NE(page.find(words), std::string::npos) << words;
  }
}

TEST(TextRules, CapturePrintsTheRows) {
  int status = -1;
  std::string printed = command_output(QVX_CAPTURE " --text", status);
  ASSERT_EQ(status, 0);
  std::string expected;
  for (int32_t i = 0; i < text_shown_rows; ++i) expected += row_text(i) + "\n";
  EXPECT_EQ(printed, expected);
}

}  // namespace
