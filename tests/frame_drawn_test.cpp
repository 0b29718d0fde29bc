// The record of what the frame step drew since the Frame was last shown
// (assets/frame_drawn.h): the record's own rules, and the whole show on the
// real data file, where every pixel that differs from the frame shown before
// must lie in the record of the frame that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/frame_area.h"
#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "display/headless_presenter.h"
#include "display/presenter.h"
#include "intro/ending.h"
#include "effects/animation.h"
#include "effects/boxes.h"
#include "effects/key_spans.h"
#include "effects/rotozoom.h"
#include "effects/trig_tables.h"
#include "intro/driver.h"
#include "text/font_writer.h"
#include "text/text_pages.h"

namespace {

bool untouched(const DrawnSpans& spans) { return spans.empty(); }

// Whether column x of a row lies in one of its spans.
bool in_spans(const DrawnSpans& spans, int32_t x) {
  for (const RowSpan& s : spans)
    if (s.first <= x && x <= s.last) return true;
  return false;
}

// A row's spans as first, last, first, last...
std::vector<int32_t> ends_of(const DrawnSpans& spans) {
  std::vector<int32_t> ends;
  for (const RowSpan& s : spans) {
    ends.push_back(s.first);
    ends.push_back(s.last);
  }
  return ends;
}

// The record alone, from a known start: cleared twice, so that neither the
// start nor a kept frame is in the way.
void start_empty() {
  clear_frame_drawn();
  clear_frame_drawn();
}

TEST(FrameDrawnRecord, NotesClearsKeepsAndFallsBackToEverywhere) {
  start_empty();
  EXPECT_FALSE(frame_drawn_everywhere());
  EXPECT_GT(frame_drawn_rows().first, frame_drawn_rows().last) << "nothing drawn";
  for (int32_t y = 0; y < frame_height; ++y) ASSERT_TRUE(untouched(frame_drawn_in_row(y))) << y;

  // Pieces of a row apart by the join or more stay apart, left to right;
  // closer ones, and ones that overlap, become one span.
  note_frame_drawn(FrameArea{100, 200, 10, 12});
  note_frame_row_drawn(11, 300, 310);
  note_frame_row_drawn(11, 50, 60);
  note_frame_row_drawn(11, 201 + frame_drawn_join, 250);   // apart from 100..200 by the join
  note_frame_row_drawn(12, 201 + frame_drawn_join, 250);
  note_frame_row_drawn(12, 40, 100 - frame_drawn_join);     // a column too close to 100..200
  note_frame_row_drawn(470, 0, frame_width - 1);
  note_frame_row_drawn(470, 10, 20);                        // inside
  note_frame_drawn(FrameArea{5, 4, 20, 30});   // empty across
  note_frame_drawn(FrameArea{5, 9, 30, 20});   // empty down
  note_frame_row_drawn(40, 9, 8);              // empty
  EXPECT_FALSE(frame_drawn_everywhere());
  EXPECT_EQ(frame_drawn_rows().first, 10);
  EXPECT_EQ(frame_drawn_rows().last, 470);
  const int32_t j = frame_drawn_join;
  EXPECT_EQ(ends_of(frame_drawn_in_row(10)), (std::vector<int32_t>{100, 200}));
  EXPECT_EQ(ends_of(frame_drawn_in_row(11)),
            (std::vector<int32_t>{50, 60, 100, 200, 201 + j, 250, 300, 310}));
  EXPECT_EQ(ends_of(frame_drawn_in_row(12)), (std::vector<int32_t>{40, 200, 201 + j, 250}));
  EXPECT_EQ(ends_of(frame_drawn_in_row(470)), (std::vector<int32_t>{0, 639}));
  for (int32_t y : {0, 9, 13, 20, 25, 30, 40, 469, 479})
    EXPECT_TRUE(untouched(frame_drawn_in_row(y))) << y;

  // A piece that bridges spans joins them all.
  note_frame_row_drawn(11, 58, 302);
  EXPECT_EQ(ends_of(frame_drawn_in_row(11)), (std::vector<int32_t>{50, 310}));

  // Past the most spans a row holds, the two closest join: every column
  // noted stays in the record.
  const int32_t most = frame_drawn_most;
  const int32_t step = frame_drawn_join + 3;  // single columns apart by the join and 2
  const auto column = [&](int32_t k) { return k * step - (k == 5 ? 2 : 0); };  // 4 and 5 closest
  for (int32_t k = 0; k <= most; ++k) note_frame_row_drawn(300, column(k), column(k));
  const DrawnSpans crowded = frame_drawn_in_row(300);
  EXPECT_EQ(crowded.end() - crowded.begin(), most);
  EXPECT_EQ(crowded.begin()[4].first, column(4));
  EXPECT_EQ(crowded.begin()[4].last, column(5));
  for (int32_t k = 0; k <= most; ++k) EXPECT_TRUE(in_spans(crowded, column(k))) << k;

  // A frame left unshown keeps its record through the next clear.
  keep_frame_drawn();
  clear_frame_drawn();
  EXPECT_EQ(frame_drawn_in_row(11).begin()->first, 50);
  note_frame_row_drawn(200, 1, 2);
  EXPECT_EQ(frame_drawn_rows().last, 470);
  EXPECT_EQ(ends_of(frame_drawn_in_row(200)), (std::vector<int32_t>{1, 2}));
  clear_frame_drawn();
  for (int32_t y : {10, 11, 12, 200, 300, 470})
    EXPECT_TRUE(untouched(frame_drawn_in_row(y))) << y;

  // A drawing that does not say where: every row whole, until the next clear.
  note_frame_row_drawn(3, 7, 8);
  note_frame_drawn_everywhere();
  EXPECT_TRUE(frame_drawn_everywhere());
  EXPECT_EQ(frame_drawn_rows().first, 0);
  EXPECT_EQ(frame_drawn_rows().last, frame_height - 1);
  for (int32_t y : {0, 3, 479})
    EXPECT_EQ(ends_of(frame_drawn_in_row(y)), (std::vector<int32_t>{0, frame_width - 1})) << y;
  clear_frame_drawn();
  EXPECT_FALSE(frame_drawn_everywhere());
  for (int32_t y = 0; y < frame_height; ++y) ASSERT_TRUE(untouched(frame_drawn_in_row(y))) << y;
}

// A compared row's spans narrow to the columns that differ from the frame
// last shown, pieces closer than the join joined; from the first frame shown
// after it is named, and across a frame left unshown, whose changes count
// against the frame the display still shows.
TEST(FrameDrawnRecord, ComparedRowsNarrowToWhatDiffersFromTheFrameLastShown) {
  start_empty();
  const int32_t y = 50, other = 60;
  uint32_t* row = Frame + y * frame_width;
  std::fill(row, row + frame_width, 0x123456u);
  compare_frame_row_drawn(y);
  // Not compared before a frame has been shown since narrowing was asked for.
  note_frame_row_drawn(y, 0, frame_width - 1);
  narrow_frame_drawn();
  EXPECT_EQ(ends_of(frame_drawn_in_row(y)), (std::vector<int32_t>{0, frame_width - 1}));
  clear_frame_drawn();  // the display shows the row as it is now

  const int32_t j = frame_drawn_join;
  row[100] = row[101] = 1;
  row[101 + j] = 1;     // within the join of 101
  row[300] = 1;         // far from both
  note_frame_row_drawn(y, 0, frame_width - 1);
  note_frame_row_drawn(other, 0, frame_width - 1);  // not compared: as noted
  narrow_frame_drawn();
  EXPECT_EQ(ends_of(frame_drawn_in_row(y)), (std::vector<int32_t>{100, 101 + j, 300, 300}));
  EXPECT_EQ(ends_of(frame_drawn_in_row(other)), (std::vector<int32_t>{0, frame_width - 1}));

  // Left unshown: the next frame puts 100 back as shown and leaves 300 as it
  // is, noting neither. 300 still differs from what the display shows.
  keep_frame_drawn();
  clear_frame_drawn();
  row[100] = 0x123456u;
  narrow_frame_drawn();
  EXPECT_EQ(ends_of(frame_drawn_in_row(y)), (std::vector<int32_t>{101, 101 + j, 300, 300}));
  clear_frame_drawn();  // shown

  // Nothing differs now: a row noted whole narrows to nothing.
  note_frame_row_drawn(y, 0, frame_width - 1);
  narrow_frame_drawn();
  EXPECT_TRUE(untouched(frame_drawn_in_row(y)));
  clear_frame_drawn();
}

// Narrowed spans are those of a plain walk over each noted span's columns in
// turn, for differences sparse, in runs and everywhere, in spans starting and
// ending at any column, and past the most spans a row holds.
TEST(FrameDrawnRecord, NarrowingGivesThePlainWalksSpans) {
  struct Case {
    const char* name;
    std::vector<int32_t> noted;  // first, last, ...: more than the join apart
    int32_t differ_one_in;       // a column differs with this chance; 0: every 35th
  };
  const Case cases[] = {
      {"sparse over the whole row", {0, frame_width - 1}, 50},
      {"runs over the whole row", {0, frame_width - 1}, 3},
      {"everything", {0, frame_width - 1}, 1},
      {"spans at odd columns", {3, 70, 150, 151, 301, 637}, 4},
      {"more pieces than a row holds", {0, frame_width - 1}, 0},
  };
  std::mt19937 random(7);
  const int32_t y = 90;
  uint32_t* row = Frame + y * frame_width;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_empty();
    std::fill(row, row + frame_width, 0x00ABCDEFu);
    compare_frame_row_drawn(y);
    narrow_frame_drawn();
    clear_frame_drawn();  // shown as it is
    for (int round = 0; round < 20; ++round) {
      std::vector<bool> differs(frame_width);
      for (int32_t x = 0; x < frame_width; ++x) {
        differs[x] = c.differ_one_in == 0 ? x % 35 == 0 : random() % c.differ_one_in == 0;
        row[x] = differs[x] ? 0x00ABCDEFu ^ (1u + random() % 0xFFFFu) : 0x00ABCDEFu;
      }
      std::vector<int32_t> expected;  // first, last, ...
      for (size_t k = 0; k < c.noted.size(); k += 2) {
        note_frame_row_drawn(y, c.noted[k], c.noted[k + 1]);
        for (int32_t x = c.noted[k]; x <= c.noted[k + 1]; ++x) {
          if (!differs[x]) continue;
          if (!expected.empty() && (x - expected.back() <= frame_drawn_join ||
                                    expected.size() == 2 * frame_drawn_most))
            expected.back() = x;
          else
            expected.insert(expected.end(), {x, x});
        }
      }
      narrow_frame_drawn();
      ASSERT_EQ(ends_of(frame_drawn_in_row(y)), expected) << "round " << round;
      // Put back before the frame counts as shown: the display shows the
      // plain row again.
      std::fill(row, row + frame_width, 0x00ABCDEFu);
      clear_frame_drawn();
    }
  }
}

