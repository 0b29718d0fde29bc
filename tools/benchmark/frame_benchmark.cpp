// Times each piece of the frame pipeline against one plain copy of a frame.
// Runs on build/data.qvx when it is there (or the file named by the first
// argument), otherwise on a synthetic pack with a realistic share of holes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "assets/data_pack.h"
#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "picture/nearest_scale.h"
#include "picture/sharp_scale.h"
#include "display/presenter.h"
#include "picture/row_converters.h"
#include "picture/scale_mode.h"
#include "effects/animation.h"
#include "effects/boxes.h"
#include "effects/rotozoom.h"
#include "effects/snake.h"
#include "intro/driver.h"
#include "text/text_pages.h"

namespace {

std::vector<uint8_t> destination(640 * 480 * 4);
std::vector<uint32_t> baseline_copy(640 * 480);

// Background holes in the top and bottom bands, as the real picture has them.
void make_synthetic_pack() {
  std::memset(BackgroundImage, 0, background_image_size);
  uint8_t* background_map = BackgroundImage + tga_header_size;
  uint8_t* texture_map = TextureImage + tga_header_size;
  for (int i = 0; i < 256; ++i) {
    background_map[3 * i + 0] = static_cast<uint8_t>(i);
    background_map[3 * i + 1] = static_cast<uint8_t>(i == 1 ? key_green : i % 180);
    background_map[3 * i + 2] = static_cast<uint8_t>(255 - i);
    texture_map[3 * i + 0] = static_cast<uint8_t>(i * 3);
    texture_map[3 * i + 1] = static_cast<uint8_t>(i);
    texture_map[3 * i + 2] = static_cast<uint8_t>(i * 7);
  }
  uint32_t seed = 12345;
  for (int s = 0; s < 480; ++s) {
    int y = 479 - s;
    bool band = y < 180 || y >= 420;
    for (int x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      bool hole = band && ((x / 16 + y / 12) % 3 != 0);
      BackgroundImage[tga_indices_start + 640 * s + x] =
          hole ? 1 : static_cast<uint8_t>(2 + (seed >> 24) % 200);
    }
  }
  for (int i = 0; i < 65536; ++i)
    TextureImage[tga_indices_start + i] = static_cast<uint8_t>((i >> 8) ^ i);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 624; ++c)
      FontStrip[r * 640 + c] = (c % 13 < 12 && (r + c) % 3 != 0) ? 1 : 0;
}

// The main loop from its start, the same each time.
void start_show() {
  prepare_scene();
  prepare_show();
  snake_x = 480;  // the snake in place, as it is after the opening
  // Bring the text onto the screen: a page at rest.
  page_frames = 100;
  text_x = 10;
  for (int i = 0; i < 50; ++i) frame_step_with_text();
}

void start_up(const char* pack_path) {
  allocate_blocks();
  std::FILE* file = std::fopen(pack_path, "rb");
  if (file != nullptr) {
    std::fclose(file);
    load_data_pack(pack_path);
    std::printf("data: %s\n", pack_path);
  } else {
    make_synthetic_pack();
    std::printf("data: synthetic\n");
  }
  start_show();
}

void memcpy_baseline(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(baseline_copy.data(), Frame, sizeof Frame);
    benchmark::DoNotOptimize(baseline_copy.data());
    benchmark::ClobberMemory();
  }
}

template <void (*piece)()>
void pipeline_piece(benchmark::State& state) {
  for (auto _ : state) {
    piece();
    benchmark::ClobberMemory();
  }
}

void draw_text_page_at_rest() {
  text_x = 10;
  draw_text_page();
}

// What the frame step's composite lays again once the Background is on the
// Frame: the parts the snake and the text drew over.
void snake_text_and_composite() {
  draw_snake();
  draw_text_page_at_rest();
  composite_background_where_drawn();
}

void convert_frame_with(RowConverter converter, uint32_t bytes_per_pixel) {
  for (int32_t r = 0; r < frame_height; ++r)
    converter(Frame + r * frame_width, destination.data() + r * frame_width * bytes_per_pixel,
              frame_width);
}

