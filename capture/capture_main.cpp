// intro-capture: the intro's driver and effects with a presenter that writes
// frames to PNG files (and, with --wav, the sound to a WAV file) instead of
// showing them. No window and no audio device are used.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "intro/driver.h"
#include "intro/version.h"
#include "music/capture_audio.h"
#include "text/text_table.h"
#include "capture/capture_options.h"
#include "capture/capture_output.h"
#include "capture/capture_progress.h"
#include "capture/capture_video.h"

namespace {

// The usage, under the name the program was started by.
void print_usage(std::FILE* to) {
  const char* name = capture_program_name.c_str();
  // The continuation lines start under the first option: "usage: " is 7 characters and the space
  // after the name is 1, hence 8. For intro-capture, 13 characters long, the indent is 21. "%*s"
  // prints the empty string padded to that width.
  const int indent = static_cast<int>(capture_program_name.size()) + 8;
  std::fprintf(to,
               "usage: %s [--frames LIST] [--out DIR] [--wav FILE] [--data FILE]\n"
               "%*s[--video FILE [--scale N | --size WxH]]\n"
               "%*s[--escape-at N] [--close-at N] [--last N] [--quiet]\n"
               "       %s --text | --help | --version\n",
               name, indent, "", indent, "", name);
  std::fputs(
      "  --frames LIST  frames to write as DIR/frame-NNNNNN.png, e.g. 1,127-128,300\n"
      "  --out DIR      where the frames go, made if missing (default: the working directory)\n"
      "  --wav FILE     the sound of the run as 44100 Hz 16-bit stereo WAV\n"
      "  --video FILE   the run as a video with its sound: .mp4 (H.264, AAC),\n"
      "                 .mkv (lossless FFV1, FLAC) or .webm (VP9, Opus)\n"
      "  --scale N      video pixels a side for each frame pixel, 1 to 6 (default 1)\n"
      "  --size WxH     the video's size: the largest whole scale that fits, centred\n"
      "                 (default: 1920x1080 for .mp4, the frame's own for the others)\n"
      "  --data FILE    the data file (default: ./data.qvx, else the installed one)\n"
      "  --escape-at N  frame N's pump delivers an Escape (repeatable)\n"
      "  --close-at N   frame N's pump delivers a window close\n"
      "  --last N       end after frame N\n"
      "  --quiet        no progress line\n"
      "  --text         print the invitation text rows and exit\n"
      "  --help         print this and exit\n"
      "  --version      print the version and exit\n"
      "Frame numbers run from 1 to 10000000. Without --escape-at, --close-at or\n"
      "--last, a run with --wav or --video holds the whole invitation once and its\n"
      "ending; otherwise it ends at the last frame of --frames. Options take their\n"
      "value as the next argument or after '=' (--last=600).\n",
      to);
}

// Prints each shown row up to its first '$' or zero byte, or the full text_row_bytes when it has
// neither. Such a full row has no terminator of its own, so the length is counted and passed to
// fwrite instead of printing the row as a C string.
void print_text_rows() {
  for (int32_t i = 0; i < text_shown_rows; ++i) {
    const char* row = TextTable + i * text_row_bytes;
    int32_t n = 0;
    while (n < text_row_bytes && row[n] != '$' && row[n] != '\0') ++n;
    std::fwrite(row, 1, static_cast<size_t>(n), stdout);
    std::fputc('\n', stdout);
  }
}

// --data, else data.qvx in the working directory, else (when there is
// nothing under that name at all) the data file of the installation.
void choose_data_file() {
  // data_file_path only borrows the characters of capture_options.data_path, so that string must
  // not change once this has run.
  if (!capture_options.data_path.empty()) {
    data_file_path = capture_options.data_path.c_str();
    return;
  }
#ifdef QVX_INSTALLED_DATA
  struct stat info {};
  // lstat looks at the name itself, so a dangling link still counts as present and keeps the local
  // name. Errors other than ENOENT, such as a folder that may not be searched, keep it too.
  if (lstat(data_file_path, &info) != 0 && errno == ENOENT) data_file_path = QVX_INSTALLED_DATA;
#endif
}

// Ends the program with status 2, as a bare call without arguments does. std::exit runs the
// registered exit handlers but does not unwind main, so its local objects are not destroyed.
[[noreturn]] void refuse(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", capture_program_name.c_str(), message.c_str());
  std::exit(2);
}

// The files the run will write, refused before anything is made when one
// cannot be written under its name or two names reach the same file.
void check_output_names() {
  const CaptureOptions& o = capture_options;
  std::vector<std::pair<std::string, std::string>> files;  // option, name
  if (!o.wav_path.empty()) files.emplace_back("--wav", o.wav_path);
  if (!o.video_path.empty()) files.emplace_back("--video", o.video_path);
  for (const auto& [option, name] : files) {
    std::string refusal = output_refusal(name);
    if (!refusal.empty()) refuse("cannot write " + name + ": " + refusal);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is the base.
    std::string base = name.substr(name.rfind('/') + 1);
    // Only a name spelled like a frame file needs comparing, and then with that one frame. With
    // --out shots --frames 127, the name shots/frame-000127.png gives n = 127 and is compared with
    // frame_path(127).
    int64_t n = frame_named(base);
    if (n > 0 && frame_wanted(n) && output_same_file(name, frame_path(n)))
      refuse(option + " and --frames both write " + name);
  }
  if (files.size() == 2 && output_same_file(o.wav_path, o.video_path))
    refuse("--wav and --video both write " + o.video_path);
  // The parser has already limited the list to most_png_frames, which bounds this loop.
  for (const auto& [first, last] : o.frames)
    for (int64_t n = first; n <= last; ++n) {
      std::string refusal = output_refusal(frame_path(n));
      if (!refusal.empty()) refuse("cannot write " + frame_path(n) + ": " + refusal);
    }
}

}  // namespace