// Pixels of the Frame that differ from `before` and lie outside the record;
// `before` is brought up to date.
int64_t pixels_missed(std::vector<uint32_t>& before) {
  int64_t missed = 0;
  for (int32_t y = 0; y < frame_height; ++y) {
    const DrawnSpans spans = frame_drawn_in_row(y);
    for (int32_t x = 0; x < frame_width; ++x) {
      uint32_t& was = before[y * frame_width + x];
      const uint32_t now = Frame[y * frame_width + x];
      missed += now != was && !in_spans(spans, x);
      was = now;
    }
  }
  return missed;
}

// The frame steps over a background with holes scattered over every row,
// the middle rows too (where the boxes shade what the Frame held) and a
// noisy texture, through the opening's bands, the text sliding out and a new
// page sliding in, and the closing bands: each step's changes in its record.
TEST(FrameDrawnRecord, HoldsTheChangesOfFrameStepsOverHolesInEveryRow) {
  allocate_blocks();
  build_trig_tables();
  std::mt19937 random(2027);
  for (uint32_t i = 0; i < title_picture_size; ++i)
    TitlePicture[i] = static_cast<uint8_t>(random());
  for (uint32_t i = 0; i < closing_picture_size; ++i)
    ClosingPicture[i] = static_cast<uint8_t>(random());
  for (uint32_t i = 0; i < font_strip_size; ++i) FontStrip[i] = random() % 3 == 0;
  for (uint32_t& p : Background) {
    p = random() & 0xFFFF00FFu;
    p |= (random() % 4 == 0 ? 0xBEu : 0x40u + random() % 0x7E) << 8;
  }
  map_key_spans();
  for (uint32_t& p : Texture) p = random();
  index_texture();
  for (uint32_t& p : Frame) p = random();
  note_drawn_everywhere();
  std::vector<uint32_t> before(Frame, Frame + frame_width * frame_height);
  init_text_colours();
  snake_x = 820;
  init_rotozoom_state();
  init_box_layout();
  snake_angle = 0;
  wave_angle = 0;
  page_row = 0;
  page_frames = 430;
  text_x = 10;
  clear_frame_drawn();
  for (int32_t step = 0; step < 260; ++step) {
    if (step < 30) {
      frame_step();
      draw_picture_bands(TitlePicture, 120 - 4 * step, 110 + 4 * step);
    } else {
      frame_step_with_text();
      if (step >= 230) draw_picture_bands(ClosingPicture, 2 * (step - 230), 479 - 2 * (step - 230));
    }
    ASSERT_EQ(pixels_missed(before), 0) << "step " << step;
    clear_frame_drawn();
  }
}

