/*
 * Builds a whole module image in memory, the same bytes on every call. The vector starts zeroed at
 * the size of the header and two patterns, so header fields and note cells can be written in place
 * by offset, and cells left alone stay empty. The sample data is appended last, in the order of
 * the sample headers. The samples table gives both the lengths in those headers and the number of
 * bytes appended, so the two agree.
 */
#include "tests/music_test_module.h"

#include <cstring>

namespace {

constexpr size_t header_size = 1084;
constexpr size_t pattern_size = 64 * 4 * 4;

struct SampleSpec {
  const char* name;
  uint32_t bytes;       // even
  uint8_t volume;       // 0..64
  uint32_t loop_bytes;  // 0: not looped
};

constexpr SampleSpec samples[] = {
    {"saw lead", 64, 40, 64},
    {"square bass", 32, 48, 32},
    {"noise hit", 1600, 64, 0},
};

void put_be16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

void put_note(std::vector<uint8_t>& mod, int pattern, int row, int channel, uint32_t period,
              uint32_t sample, uint8_t effect = 0, uint8_t parameter = 0) {
  // A cell splits the sample number around a 12-bit period: period 428 (0x1AC) with sample 1 and
  // no effect gives 01 AC 10 00.
  uint8_t* cell = &mod[header_size + pattern * pattern_size + (row * 4 + channel) * 4];
  cell[0] = static_cast<uint8_t>((sample & 0xF0) | ((period >> 8) & 0x0F));
  cell[1] = static_cast<uint8_t>(period);
  cell[2] = static_cast<uint8_t>(((sample & 0x0F) << 4) | effect);
  cell[3] = parameter;
}

int8_t sample_byte(int sample, uint32_t i) {
  switch (sample) {
    case 0:
      return static_cast<int8_t>(static_cast<int32_t>(i * 4) - 128);  // saw
    case 1:
      return static_cast<int8_t>(i < 16 ? 100 : -100);  // square
    default: {
      // Noise from a fixed linear congruential sequence, decaying to nothing.
      uint32_t state = 12345u + i * 1103515245u;
      state ^= state >> 13;
      int32_t raw = static_cast<int32_t>(state & 0xFF) - 128;
      // The factor falls from 1600/1600 to 1/1600, so it must match the noise sample's length in
      // the table.
      return static_cast<int8_t>(raw * static_cast<int32_t>(1600 - i) / 1600);
    }
  }
}

}  // namespace

std::vector<uint8_t> music_test_module() {
  std::vector<uint8_t> mod(header_size + 2 * pattern_size, 0);
  std::memcpy(mod.data(), "music test", 10);
  for (int s = 0; s < 3; ++s) {
    uint8_t* header = &mod[20 + 30 * s];
    std::memcpy(header, samples[s].name, std::strlen(samples[s].name));
    // Lengths are stored in 16-bit words, hence the even byte counts; a loop length of 1 word
    // means no loop.
    put_be16(header + 22, samples[s].bytes / 2);
    header[25] = samples[s].volume;
    put_be16(header + 26, 0);
    put_be16(header + 28, samples[s].loop_bytes == 0 ? 1 : samples[s].loop_bytes / 2);
  }
  mod[950] = 2;  // song length: patterns 0 and 1
  mod[951] = 127;
  mod[952] = 0;
  mod[953] = 1;
  std::memcpy(&mod[1080], "M.K.", 4);

  // Periods of C, D, E, G, A in two octaves; bass an octave or two below.
  const uint32_t lead[2][8] = {{428, 381, 339, 285, 254, 285, 339, 381},
                               {214, 254, 285, 339, 285, 254, 226, 214}};
  const uint32_t bass[2][4] = {{856, 856, 640, 762}, {570, 640, 678, 856}};
  for (int p = 0; p < 2; ++p)
    for (int row = 0; row < 64; ++row) {
      if (row % 4 == 0) put_note(mod, p, row, 0, lead[p][(row / 4) % 8], 1);
      if (row % 16 == 0) put_note(mod, p, row, 1, bass[p][row / 16], 2);
      if (row % 8 == 0) put_note(mod, p, row, 2, 428, 3);
      // A quieter echo of the lead, set by the volume effect.
      if (row % 8 == 2) put_note(mod, p, row, 3, lead[p][(row / 4) % 8] / 2, 1, 0xC, 20);
    }
  for (int s = 0; s < 3; ++s)
    for (uint32_t i = 0; i < samples[s].bytes; ++i)
      mod.push_back(static_cast<uint8_t>(sample_byte(s, i)));
  return mod;
}
