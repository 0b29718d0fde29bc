// intro-capture --video, decoded back with FFmpeg's libraries: the lossless
// .mkv against the PNG frames and the WAV of the same run, --scale against
// the nearest-neighbour upscale, the .mp4 for an upload (size, rate, codecs,
// black borders, PSNR of the picture), and the .webm's codecs.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/music_wav.h"
#include "tests/support/capture_frames.h"
#include "tests/support/run.h"
#include "capture/png_io.h"

namespace {

constexpr int32_t width = 640;
constexpr int32_t height = 480;

struct Decoded {
  std::string video_codec;
  std::string audio_codec;
  std::string pixel_format;
  int width = 0;
  int height = 0;
  AVRational frame_rate{0, 1};
  int sample_rate = 0;
  int channels = 0;
  std::vector<double> times;     // seconds, each frame's presentation time, in order
  std::vector<int16_t> samples;  // interleaved stereo, 16-bit
  bool index_first = false;      // an MP4's moov box comes before its mdat
};

using FrameCheck = std::function<void(int64_t n, const std::vector<uint32_t>& rgb)>;

// Decodes every frame (handed to `check` as 0x00RRGGBB pixels, n from 1) and
// every sample of the file.
Decoded decode(const std::string& path, const FrameCheck& check) {
  Decoded d;
  AVFormatContext* file = nullptr;
  if (avformat_open_input(&file, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(file, nullptr) < 0) {
    ADD_FAILURE() << "cannot open " << path;
    return d;
  }
  int video = av_find_best_stream(file, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  int audio = av_find_best_stream(file, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (video < 0 || audio < 0) {
    ADD_FAILURE() << "no video or no sound in " << path;
    return d;
  }
  AVCodecContext* codecs[2] = {};
  int streams[2] = {video, audio};
  for (int i = 0; i < 2; ++i) {
    const AVCodecParameters* p = file->streams[streams[i]]->codecpar;
    codecs[i] = avcodec_alloc_context3(avcodec_find_decoder(p->codec_id));
    avcodec_parameters_to_context(codecs[i], p);
    avcodec_open2(codecs[i], nullptr, nullptr);
  }
  d.video_codec = avcodec_get_name(codecs[0]->codec_id);
  d.audio_codec = avcodec_get_name(codecs[1]->codec_id);
  d.width = codecs[0]->width;
  d.height = codecs[0]->height;
  d.pixel_format = av_get_pix_fmt_name(codecs[0]->pix_fmt);
  d.frame_rate = file->streams[video]->avg_frame_rate;
  d.sample_rate = codecs[1]->sample_rate;
  d.channels = codecs[1]->ch_layout.nb_channels;

  SwsContext* to_rgb = nullptr;
  SwrContext* to_s16 = nullptr;
  std::vector<uint32_t> rgb(static_cast<size_t>(d.width) * d.height);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto take_frames = [&](int which) {
    while (avcodec_receive_frame(codecs[which], frame) >= 0) {
      AVRational tb = file->streams[streams[which]]->time_base;
      if (which == 0) {
        d.times.push_back(frame->best_effort_timestamp * av_q2d(tb));
        if (to_rgb == nullptr) {
          to_rgb = sws_getContext(d.width, d.height, static_cast<AVPixelFormat>(frame->format),
                                  d.width, d.height, AV_PIX_FMT_BGR0,
                                  SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                  nullptr, nullptr);
          const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
          sws_setColorspaceDetails(to_rgb, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
        }
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(rgb.data())};
        int stride[1] = {4 * d.width};
        sws_scale(to_rgb, frame->data, frame->linesize, 0, d.height, out, stride);
        for (uint32_t& p : rgb) p &= 0xFFFFFF;
        check(static_cast<int64_t>(d.times.size()), rgb);
      } else {
        if (to_s16 == nullptr) {
          swr_alloc_set_opts2(&to_s16, &frame->ch_layout, AV_SAMPLE_FMT_S16, frame->sample_rate,
                              &frame->ch_layout, static_cast<AVSampleFormat>(frame->format),
                              frame->sample_rate, 0, nullptr);
          swr_init(to_s16);
        }
        size_t at = d.samples.size();
        d.samples.resize(at + 2 * static_cast<size_t>(frame->nb_samples));
        uint8_t* out = reinterpret_cast<uint8_t*>(d.samples.data() + at);
        int got = swr_convert(to_s16, &out, frame->nb_samples,
                              const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        d.samples.resize(at + 2 * static_cast<size_t>(std::max(got, 0)));
      }
    }
  };
  while (av_read_frame(file, packet) >= 0) {
    for (int i = 0; i < 2; ++i)
      if (packet->stream_index == streams[i]) {
        avcodec_send_packet(codecs[i], packet);
        take_frames(i);
      }
    av_packet_unref(packet);
  }
  for (int i = 0; i < 2; ++i) {
    avcodec_send_packet(codecs[i], nullptr);
    take_frames(i);
  }
  sws_freeContext(to_rgb);
  swr_free(&to_s16);
  av_frame_free(&frame);
  av_packet_free(&packet);
  for (AVCodecContext*& c : codecs) avcodec_free_context(&c);
  avformat_close_input(&file);

  std::vector<uint8_t> bytes = read_bytes(path);
  std::string head(bytes.begin(), bytes.end());
  size_t moov = head.find("moov");
  size_t mdat = head.find("mdat");
  d.index_first = moov != std::string::npos && mdat != std::string::npos && moov < mdat;
  return d;
}

struct VideoRun {
  std::string dir;
  RunResult result;
  std::vector<uint32_t> frame(int64_t n) const { return read_capture_frame(dir, n); }
};

// A run on the generated data file (its text and title are what the eye
// judges), in a folder of its own.
VideoRun capture(const std::vector<std::string>& options) {
  VideoRun r;
  r.dir = make_temp_dir();
  std::vector<std::string> args = {QVX_CAPTURE, "--data", QVX_DATA_FILE, "--out", r.dir};
  args.insert(args.end(), options.begin(), options.end());
  r.result = run_program(args, r.dir);
  return r;
}

// Pixel (x, y) of a frame shown as s x s blocks from (left, top).
uint32_t upscaled(const std::vector<uint32_t>& frame, int32_t s, int32_t left, int32_t top,
                  int32_t x, int32_t y) {
  return frame[static_cast<size_t>((y - top) / s) * width + (x - left) / s];
}

void expect_times_of_60_fps(const Decoded& d, size_t frames, double tolerance) {
  ASSERT_EQ(d.times.size(), frames);
  for (size_t i = 0; i < frames; ++i)
    ASSERT_NEAR(d.times[i], i / 60.0, tolerance) << "frame " << i + 1;
}

TEST(CaptureVideo, LosslessMkvHoldsEveryPixelAndSampleOfTheRun) {
  // Fade-in, opening, 203 frames of the main loop, Escape at 520 and the 300
  // frames of the exit sequence: 820 frames; frame 520 holds frame 519.
  VideoRun r = capture(
      {"--video", "show.mkv", "--wav", "show.wav", "--frames", "1-820", "--escape-at", "520"});
  ASSERT_EQ(r.result.status, 0) << r.result.errors;
  int64_t mismatched = 0;
  Decoded d = decode(r.dir + "/show.mkv", [&](int64_t n, const std::vector<uint32_t>& rgb) {
    if (rgb != r.frame(n == 520 ? 519 : n) && mismatched++ < 5) ADD_FAILURE() << "frame " << n;
  });
  EXPECT_EQ(mismatched, 0);
  EXPECT_EQ(d.video_codec, "ffv1");
  EXPECT_EQ(d.audio_codec, "flac");
  EXPECT_EQ(d.width, width);
  EXPECT_EQ(d.height, height);
  // Matroska counts time in milliseconds.
  expect_times_of_60_fps(d, 820, 0.0005);
  std::vector<int16_t> wav;
  std::string problem;
  ASSERT_TRUE(read_wav(r.dir + "/show.wav", wav, problem)) << problem;
  EXPECT_EQ(wav.size(), 2u * 735 * 820);
  EXPECT_EQ(d.sample_rate, 44100);
  EXPECT_TRUE(d.samples == wav) << d.samples.size() << " samples against " << wav.size();
}

TEST(CaptureVideo, ScaleTwoIsTheNearestNeighbourUpscale) {
  VideoRun r =
      capture({"--video", "show.mkv", "--scale", "2", "--frames", "1-265", "--last", "265"});
  ASSERT_EQ(r.result.status, 0) << r.result.errors;
  int64_t mismatched = 0;
  Decoded d = decode(r.dir + "/show.mkv", [&](int64_t n, const std::vector<uint32_t>& rgb) {
    std::vector<uint32_t> frame = r.frame(n);
    for (int32_t y = 0; y < 2 * height; ++y)
      for (int32_t x = 0; x < 2 * width; ++x)
        if (rgb[static_cast<size_t>(y) * 2 * width + x] != upscaled(frame, 2, 0, 0, x, y)) {
          if (mismatched++ < 5) ADD_FAILURE() << "frame " << n << " at " << x << "," << y;
          return;
        }
  });
  EXPECT_EQ(mismatched, 0);
  EXPECT_EQ(d.width, 1280);
  EXPECT_EQ(d.height, 960);
  EXPECT_EQ(d.times.size(), 265u);
}

TEST(CaptureVideo, Mp4ForAnUploadAt1920x1080) {
  // Frame 256: the title at full light; 600: a page of text on the scene. An
  // .mp4 is 1920 x 1080 unless another size is asked for.
  VideoRun r = capture({"--video", "show.mp4", "--frames", "256,600", "--last", "620"});
  ASSERT_EQ(r.result.status, 0) << r.result.errors;
  const int32_t s = 2, left = 320, top = 60;
  Decoded d = decode(r.dir + "/show.mp4", [&](int64_t n, const std::vector<uint32_t>& rgb) {
    // Black (within the rounding of limited-range YUV), but for the
    // encoder's ringing next to the picture's edge, which a 16 x 16 block
    // row runs through (the picture starts at row 60).
    int32_t near_max = 0;
    int32_t far_max = 0;
    for (int32_t y = 0; y < 1080; ++y)
      for (int32_t x = 0; x < 1920; ++x) {
        bool inside = x >= left && x < left + s * width && y >= top && y < top + s * height;
        bool far = x < left - 16 || x >= left + s * width + 16 || y < top - 16 ||
                   y >= top + s * height + 16;
        if (inside) continue;
        for (int shift = 0; shift < 24; shift += 8) {
          int32_t level = rgb[y * 1920 + x] >> shift & 0xFF;
          (far ? far_max : near_max) = std::max(far ? far_max : near_max, level);
        }
      }
    EXPECT_LE(far_max, 2) << "frame " << n;
    EXPECT_LE(near_max, 16) << "frame " << n;
    if (n != 256 && n != 600) return;
    std::vector<uint32_t> frame = r.frame(n);
    double squares = 0;
    for (int32_t y = top; y < top + s * height; ++y)
      for (int32_t x = left; x < left + s * width; ++x)
        for (int shift = 0; shift < 24; shift += 8) {
          double e = double((rgb[y * 1920 + x] >> shift) & 0xFF) -
                     double((upscaled(frame, s, left, top, x, y) >> shift) & 0xFF);
          squares += e * e;
        }
    double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (3.0 * s * width * s * height)));
    EXPECT_GE(psnr, 40.0) << "frame " << n;
  });
  EXPECT_EQ(d.video_codec, "h264");
  EXPECT_EQ(d.audio_codec, "aac");
  EXPECT_EQ(d.pixel_format, "yuv420p");
  EXPECT_EQ(d.width, 1920);
  EXPECT_EQ(d.height, 1080);
  EXPECT_EQ(d.frame_rate.num, 60 * d.frame_rate.den);
  expect_times_of_60_fps(d, 620, 1e-9);
  EXPECT_EQ(d.sample_rate, 44100);
  EXPECT_EQ(d.channels, 2);
  EXPECT_NEAR(d.samples.size() / 2.0, 735.0 * 620, 1024);
  EXPECT_TRUE(d.index_first) << "fast start: the index before the media";
}

TEST(CaptureVideo, WebmHoldsVp9AndOpus) {
  VideoRun r = capture({"--video", "show.webm", "--last", "120"});
  ASSERT_EQ(r.result.status, 0) << r.result.errors;
  Decoded d = decode(r.dir + "/show.webm", [](int64_t, const std::vector<uint32_t>&) {});
  EXPECT_EQ(d.video_codec, "vp9");
  EXPECT_EQ(d.audio_codec, "opus");
  EXPECT_EQ(d.pixel_format, "yuv420p");
  EXPECT_EQ(d.width, width);
  // Both streams start a few milliseconds late together: the muxer moves
  // Opus's pre-roll (312 samples) to time zero.
  ASSERT_EQ(d.times.size(), 120u);
  EXPECT_LT(d.times[0], 0.01);
  for (size_t i = 0; i < 120; ++i)
    EXPECT_NEAR(d.times[i] - d.times[0], i / 60.0, 0.0005) << "frame " << i + 1;
  EXPECT_EQ(d.sample_rate, 48000);
  EXPECT_NEAR(d.samples.size() / 2.0, 800.0 * 120, 960);
}

}  // namespace