// The show's timeline in display_present calls.
constexpr int64_t main_loop_first = fade_frames + opening_frames + 1;  // 317
constexpr int64_t page_cycle = 15 * 500;  // text frames until page 1 comes again
constexpr int64_t exit_calls = 200 + 100;  // closing frames, then still frames

// What one run found, per shown frame: pixels that changed and were not in
// the record, and for the main loop how large the record was against the
// change.
struct Figures {
  int64_t shown = 0;
  int64_t missed_pixels = 0;
  int64_t first_missed_call = 0;
  int64_t first_call_everywhere = 0;  // 1 when the first frame was recorded whole
  int64_t still_frames_recorded = 0;  // still frames with anything in the record
  // The main loop (calls main_loop_first .. escape - 1).
  int64_t loop_frames = 0;
  double recorded = 0;       // pixels in the record
  double changed = 0;        // pixels that differ from the frame before
  double changed_spans = 0;  // per row, the first to the last changed column
  double rows = 0;           // rows in the record
  double worst_ratio = 0;    // recorded / changed, the worst frame
  int64_t worst_call = 0;
  int64_t most_rows = 0;
  int64_t unchanged_but_recorded = 0;  // main-loop frames with no change but a record
};

Figures figures;
int64_t escape_call = 0;
std::vector<uint32_t> last_shown(frame_width * frame_height);

