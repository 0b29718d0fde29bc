#pragma once
// A small four-channel ProTracker module for the music tests: three
// synthesized samples (a looped saw lead, a looped square bass, a decaying
// noise hit) over two patterns, sounding from its very first row.
#include <cstdint>
#include <vector>

std::vector<uint8_t> music_test_module();
