// music-test-data FILE: writes a whole data file, the test fixture's pictures
// with the music tests' module in its MusicModule block.
#include <algorithm>
#include <cstdio>

#include "assets/data_pack.h"
#include "tests/music_test_module.h"
#include "tests/support/fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: music-test-data FILE\n");
    return 2;
  }
  std::vector<uint8_t> pack = fixture_pack();
  std::vector<uint8_t> module = music_test_module();
  auto block = pack.begin() + font_strip_size + spare_block_size;
  std::fill(block, block + music_module_size, 0);
  std::copy(module.begin(), module.end(), block);
  write_file(argv[1], pack);
  return 0;
}
