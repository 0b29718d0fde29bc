#pragma once
// The run as one video file with its sound. The container and codecs follow
// the file name's extension:
//   .mp4   H.264 in yuv420p (CRF 16) and AAC 44.1 kHz stereo, index at the
//          front so that a browser plays it while it downloads;
//   .mkv   FFV1 in RGB and FLAC: every pixel and sample as captured;
//   .webm  VP9 in yuv420p and Opus.
// Frame n of the video is display_present call n, at (n - 1)/60 s.
#include <cstdint>
#include <string>

// Where the show's picture lies in the video's: every frame pixel becomes a
// scale x scale block, nearest neighbour, with its top left corner at (x, y)
// of a width x height picture whose rest is black.
struct VideoGeometry {
  int32_t width;
  int32_t height;
  int32_t scale;
  int32_t x;
  int32_t y;
};

// The extensions known, as a user reads them.
constexpr char video_extensions[] = ".mp4, .mkv or .webm";

// Which of .mp4, .mkv and .webm (0, 1, 2) `path` ends in, without regard to
// case (.MP4, .Mkv); -1 for none.
int32_t video_kind(const std::string& path);

// --scale N gives N x the frame; --size WxH the largest whole factor (at most
// 6) that fits, centred on black at even coordinates. Neither: scale 1.
VideoGeometry video_geometry(int32_t scale, int32_t size_width, int32_t size_height);

// Draws a 640 x 480 frame into a 32-bit picture of the geometry's size
// (`stride` pixels a row), blocks of scale x scale; the borders are left as
// they are.
void upscale_frame(const uint32_t* frame, const VideoGeometry& g, uint32_t* picture,
                   int32_t stride);
// The same for frame rows first .. first + count - 1 alone: their blocks get
// the bytes the whole upscale gives them, and nothing else is written.
void upscale_frame_rows(const uint32_t* frame, const VideoGeometry& g, uint32_t* picture,
                        int32_t stride, int32_t first, int32_t count);

// Starts writing the video that `path` names (its extension chooses the
// codecs) into `file`. False with a one-line reason when an encoder is
// missing or the file cannot be opened.
bool video_open(const std::string& path, const std::string& file, const VideoGeometry& g,
                std::string& error);
// Adds one call: its frame (nullptr: the picture before it again) and its
// 735 stereo sample frames. False when the file could not be written.
bool video_add(const uint32_t* frame, const int16_t* samples);
// Drains the encoders and completes the file; false when writing failed.
bool video_finish();