// Settles the name and the options, answers the options that only print, then prepares the outputs
// and hands over to intro_main. The order matters: names are checked before a folder or file is
// made, and the outputs are open before the first frame.
int main(int argc, char** argv) {
  std::string error;
  // Installed, the program is qvx-iv-capture (a link); in the build, intro-capture.
  if (argc > 0 && argv[0][0] != '\0') {
    capture_program_name = argv[0];
    // Cuts through the last slash: /usr/bin/qvx-iv-capture loses 9 characters. Without a slash
    // npos + 1 is 0 and nothing is erased.
    capture_program_name.erase(0, capture_program_name.rfind('/') + 1);
  }
  if (argc < 2) {
    print_usage(stderr);
    return 2;
  }
  if (!parse_capture_options(argc, argv, error))
    refuse(error + " (see " + capture_program_name + " --help)");
  // When several of the printing options are given, help comes before version and version before
  // the text. All three leave before any output is begun.
  if (capture_options.help) {
    print_usage(stdout);
    return 0;
  }
  if (capture_options.version) {
    std::printf("%s %s\n", capture_program_name.c_str(), qvx_version);
    return 0;
  }
  if (capture_options.print_text) {
    print_text_rows();
    return 0;
  }
  // Installed ahead of the first output_begin, because the refusals further down can end the
  // program with an output already begun.
  output_install_cleanup();
  choose_data_file();
  check_output_names();
  // The folder is made only when PNG frames were asked for, so --out without --frames creates
  // nothing.
  if (!capture_options.frames.empty() && !output_make_folder(capture_options.out_dir, error))
    refuse(error);
  const std::string& wav = capture_options.wav_path;
  if (!wav.empty()) {
    // The sound is written under the name output_begin returns, not under the final one. An empty
    // name means failure, and the short circuit then keeps capture_audio_open from being called
    // with it.
    std::string temp = output_begin(wav);
    if (temp.empty() || !capture_audio_open(temp.c_str()))
      refuse("cannot write " + wav + ": " + std::strerror(errno));
  }
  const std::string& video = capture_options.video_path;
  if (!video.empty()) {
    std::string temp = output_begin(video);
    if (temp.empty()) refuse("cannot write " + video + ": " + std::strerror(errno));
    // Zeros here mean that neither --scale nor --size was given; for an .mp4 the parser has by
    // then filled in 1920 x 1080.
    VideoGeometry g = video_geometry(capture_options.scale, capture_options.size_width,
                                     capture_options.size_height);
    if (!video_open(video, temp, g, error)) refuse(error);
  }
  // Descriptor 2 is stderr: with it redirected to a file or a pipe, the progress line is off even
  // without --quiet.
  progress_start(capture_options.planned_calls, isatty(2) != 0 && !capture_options.quiet);
  end_process(intro_main());
}
