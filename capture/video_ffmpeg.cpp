// The video file through FFmpeg's libraries: libavformat for the container,
// libavcodec for the encoders, libswscale for RGB to YUV, libswresample for
// the sound's sample format (and Opus's 48 kHz).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <vector>

#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "capture/capture_video.h"
#include "picture/nearest_scale.h"
#include "music/capture_audio.h"

namespace {

constexpr int capture_rate = 44100;
constexpr int video_threads = 3;

// What each extension asks for, in video_kind's order: .mp4, .mkv, .webm.
struct Recipe {
  const char* container;
  const char* video_encoder;
  AVPixelFormat pixels;
  const char* video_options;  // "key=value key=value" for the encoder
  const char* audio_encoder;
  int audio_rate;
  int64_t audio_bit_rate;  // 0: lossless
};

const Recipe recipes[] = {
    // CRF 16 with psychovisual tuning and adaptive quantisation off: they
    // trade fidelity for film grain, which flat pixel art does not have, and
    // the text's edges stay clean (43 dB against the capture on a page of
    // text at 1920 x 1080, about 15 Mbit/s). The superfast preset keeps the
    // encoder faster than the show at that size on two cores.
    {"mp4", "libx264", AV_PIX_FMT_YUV420P, "crf=16 preset=superfast x264-params=psy=0:aq-mode=0",
     "aac", capture_rate, 256000},
    // FFV1 takes the frame's own byte order (blue, green, red, unused).
    {"matroska", "ffv1", AV_PIX_FMT_0RGB32, "level=3 slicecrc=1", "flac", capture_rate, 0},
    {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, "crf=30 b=0 deadline=good cpu-used=4 row-mt=1",
     "libopus", 48000, 160000},
};

// The file being written, from video_open to video_finish.
AVFormatContext* container = nullptr;
AVCodecContext* video_codec = nullptr;
AVCodecContext* audio_codec = nullptr;
AVStream* video_stream = nullptr;
AVStream* audio_stream = nullptr;
SwsContext* converter = nullptr;  // 640 x 480 frame to YUV 4:4:4; none for FFV1
SwrContext* resampler = nullptr;  // 16-bit stereo 44.1 kHz to the encoder's samples
AVAudioFifo* sound_queue = nullptr;
AVFrame* picture_frame = nullptr;  // the picture in the encoder's pixels
AVFrame* sound_frame = nullptr;
AVPacket* packet = nullptr;
std::vector<uint8_t> frame_planes[3];  // the frame in YUV 4:4:4, 640 x 480 each
VideoGeometry geometry{};
int64_t video_calls = 0;        // frames sent so far
int64_t sound_samples = 0;      // samples sent so far, at the encoder's rate
uint8_t** converted = nullptr;  // one call's sound in the encoder's format
int converted_room = 0;         // samples a channel `converted` holds

const Recipe* recipe_for(const std::string& path) {
  int32_t kind = video_kind(path);
  return kind < 0 ? nullptr : &recipes[kind];
}

// Moves every packet the encoder has ready into the file.
bool drain(AVCodecContext* codec, AVStream* stream) {
  for (;;) {
    int got = avcodec_receive_packet(codec, packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    if (av_interleaved_write_frame(container, packet) < 0) return false;
  }
}

bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  return avcodec_send_frame(codec, frame) >= 0 && drain(codec, stream) && container->pb->error == 0;
}

// Sends whole encoder frames from the queue; with `all`, the rest too.
bool send_queued_sound(bool all) {
  int frame_size = audio_codec->frame_size > 0 ? audio_codec->frame_size : 1024;
  while (av_audio_fifo_size(sound_queue) >= frame_size ||
         (all && av_audio_fifo_size(sound_queue) > 0)) {
    int n = std::min(frame_size, av_audio_fifo_size(sound_queue));
    av_frame_unref(sound_frame);
    sound_frame->nb_samples = n;
    sound_frame->format = audio_codec->sample_fmt;
    sound_frame->sample_rate = audio_codec->sample_rate;
    if (av_channel_layout_copy(&sound_frame->ch_layout, &audio_codec->ch_layout) < 0 ||
        av_frame_get_buffer(sound_frame, 0) < 0 ||
        av_audio_fifo_read(sound_queue, reinterpret_cast<void**>(sound_frame->data), n) != n)
      return false;
    sound_frame->pts = sound_samples;
    sound_samples += n;
    if (!encode(audio_codec, audio_stream, sound_frame)) return false;
  }
  return true;
}

// Converts `count` stereo sample frames (nullptr: what the resampler holds
// back) and queues them.
bool queue_sound(const int16_t* samples, int count) {
  const uint8_t* input = reinterpret_cast<const uint8_t*>(samples);
  int out = swr_convert(resampler, converted, converted_room, samples ? &input : nullptr,
                        samples ? count : 0);
  return out >= 0 &&
         av_audio_fifo_write(sound_queue, reinterpret_cast<void**>(converted), out) == out;
}

AVCodecContext* open_encoder(const char* name, std::string& error) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) {
    error = std::string("this FFmpeg has no ") + name + " encoder";
    return nullptr;
  }
  return avcodec_alloc_context3(codec);
}

