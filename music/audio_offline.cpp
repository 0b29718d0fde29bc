// The audio layer of the capture program: no device. The sound of each shown
// frame is rendered into a WAV file through the same player the SDL layer
// uses, so the capture holds exactly what the output would have played. The
// layer's other calls are audio_rendered.cpp's, as the page's are.
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "music/audio_layer.h"
#include "music/capture_audio.h"
#include "music/module_player.h"

static_assert(std::endian::native == std::endian::little,
              "WAV samples are written as they lie in memory");

namespace {

constexpr int32_t frame_sample_frames = capture_frame_samples;
constexpr uint32_t header_bytes = 44;
constexpr uint32_t largest_data_bytes = 0xFFFFFFFFu - 36;  // what a RIFF header can count

std::FILE* wav_file = nullptr;  // open from capture_audio_open to capture_audio_finish
uint64_t data_bytes = 0;        // sample bytes written so far
bool write_failed = false;
int16_t frame_samples[2 * frame_sample_frames];  // one shown frame's sound

void put_u32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void put_u16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// 16-bit PCM, stereo, 44100 Hz, with the given sample byte count.
void write_header(uint32_t bytes) {
  uint8_t header[header_bytes] = {
      'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0,   0,   0, 0, 0, 0,
      0,   0,   0,   0,   0, 0, 0, 0, 0,   0,   0,   0,   0,   0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
  put_u32(header + 4, 36 + bytes);
  put_u32(header + 16, 16);
  put_u16(header + 20, 1);
  put_u16(header + 22, 2);
  put_u32(header + 24, output_rate);
  put_u32(header + 28, output_rate * 4);
  put_u16(header + 32, 4);
  put_u16(header + 34, 16);
  put_u32(header + 40, bytes);
  std::fseek(wav_file, 0, SEEK_SET);
  if (std::fwrite(header, 1, header_bytes, wav_file) != header_bytes) write_failed = true;
}

// Closes a file left open by a run that did not end well (its temporary
// name is removed by the capture program).
void close_unfinished() {
  if (wav_file != nullptr) std::fclose(wav_file);
  wav_file = nullptr;
}

}  // namespace

bool capture_audio_open(const char* wav_path) {
  if (wav_file != nullptr) return false;
  wav_file = std::fopen(wav_path, "wb");
  if (wav_file == nullptr) return false;
  write_header(0);
  std::atexit(close_unfinished);
  return !write_failed;
}

const int16_t* capture_audio_frame() {
  player_render(frame_samples, frame_sample_frames);
  if (wav_file == nullptr) return frame_samples;
  if (std::fwrite(frame_samples, sizeof frame_samples, 1, wav_file) != 1) write_failed = true;
  data_bytes += sizeof frame_samples;
  return write_failed ? nullptr : frame_samples;
}

bool capture_audio_finish() {
  if (wav_file == nullptr) return !write_failed;
  write_header(
      static_cast<uint32_t>(data_bytes < largest_data_bytes ? data_bytes : largest_data_bytes));
  if (std::fflush(wav_file) != 0) write_failed = true;
  if (std::fclose(wav_file) != 0) write_failed = true;
  wav_file = nullptr;
  return !write_failed;
}

void audio_release() { player_free(); }