void check_shown_frame(int64_t call) {
  ++figures.shown;
  narrow_frame_drawn();  // as a presenter that scales asks for it
  if (call == 1) figures.first_call_everywhere = frame_drawn_everywhere() ? 1 : 0;
  int64_t recorded = 0, changed = 0, changed_spans = 0, rows = 0;
  for (int32_t y = 0; y < frame_height; ++y) {
    const DrawnSpans spans = frame_drawn_in_row(y);
    for (const RowSpan& s : spans) recorded += s.last + 1 - s.first;
    rows += !untouched(spans);
    const uint32_t* now = Frame + y * frame_width;
    uint32_t* before = last_shown.data() + y * frame_width;
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < frame_width; ++x) {
      if (now[x] == before[x]) continue;
      ++changed;
      if (first < 0) first = x;
      last = x;
      if (!in_spans(spans, x)) {
        if (figures.missed_pixels++ == 0) figures.first_missed_call = call;
      }
    }
    if (first >= 0) changed_spans += last + 1 - first;
    std::copy(now, now + frame_width, before);
  }
  if (call > escape_call + 200 && recorded > 0) ++figures.still_frames_recorded;
  if (call < main_loop_first || call >= escape_call) return;
  ++figures.loop_frames;
  figures.recorded += static_cast<double>(recorded);
  figures.changed += static_cast<double>(changed);
  figures.changed_spans += static_cast<double>(changed_spans);
  figures.rows += static_cast<double>(rows);
  figures.most_rows = std::max(figures.most_rows, rows);
  if (changed == 0) {
    figures.unchanged_but_recorded += recorded > 0;
  } else if (static_cast<double>(recorded) / static_cast<double>(changed) > figures.worst_ratio) {
    figures.worst_ratio = static_cast<double>(recorded) / static_cast<double>(changed);
    figures.worst_call = call;
  }
}

// Written on standard error when the show ends (the exit sequence ends the
// process), for the test to read.
constexpr char report_mark[] = "frame drawn figures:";