bool start_stream(AVCodecContext* codec, AVStream*& stream, const char* options,
                  std::string& error) {
  if (container->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* settings = nullptr;
  if (options != nullptr) av_dict_parse_string(&settings, options, "=", " ", 0);
  int opened = avcodec_open2(codec, codec->codec, &settings);
  av_dict_free(&settings);
  stream = opened >= 0 ? avformat_new_stream(container, nullptr) : nullptr;
  if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, codec) < 0) {
    error = std::string("cannot start the ") + codec->codec->name + " encoder";
    return false;
  }
  stream->time_base = codec->time_base;
  return true;
}

bool open_video_encoder(const Recipe& r, std::string& error) {
  video_codec = open_encoder(r.video_encoder, error);
  if (video_codec == nullptr) return false;
  video_codec->width = geometry.width;
  video_codec->height = geometry.height;
  video_codec->pix_fmt = r.pixels;
  video_codec->time_base = {1, 60};
  video_codec->framerate = {60, 1};
  // A fixed number of threads: the encoders split their work by it, so the
  // bytes of the file follow it, and a release is the same file on every
  // machine. Three is what they choose on two cores themselves.
  video_codec->thread_count = video_threads;
  if (r.pixels == AV_PIX_FMT_YUV420P) {
    video_codec->color_range = AVCOL_RANGE_MPEG;
    video_codec->colorspace = AVCOL_SPC_BT709;
    video_codec->color_primaries = AVCOL_PRI_BT709;
    video_codec->color_trc = AVCOL_TRC_BT709;
  }
  if (!start_stream(video_codec, video_stream, r.video_options, error)) return false;
  video_stream->avg_frame_rate = {60, 1};
  video_stream->r_frame_rate = {60, 1};

  picture_frame = av_frame_alloc();
  picture_frame->format = r.pixels;
  picture_frame->width = geometry.width;
  picture_frame->height = geometry.height;
  if (av_frame_get_buffer(picture_frame, 0) < 0) return false;
  // Black: the borders stay so, and so is the picture before the first frame.
  if (r.pixels != AV_PIX_FMT_YUV420P) {
    std::memset(picture_frame->data[0], 0,
                static_cast<size_t>(picture_frame->linesize[0]) * geometry.height);
    return true;
  }
  for (int plane = 0; plane < 3; ++plane)
    std::memset(picture_frame->data[plane], plane == 0 ? 16 : 128,
                static_cast<size_t>(picture_frame->linesize[plane]) *
                    (plane == 0 ? geometry.height : geometry.height / 2));
  // The colours are converted at the frame's own size, then upscaled as the
  // pixels are; no filter, so a 2 x 2 chroma cell takes its colour from its
  // top left pixel and none from its neighbours or the border.
  converter =
      sws_getContext(frame_width, frame_height, AV_PIX_FMT_BGR0, frame_width, frame_height,
                     AV_PIX_FMT_YUV444P, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (converter == nullptr) return false;
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(converter, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  for (std::vector<uint8_t>& plane : frame_planes)
    plane.assign(static_cast<size_t>(frame_width) * frame_height, 0);
  return true;
}

bool open_audio_encoder(const Recipe& r, std::string& error) {
  audio_codec = open_encoder(r.audio_encoder, error);
  if (audio_codec == nullptr) return false;
  const AVCodec* codec = audio_codec->codec;
  audio_codec->sample_fmt =
      codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  // FLAC keeps 16-bit samples whole; its first choice would be the same.
  for (const AVSampleFormat* f = codec->sample_fmts; f != nullptr && *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == AV_SAMPLE_FMT_S16 && r.audio_bit_rate == 0) audio_codec->sample_fmt = *f;
  audio_codec->sample_rate = r.audio_rate;
  audio_codec->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
  audio_codec->bit_rate = r.audio_bit_rate;
  audio_codec->time_base = {1, r.audio_rate};
  if (!start_stream(audio_codec, audio_stream, nullptr, error)) return false;

  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&resampler, &stereo, audio_codec->sample_fmt, r.audio_rate, &stereo,
                          AV_SAMPLE_FMT_S16, capture_rate, 0, nullptr) < 0 ||
      swr_init(resampler) < 0)
    return false;
  // One call's sound and what the resampler may hold back.
  converted_room = static_cast<int>(
      av_rescale_rnd(capture_frame_samples + 64, r.audio_rate, capture_rate, AV_ROUND_UP));
  sound_queue = av_audio_fifo_alloc(audio_codec->sample_fmt, 2, 8192);
  sound_frame = av_frame_alloc();
  return sound_queue != nullptr && sound_frame != nullptr &&
         av_samples_alloc_array_and_samples(&converted, nullptr, 2, converted_room,
                                            audio_codec->sample_fmt, 0) >= 0;
}

