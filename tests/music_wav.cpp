/*
 * Supplies both sides of a sound comparison as interleaved 16-bit stereo: what a program wrote,
 * and what libopenmpt renders from the module at 44100 Hz.
 */
#include "tests/music_wav.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

uint32_t get_u32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is cast first because shifting a promoted int by 24 could run into its sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t get_u16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

}  // namespace

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool read_wav(const std::string& path, std::vector<int16_t>& samples, std::string& problem) {
  std::vector<uint8_t> b = read_bytes(path);
  auto tag = [&b](size_t at, const char* text) { return std::memcmp(&b[at], text, 4) == 0; };
  // This must precede the tag and field reads, which check no bounds; a file that can't be opened
  // reads as empty and ends here too.
  if (b.size() < 44) return problem = "shorter than a header", false;
  if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data"))
    return problem = "not a plain WAV", false;
  if (get_u32(b, 4) != b.size() - 8)
    return problem = "RIFF size " + std::to_string(get_u32(b, 4)), false;
  // The samples must fill the rest of the file: 735 stereo frames are 2940 data bytes, in a file
  // of 2984. The caller's samples stay untouched until all checks have passed.
  if (get_u32(b, 40) != b.size() - 44)
    return problem = "data size " + std::to_string(get_u32(b, 40)), false;
  if (get_u32(b, 16) != 16 || get_u16(b, 20) != 1 || get_u16(b, 22) != 2 ||
      get_u32(b, 24) != 44100 || get_u32(b, 28) != 176400 || get_u16(b, 32) != 4 ||
      get_u16(b, 34) != 16)
    return problem = "not 44100 Hz 16-bit stereo PCM", false;
  samples.resize((b.size() - 44) / 2);
  if (!samples.empty()) std::memcpy(samples.data(), &b[44], samples.size() * 2);
  return true;
}

std::vector<int16_t> render_module(const std::vector<uint8_t>& module, size_t frames,
                                   size_t chunk) {
  std::vector<int16_t> out(2 * frames, 0);
  openmpt_module* mod =
      openmpt_module_create_from_memory2(module.data(), module.size(), openmpt_log_func_silent,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (mod == nullptr) return {};
  openmpt_module_set_repeat_count(mod, -1);
  // Dither would add noise to the output, and callers compare sample by sample.
  openmpt_module_ctl_set_integer(mod, "dither", 0);
  for (size_t done = 0; done < frames;) {
    size_t n = std::min(chunk, frames - done);
    // A read may return fewer frames than asked, so done advances by got; after an early stop the
    // rest of out stays silent.
    size_t got = openmpt_module_read_interleaved_stereo(mod, 44100, n, &out[2 * done]);
    if (got == 0) break;
    done += got;
  }
  openmpt_module_destroy(mod);
  return out;
}
