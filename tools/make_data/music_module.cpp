#include "tools/make_data/music_module.h"

// Placeholder until the module is composed.
std::vector<uint8_t> make_music_module() { return {}; }