// Calls rows(first, count) for each stretch of frame rows drawn since the
// frame before it (assets/frame_drawn.h), top to bottom.
template <typename Rows>
void for_drawn_rows(Rows rows) {
  const DrawnRows drawn = frame_drawn_rows();
  int32_t start = -1;
  for (int32_t y = drawn.first; y <= drawn.last + 1; ++y) {
    if (y <= drawn.last && !frame_drawn_in_row(y).empty()) {
      if (start < 0) start = y;
    } else if (start >= 0) {
      rows(start, y - start);
      start = -1;
    }
  }
}

// Upscales rows first .. first + count - 1 of one 4:4:4 plane into a plane
// of the encoder's frame whose pixels are `step` video pixels a side (2 for
// the chroma of 4:2:0), at the geometry's place. With step 2 the stretch
// starts on an even row, so that its first target row starts a source row
// as it does in the whole upscale.
void upscale_plane_rows(const uint8_t* source, uint8_t* plane, int stride, int step,
                        int32_t first, int32_t count) {
  if (step == 2 && first % 2 != 0) {
    --first;
    ++count;
  }
  const int32_t target_row = geometry.y / step + first * geometry.scale / step;
  upscale_whole(source + static_cast<ptrdiff_t>(first) * frame_width, frame_width, count,
                geometry.scale, step,
                plane + static_cast<ptrdiff_t>(target_row) * stride + geometry.x / step, stride);
}

// Puts a frame into the encoder's picture, converted where it must be. The
// picture holds the frame before it (av_frame_make_writable keeps the bytes
// when it has to copy them): only the rows drawn since are upscaled again.
bool fill_picture_frame(const uint32_t* frame) {
  if (av_frame_make_writable(picture_frame) < 0) return false;
  if (converter == nullptr) {
    for_drawn_rows([frame](int32_t first, int32_t count) {
      upscale_frame_rows(frame, geometry, reinterpret_cast<uint32_t*>(picture_frame->data[0]),
                         picture_frame->linesize[0] / 4, first, count);
    });
    return true;
  }
  const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(frame)};
  const int stride[1] = {4 * frame_width};
  uint8_t* planes[3] = {frame_planes[0].data(), frame_planes[1].data(), frame_planes[2].data()};
  const int plane_strides[3] = {frame_width, frame_width, frame_width};
  if (sws_scale(converter, source, stride, 0, frame_height, planes, plane_strides) != frame_height)
    return false;
  for_drawn_rows([&planes](int32_t first, int32_t count) {
    for (int plane = 0; plane < 3; ++plane)
      upscale_plane_rows(planes[plane], picture_frame->data[plane],
                         picture_frame->linesize[plane], plane == 0 ? 1 : 2, first, count);
  });
  return true;
}

}  // namespace

bool video_open(const std::string& path, const std::string& file, const VideoGeometry& g,
                std::string& error) {
  const Recipe* r = recipe_for(path);
  if (r == nullptr) {
    error = "--video needs a name ending in " + std::string(video_extensions);
    return false;
  }
  geometry = g;
  av_log_set_level(AV_LOG_ERROR);
  if (avformat_alloc_output_context2(&container, nullptr, r->container, file.c_str()) < 0) {
    error = "cannot make a " + std::string(r->container) + " file";
    return false;
  }
  if (!open_video_encoder(*r, error) || !open_audio_encoder(*r, error)) {
    if (error.empty()) error = "cannot start the encoders for " + path;
    return false;
  }
  packet = av_packet_alloc();
  AVDictionary* settings = nullptr;
  if (std::strcmp(r->container, "mp4") == 0) av_dict_set(&settings, "movflags", "+faststart", 0);
  bool opened = avio_open(&container->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                avformat_write_header(container, &settings) >= 0;
  av_dict_free(&settings);
  if (!opened) error = "cannot write " + path;
  return opened;
}

bool video_add(const uint32_t* frame, const int16_t* samples) {
  if (frame != nullptr && !fill_picture_frame(frame)) return false;
  picture_frame->pts = video_calls++;
  return encode(video_codec, video_stream, picture_frame) &&
         queue_sound(samples, capture_frame_samples) && send_queued_sound(false);
}

bool video_finish() {
  bool ok = queue_sound(nullptr, 0) && send_queued_sound(true) &&
            encode(audio_codec, audio_stream, nullptr) &&
            encode(video_codec, video_stream, nullptr) && av_write_trailer(container) >= 0;
  ok = avio_closep(&container->pb) >= 0 && ok;
  return ok;
}
