#pragma once
// For the scalers' tests: where a frame changed since the one last scaled,
// as the show's record of what it drew would say it (picture/nearest_scale.h).
#include <cstdint>
#include <vector>

#include "picture/nearest_scale.h"

// The spans where `frame` differs from `shown`, which then becomes it.
inline std::vector<ColumnSpan> changes_since(std::vector<uint32_t>& shown,
                                             const std::vector<uint32_t>& frame, int32_t width,
                                             int32_t height) {
  std::vector<ColumnSpan> spans(static_cast<size_t>(height));
  changed_columns(shown.data(), frame.data(), width, height, spans.data());
  shown = frame;
  return spans;
}
