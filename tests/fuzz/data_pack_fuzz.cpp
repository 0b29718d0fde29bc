// Any bytes as data.qvx: the start-up reads them, decodes the pictures and
// loads the module, then a run of every phase plays on them (fade-in,
// opening, the main loop through a whole text page, the exit sequence with
// its volume fade) with the module's sound rendered for each frame. Nothing
// it holds may make the program read or write outside its buffers.
//
// The input is a recipe for the file, so that a few bytes can stand for a
// whole 2.5 MB file:
//   byte 0, bit 0 clear  the rest of the input is the file as it stands
//                        (empty, short, cut anywhere, any content);
//   byte 0, bit 0 set    a file built around a module:
//     bytes 1-2          the file's length against the full size, signed
//                        little-endian: -32768..32767 bytes around 2569197
//     bytes 3-4          the module's length m, little-endian
//     next m bytes       the start of the MusicModule block
//     the rest           a pattern repeated over every other byte of the file
//                        (zeros where it is empty).
// An empty input is an empty file.
//
// Built with libFuzzer (QVX_FUZZ=ON, clang) as data_pack_fuzz; built with a
// small main of its own (corpus_replay.cpp) as a test that replays the
// corpus in every build.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "display/headless_presenter.h"
#include "display/presenter.h"
#include "intro/driver.h"
#include "music/audio_layer.h"
#include "music/module_player.h"
#include "music/music.h"

namespace {

// One whole text page and the start of the next: slide-in, rest, slide-out, turn.
constexpr int32_t main_loop_frames = 520;
constexpr uint32_t music_module_offset = font_strip_size + spare_block_size;
constexpr int32_t sound_frames_per_frame = output_rate / 60;  // 735 stereo sample frames

std::string work_dir;                       // private temp folder, made once
std::string data_path;                      // work_dir + "/data.qvx"
std::vector<uint8_t> file;                  // the file of the current input; reserved once
int16_t sound[2 * sound_frames_per_frame];  // one frame's sound

void remove_work_dir() {
  if (!data_path.empty()) std::remove(data_path.c_str());
  if (!work_dir.empty()) rmdir(work_dir.c_str());
}

void start_once() {
  if (!work_dir.empty()) return;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/qvx-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("data_pack_fuzz: cannot make a temp dir");
    std::abort();
  }
  work_dir = pattern;
  data_path = work_dir + "/data.qvx";
  std::atexit(remove_work_dir);
  file.reserve(data_pack_size + 32768);
  allocate_blocks();
}

uint32_t read_u16(const uint8_t* at) { return at[0] | (static_cast<uint32_t>(at[1]) << 8); }

// The file the input stands for (see the top of this file).
void build_file(const uint8_t* data, size_t size) {
  file.clear();
  if (size == 0) return;
  if ((data[0] & 1) == 0) {
    file.assign(data + 1, data + size);
    return;
  }
  uint8_t header[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && 1 + i < size; ++i) header[i] = data[1 + i];
  const auto length_change = static_cast<int16_t>(read_u16(header));
  const size_t length = static_cast<size_t>(static_cast<int64_t>(data_pack_size) + length_change);
  const uint8_t* rest = data + (size < 5 ? size : 5);
  size_t rest_size = size < 5 ? 0 : size - 5;
  size_t module_size = read_u16(header + 2);
  if (module_size > music_module_size) module_size = music_module_size;
  if (module_size > rest_size) module_size = rest_size;
  const uint8_t* module = rest;
  const uint8_t* pattern = rest + module_size;
  const size_t pattern_size = rest_size - module_size;

  file.resize(length);
  for (size_t i = 0; i < length; ++i) file[i] = pattern_size != 0 ? pattern[i % pattern_size] : 0;
  for (size_t i = 0; i < module_size && music_module_offset + i < length; ++i)
    file[music_module_offset + i] = module[i];
}

void write_data_file() {
  std::FILE* out = std::fopen(data_path.c_str(), "wb");
  if (out == nullptr) {
    std::perror("data_pack_fuzz: cannot write the data file");
    std::abort();
  }
  if (!file.empty() && std::fwrite(file.data(), 1, file.size(), out) != file.size()) {
    std::perror("data_pack_fuzz: cannot write the data file");
    std::abort();
  }
  std::fclose(out);
}

// Start-up as the driver does it, the display aside; false for a file the
// real program refuses ("Error reading data, get a fresh copy."). A module
// that cannot be loaded ends the real program ("Can't play the file"); here
// the show runs on in silence, so that every input also exercises the
// pictures and the font.
bool start_up() {
  if (!read_data_pack(data_path.c_str())) return false;
  prepare_scene();
  audio_load_module(MusicModule, music_module_size);
  audio_start();
  prepare_show();
  return true;
}

void run_show() {
  fade_in();
  opening();
  for (int32_t k = 1; k <= main_loop_frames; ++k) {
    frame_step_with_text();
    display_present(Frame);
  }
  exit_sequence();
  music_free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start_once();
  // Each shown frame renders its 1/60 s of sound.
  if (!headless_show_hook)
    headless_show_hook = [](int64_t) { player_render(sound, sound_frames_per_frame); };
  build_file(data, size);
  write_data_file();
  if (start_up()) run_show();
  return 0;
}
