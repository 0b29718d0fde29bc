#pragma once
// The "sharp" scaling of the Frame onto an area of another size: target
// pixel (X, Y) of a W x H area covers the frame's area
// [X * w / W, (X + 1) * w / W) x [Y * h / H, (Y + 1) * h / H) of a w x h
// frame, and takes, channel by channel, the area-weighted mean of the frame
// pixels it covers, rounded to the nearest (halves up). A pixel that lies
// inside one frame pixel takes it whole, so at whole factors this is nearest
// neighbour exactly; only the pixels on a boundary between frame pixels are
// blended.
//
// What is kept from one call to the next (the tables of the sizes and part
// last used, and the rows' buffers) is one cache, SharpCache in
// sharp_scale.cpp, so that a frame costs no allocation.
#include <cstdint>

#include "picture/nearest_scale.h"
#include "picture/row_converters.h"

// The frame pixel `from` of `from_size` pixels spread over `to_size` and the
// share of target pixel `to` that it covers, in 1/from_size of the target
// pixel: the shares of one target pixel add up to from_size.
struct AreaShare {
  int32_t from;
  int32_t share;
};

// The frame pixels that target pixel `to` covers, with their shares, into
// `shares` (room for from_size / to_size + 2); returns how many.
int32_t area_shares(int32_t to, int32_t from_size, int32_t to_size, AreaShare* shares);

// As scale_frame (picture/nearest_scale.h), by area: the width x height frame
// onto the whole of `to`, only the pixels inside `part` written, in the
// format of `converter` with bytes_per_pixel bytes a pixel. `changed`,
// where not nullptr, says where the frame changed since it was last scaled
// onto the same part of the same target: the target rows whose frame rows
// all did not change are left as they are (and, in the faster path, the
// columns of a row that cover only frame columns outside its frame rows'
// spans).
WrittenBands sharp_scale_frame(const uint32_t* frame, int32_t width, int32_t height,
                               RowConverter converter, int32_t bytes_per_pixel,
                               const PixelArea& to, const AreaPart& part,
                               const ChangedColumns* changed);

// The same by the general path alone, one frame pixel's shares at a time.
// sharp_scale_frame takes a faster one where the picture is made larger on
// both axes: the target pixels inside one frame pixel copied, as nearest
// neighbour copies them, the others blended (its results are the same, bit
// for bit); this one is kept to check it against.
WrittenBands sharp_scale_frame_plain(const uint32_t* frame, int32_t width, int32_t height,
                                     RowConverter converter, int32_t bytes_per_pixel,
                                     const PixelArea& to, const AreaPart& part,
                                     const ChangedColumns* changed);
