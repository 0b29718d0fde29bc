#pragma once
// For the scalers' tests: where a frame changed since the one last scaled,
// as the show's record of what it drew would say it (picture/nearest_scale.h),
// a row in several spans where two columns or more between them kept their
// value.
#include <cstdint>
#include <vector>

#include "picture/nearest_scale.h"

// The changes of `frame` since `shown`, which then becomes it. What it
// returns holds until the next call.
inline const ChangedColumns* changes_since(std::vector<uint32_t>& shown,
                                           const std::vector<uint32_t>& frame, int32_t width,
                                           int32_t height) {
  static ChangedColumns changes;
  changed_columns(shown.data(), frame.data(), width, height, 2, &changes);
  shown = frame;
  return &changes;
}