void write_report() {
  const Figures& f = figures;
  std::ostringstream out;
  out << report_mark << ' ' << f.shown << ' ' << f.missed_pixels << ' ' << f.first_missed_call
      << ' ' << f.first_call_everywhere << ' ' << f.still_frames_recorded << ' ' << f.loop_frames
      << ' ' << f.recorded << ' ' << f.changed << ' ' << f.changed_spans << ' ' << f.rows << ' '
      << f.worst_ratio << ' ' << f.worst_call << ' ' << f.most_rows << ' '
      << f.unchanged_but_recorded << '\n';
  std::fputs(out.str().c_str(), stderr);
  std::fflush(stderr);
}

Figures read_report(const std::string& errors) {
  Figures f;
  const size_t at = errors.find(report_mark);
  if (at == std::string::npos) {
    f.shown = -1;
    return f;
  }
  std::istringstream in(errors.substr(at + sizeof report_mark - 1));
  in >> f.shown >> f.missed_pixels >> f.first_missed_call >> f.first_call_everywhere >>
      f.still_frames_recorded >> f.loop_frames >> f.recorded >> f.changed >> f.changed_spans >>
      f.rows >> f.worst_ratio >> f.worst_call >> f.most_rows >> f.unchanged_but_recorded;
  if (!in) f.shown = -1;
  return f;
}

// Keeps what the show's process wrote on standard error.
std::string show_errors;
class KeepsErrors : public ::testing::MatcherInterface<const std::string&> {
 public:
  bool MatchAndExplain(const std::string& errors, ::testing::MatchResultListener*) const override {
    show_errors = errors;
    return true;
  }
  void DescribeTo(std::ostream* os) const override { *os << "anything"; }
};

// The real show, headless, with Escape at `escape`; the exit sequence ends it.
void run_show(int64_t escape) {
  escape_call = escape;
  data_file_path = QVX_DATA_FILE;
  headless_pump_hook = [](int64_t call) {
    if (call == escape_call) end_on_escape();
  };
  headless_show_hook = check_shown_frame;
  std::atexit(write_report);
  intro_main();
}

struct ShowCase {
  const char* name;
  int64_t escape;  // the call whose events hold Escape
};

// Escape in the fade-in, in the opening, on the main loop's first frame, and
// after a whole cycle of the pages and a slide of the first one again.
const ShowCase show_cases[] = {
    {"fade_in", 100},
    {"opening", fade_frames + 30},
    {"main_loop_start", main_loop_first},
    {"whole_cycle", main_loop_first + page_cycle + 100},
};

class FrameDrawnShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(FrameDrawnShow, EveryChangedPixelIsInTheRecord) {
  const ShowCase& c = GetParam();
  // A process of its own, started afresh: the show runs once a process, from
  // the record's first state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_show(c.escape), ::testing::ExitedWithCode(0),
              ::testing::MakeMatcher(new KeepsErrors));
  const Figures f = read_report(show_errors);
  // Every call shows its frame but the one that delivers Escape.
  ASSERT_EQ(f.shown, c.escape - 1 + exit_calls) << "the show did not run to its end";
  EXPECT_EQ(f.missed_pixels, 0) << "first missed in call " << f.first_missed_call;
  EXPECT_EQ(f.first_call_everywhere, 1) << "nothing is known before the first frame";
  EXPECT_EQ(f.still_frames_recorded, 0) << "the still frames draw nothing";
  if (f.loop_frames == 0) return;
  const double n = static_cast<double>(f.loop_frames);
  std::printf(
      "main loop, %lld frames: recorded %.0f pixels a frame, changed %.0f (%.2f x), changed "
      "rows' first to last columns %.0f (%.2f x); %.1f rows a frame in the record, at most "
      "%lld; worst frame %.2f x (call %lld); %lld frames recorded with no change\n",
      static_cast<long long>(f.loop_frames), f.recorded / n, f.changed / n,
      f.recorded / f.changed, f.changed_spans / n, f.recorded / f.changed_spans, f.rows / n,
      static_cast<long long>(f.most_rows), f.worst_ratio, static_cast<long long>(f.worst_call),
      static_cast<long long>(f.unchanged_but_recorded));
}

INSTANTIATE_TEST_SUITE_P(Escapes, FrameDrawnShow, ::testing::ValuesIn(show_cases),
                         [](const ::testing::TestParamInfo<ShowCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
