// Nothing is allocated once start-up is done: the heap is counted over
// thousands of frames of the whole timeline, exit sequence included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/headless_presenter.h"
#include "display/presenter.h"
#include "intro/ending.h"
#include "intro/driver.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void note_allocation() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}
}  // namespace

// Every heap allocation of the process, C and C++, passes through these.
extern "C" void* malloc(size_t size) {
  note_allocation();
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  note_allocation();
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
  note_allocation();
  return __libc_realloc(pointer, size);
}

namespace {

constexpr int64_t escape_call = 3000;
std::string show_dir;  // the show's folder; the child ends without its atexit cleanup

void report_count() {
  counting = false;
  long counted = allocations.load();
  std::fprintf(stderr, "allocations after start-up: %ld\n", counted);
  std::error_code ignored;
  std::filesystem::remove_all(show_dir, ignored);
  std::_Exit(counted == 0 ? 0 : 1);
}

void run_show_and_count() {
  show_dir = make_temp_dir();
  write_file(show_dir + "/data.qvx", fixture_pack());
  if (chdir(show_dir.c_str()) != 0) std::_Exit(3);
  // Count from the first frame on: start-up has allocated all it needs.
  headless_pump_hook = [](int64_t call) {
    if (call == 1) counting = true;
    if (call == escape_call) end_on_escape();
  };
  std::atexit(report_count);
  intro_main();
}

TEST(Allocation, NoHeapAllocationAfterStartUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_show_and_count(), ::testing::ExitedWithCode(0),
              "allocations after start-up: 0\n");
}

}  // namespace