template <RowConverter converter, uint32_t bytes_per_pixel>
void conversion(benchmark::State& state) {
  for (auto _ : state) {
    convert_frame_with(converter, bytes_per_pixel);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

// A main-loop frame as the presenters take it. On a display in the Frame's
// own format (32-bit XRGB, the usual one) they read the Frame as it is, in
// the scaled copy or the card's texture update: the frame step alone.
void shown_frame(benchmark::State& state) {
  for (auto _ : state) {
    frame_step_with_text();
    benchmark::ClobberMemory();
  }
}

// The same with the program's 16 ms wait before each frame, in which the
// caches go cold.
void shown_frame_after_wait(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    state.ResumeTiming();
    frame_step_with_text();
    benchmark::ClobberMemory();
  }
}

// The same on a display in another format, which needs a converted copy.
void shown_frame_xbgr32(benchmark::State& state) {
  for (auto _ : state) {
    frame_step_with_text();
    convert_frame_with(convert_row_xbgr32, 4);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

// The full-screen program's copy without a graphics card: the frame scaled
// to 1440 x 1080 in the middle of a 1920 x 1080 window surface.
std::vector<uint8_t> screen(1920 * 1080 * 4);

template <RowConverter converter>
void full_screen_copy(benchmark::State& state) {
  const PixelArea place{screen.data() + 240 * 4, 1440, 1080, 1920 * 4};
  for (auto _ : state) {
    scale_frame(Frame, frame_width, frame_height, converter, 4, place, AreaPart{0, 0, 1440, 1080},
                nullptr);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

// The same in the sharp mode: the area-weighted copy at 2.25 times.
void full_screen_copy_sharp(benchmark::State& state) {
  const PixelArea place{screen.data() + 240 * 4, 1440, 1080, 1920 * 4};
  for (auto _ : state) {
    sharp_scale_frame(Frame, frame_width, frame_height, convert_row_xrgb32, 4, place,
                      AreaPart{0, 0, 1440, 1080}, nullptr);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

// A main-loop frame on full screen without a graphics card: the frame step,
// then only what it drew (its record, as the window module reads it) scaled
// onto the surface, in each scaling mode: nearest and sharp at 1440 x 1080,
// integer at 1280 x 960 (twice), centred on 1920 x 1080.
using Scaler = WrittenBands (*)(const uint32_t*, int32_t, int32_t, RowConverter, int32_t,
                                const PixelArea&, const AreaPart&, const ChangedColumns*);

// The frame step's record as spans, narrowed as the driver narrows it, then
// cleared as the driver clears it once the frame is shown; nullptr where it
// counts as drawn everywhere.
const ChangedColumns* drawn_since_shown() {
  static ChangedColumns changed;
  narrow_frame_drawn();
  const bool everywhere = frame_drawn_everywhere();
  changed.spans.clear();
  changed.row_start.assign(1, 0);
  for (int32_t y = 0; y < frame_height; ++y) {
    for (const RowSpan& s : frame_drawn_in_row(y)) changed.spans.push_back(ColumnSpan{s.first, s.last});
    changed.row_start.push_back(static_cast<int32_t>(changed.spans.size()));
  }
  clear_frame_drawn();
  return everywhere ? nullptr : &changed;
}

template <Scaler scaler, int32_t width, int32_t height>
void full_screen_frame(benchmark::State& state) {
  const int32_t left = (1920 - width) / 2, top = (1080 - height) / 2;
  const PixelArea place{screen.data() + (top * 1920 + left) * 4, width, height, 1920 * 4};
  for (auto _ : state) {
    frame_step_with_text();
    scaler(Frame, frame_width, frame_height, convert_row_xrgb32, 4, place,
           AreaPart{0, 0, width, height}, drawn_since_shown());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

void fade_in_frame() {
  for (int32_t s = 0; s < frame_height; ++s) copy_picture_row_clamped(TitlePicture, s, 200);
}

void picture_bands_frame() {
  draw_picture_bands(ClosingPicture, frame_height / 2, frame_height / 2 - 1);
}

// Keeps the medians of the repeated runs so that the ratios can be printed
// last. The machine may be shared: CPU time is steadier than wall time, so
// the ratios use it; both are shown.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  struct Median {
    std::string name;
    double cpu_ns, real_ns;
  };
  std::vector<Median> medians;  // in the order the pieces ran

  const Median* find(const std::string& name) const {
    for (const Median& m : medians)
      if (m.name == name) return &m;
    return nullptr;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median")
        medians.push_back(
            {run.run_name.function_name, run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()});
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

namespace {

// What showing the main loop sends to the window system against what
// changed on the screen, full screen at 1920 x 1080 without a card: each
// frame's written bands (the update rectangles the window module sends)
// over the screen pixels that differ from the frame before, summed over
// `frames` frames. A measure, not a timing: the X server copies every pixel
// it is sent.
void report_area_sent(ScaleMode mode, int32_t frames) {
  const int32_t width = mode == ScaleMode::integer ? 1280 : 1440;
  const int32_t height = mode == ScaleMode::integer ? 960 : 1080;
  const auto scaler = mode == ScaleMode::sharp ? sharp_scale_frame : scale_frame;
  std::vector<uint32_t> now(static_cast<size_t>(width) * height), before;
  const PixelArea place{reinterpret_cast<uint8_t*>(now.data()), width, height, width * 4};
  const AreaPart all{0, 0, width, height};
  scaler(Frame, frame_width, frame_height, convert_row_xrgb32, 4, place, all, nullptr);
  clear_frame_drawn();
  int64_t sent = 0, changed = 0, rectangles = 0;
  for (int32_t k = 0; k < frames; ++k) {
    before = now;
    frame_step_with_text();
    const WrittenBands written = scaler(Frame, frame_width, frame_height, convert_row_xrgb32, 4,
                                        place, all, drawn_since_shown());
    for (int32_t b = 0; b < written.count; ++b)
      sent += int64_t{written.bands[b].width} * written.bands[b].height;
    rectangles += written.count;
    for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
  }
  std::printf("area sent / screen pixels changed, %s at %dx%d, %d main-loop frames: "
              "%.0f / %.0f a frame = %.2f, in %.1f rectangles a frame\n",
              scale_mode_name(mode), static_cast<int>(width), static_cast<int>(height),
              static_cast<int>(frames), static_cast<double>(sent) / frames,
              static_cast<double>(changed) / frames,
              changed > 0 ? static_cast<double>(sent) / static_cast<double>(changed) : 0.0,
              static_cast<double>(rectangles) / frames);
}

}  // namespace

#define PIECE(name, fn) BENCHMARK(fn)->Name(name)->Repetitions(9)->ReportAggregatesOnly(true)

PIECE("memcpy_frame_baseline", memcpy_baseline);
PIECE("rotozoom_step", pipeline_piece<rotozoom_step>);
PIECE("rotozoom_step_into_holes", pipeline_piece<rotozoom_step_into_holes>);
PIECE("draw_boxes", pipeline_piece<draw_boxes>);
PIECE("draw_boxes_into_holes", pipeline_piece<draw_boxes_into_holes>);
PIECE("composite_background", pipeline_piece<composite_background>);
PIECE("draw_snake", pipeline_piece<draw_snake>);
PIECE("draw_text_page", pipeline_piece<draw_text_page_at_rest>);
PIECE("snake_text_and_composite", pipeline_piece<snake_text_and_composite>);
PIECE("frame_step_with_text", pipeline_piece<frame_step_with_text>);
PIECE("convert_xrgb32", (conversion<convert_row_xrgb32, 4>));
PIECE("convert_xbgr32", (conversion<convert_row_xbgr32, 4>));
PIECE("convert_rgb24", (conversion<convert_row_rgb24, 3>));
PIECE("convert_bgr24", (conversion<convert_row_bgr24, 3>));
PIECE("convert_rgb565", (conversion<convert_row_rgb565, 2>));
PIECE("convert_bgr565", (conversion<convert_row_bgr565, 2>));
PIECE("convert_rgb555", (conversion<convert_row_rgb555, 2>));
PIECE("convert_bgr555", (conversion<convert_row_bgr555, 2>));
PIECE("fade_in_frame", pipeline_piece<fade_in_frame>);
PIECE("picture_bands_frame", pipeline_piece<picture_bands_frame>);
PIECE("full_screen_1440x1080", full_screen_copy<convert_row_xrgb32>);
PIECE("full_screen_1440x1080_xbgr32", full_screen_copy<convert_row_xbgr32>);
PIECE("shown_frame", shown_frame);
BENCHMARK(shown_frame_after_wait)
    ->Name("shown_frame_after_wait")
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
PIECE("shown_frame_xbgr32", shown_frame_xbgr32);
PIECE("full_screen_1440x1080_sharp", full_screen_copy_sharp);
PIECE("full_screen_frame", (full_screen_frame<scale_frame, 1440, 1080>));
PIECE("full_screen_frame_sharp", (full_screen_frame<sharp_scale_frame, 1440, 1080>));
PIECE("full_screen_frame_integer", (full_screen_frame<scale_frame, 1280, 960>));

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  start_up(argc > 1 ? argv[1] : "data.qvx");
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto* base = reporter.find("memcpy_frame_baseline");
  const auto* whole = reporter.find("shown_frame");
  if (base != nullptr && base->cpu_ns > 0) {
    std::printf("\nmedians of 9, CPU time (wall time), ratio of CPU time to the baseline copy:\n");
    for (const auto& m : reporter.medians)
      std::printf("  %-24s %9.1f us (%9.1f us)  %6.2f x\n", m.name.c_str(), m.cpu_ns / 1000.0,
                  m.real_ns / 1000.0, m.cpu_ns / base->cpu_ns);
    if (whole != nullptr)
      std::printf("shown frame / baseline copy: %.2f\n", whole->cpu_ns / base->cpu_ns);
  }
  // Each mode over the same frames: a whole cycle of the pages.
  for (ScaleMode mode : {ScaleMode::sharp, ScaleMode::nearest, ScaleMode::integer}) {
    start_show();
    report_area_sent(mode, 15 * 500);
  }
  benchmark::Shutdown();
  return 0;
}
