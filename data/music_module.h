#pragma once
// The intro's music: a tracker module composed from the score kept beside
// this file, with synthesized samples. At most music_module_size bytes
// (assets/data_format.h).
#include <cstdint>
#include <vector>

std::vector<uint8_t> make_music_module();
