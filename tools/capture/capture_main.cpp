// intro-capture: the intro's driver and effects with a presenter that writes
// frames to PNG files (and, with --wav, the sound to a WAV file) instead of
// showing them. No window and no audio device are used.
#include <cstdio>
#include <string>

#include "intro/driver.h"
#include "music/capture_audio.h"
#include "text/text_table.h"
#include "tools/capture/capture_options.h"

namespace {

const char usage[] =
    "usage: intro-capture [--frames LIST] [--out DIR] [--escape-at N] [--close-at N]\n"
    "                     [--last N] [--wav FILE] [--text]\n"
    "  --frames LIST  frames to write as DIR/frame-NNNNNN.png, e.g. 1,127-128,300\n"
    "  --out DIR      where the frames go (default: the working directory)\n"
    "  --escape-at N  call N of display_present delivers an Escape key-down (repeatable)\n"
    "  --close-at N   call N delivers a window close\n"
    "  --last N       end after call N with status 0\n"
    "  --wav FILE     write the sound of the run as 44100 Hz 16-bit stereo WAV\n"
    "  --text         print the invitation text rows and exit\n";

void print_text_rows() {
  for (int32_t i = 0; i < text_shown_rows; ++i) {
    const char* row = TextTable + i * text_row_bytes;
    int32_t n = 0;
    while (n < text_row_bytes && row[n] != '$' && row[n] != '\0') ++n;
    std::fwrite(row, 1, static_cast<size_t>(n), stdout);
    std::fputc('\n', stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!parse_capture_options(argc, argv, error)) {
    std::fprintf(stderr, "intro-capture: %s\n%s", error.c_str(), usage);
    return 2;
  }
  if (capture_options.print_text) {
    print_text_rows();
    return 0;
  }
  if (!capture_options.wav_path.empty() && !capture_audio_open(capture_options.wav_path.c_str())) {
    std::fprintf(stderr, "intro-capture: cannot write %s\n", capture_options.wav_path.c_str());
    return 2;
  }
  return intro_main();
}
