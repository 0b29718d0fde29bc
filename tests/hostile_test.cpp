// The programs tried as a new user would: odd data files, no sound device,
// no display. Each run must end with exactly its message (or none)
// and status, and nothing else on standard error: a crash, a sanitizer report
// or a stray warning fails the test. The real programs run here with no
// display at all; tests/hostile_window.sh tries them under a virtual X server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

const std::string capture = QVX_CAPTURE;
const std::string windowed = QVX_WINDOWED;
const std::string fullscreen = QVX_FULLSCREEN;

const std::string no_data = "Error reading data, get a fresh copy.\n";
const std::string no_device_way_out =
    "To play without sound: QVX_AUDIO_DEVICE=none before the program, or qvx-iv --no-sound where it "
    "is installed.\n";
const std::string no_module = "Can't play the file\n";
const std::string no_device = "Can't initialize device\n";

// The box's message first, then for the data file the one line that says
// where it was looked for and the folder started in, for the sound output
// the way to play without; nothing else.
void expect_said(const std::string& errors, const std::string& message, const std::string& dir) {
  ASSERT_EQ(errors.substr(0, message.size()), message) << errors;
  const std::string rest = errors.substr(message.size());
  if (&message == &no_data) {
    EXPECT_NE(rest.find("data file /"), std::string::npos) << rest;
    EXPECT_NE(rest.find(" (the program was started in " + dir + ")"), std::string::npos) << rest;
    EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1) << rest;
  } else {
    EXPECT_EQ(rest, &message == &no_device ? no_device_way_out : "");
  }
}

// A temp folder removed with everything in it when the test ends.
struct TempDir {
  std::string path = make_temp_dir();
  TempDir() = default;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Sets or removes an environment variable for one test; the programs run
// inherit it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

std::vector<uint8_t> random_bytes(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator() >> 24);
  return bytes;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The capture program on a data file: an Escape early on, so that a file
// that plays ends with the exit sequence after about 330 frames.
RunResult capture_run(const std::string& dir) {
  return run_program({capture, "--escape-at", "30"}, dir);
}

struct DataCase {
  const char* name;
  void (*make)(const std::string& dir);  // puts data.qvx (or not) into dir
  const std::string* message;            // nullptr: the file plays, nothing is said
};

void write_data(const std::string& dir, const std::vector<uint8_t>& bytes) {
  write_file(dir + "/data.qvx", bytes);
}

// A pack cut short at the given length.
void write_cut_pack(const std::string& dir, size_t length) {
  std::vector<uint8_t> pack = fixture_pack();
  pack.resize(length);
  write_data(dir, pack);
}

const DataCase data_cases[] = {
    {"Missing", [](const std::string&) {}, &no_data},
    {"Empty", [](const std::string& d) { write_data(d, {}); }, &no_data},
    {"OneByte", [](const std::string& d) { write_data(d, {0x51}); }, &no_data},
    {"ZerosOfTheRightSize",
     [](const std::string& d) { write_data(d, std::vector<uint8_t>(data_pack_size, 0)); },
     &no_module},
    {"RandomBytesOfTheRightSize",
     [](const std::string& d) { write_data(d, random_bytes(data_pack_size, 10)); }, &no_module},
    // A file shorter than its seven blocks is damaged, wherever it ends.
    {"CutInTheModule", [](const std::string& d) { write_cut_pack(d, 312960 + 100); }, &no_data},
    {"CutInTheTitle", [](const std::string& d) { write_cut_pack(d, 1581231 + 18 + 1920 * 100); },
     &no_data},
    {"CutByOneByte", [](const std::string& d) { write_cut_pack(d, data_pack_size - 1); }, &no_data},
    // Bytes past the seventh block are never read (see ExtraBytes below).
    {"OneByteTooLong",
     [](const std::string& d) {
       std::vector<uint8_t> pack = fixture_pack();
       pack.push_back(0x51);
       write_data(d, pack);
     },
     nullptr},
    {"Directory",
     [](const std::string& d) { ASSERT_EQ(mkdir((d + "/data.qvx").c_str(), 0755), 0); }, &no_data},
    {"DanglingLink",
     [](const std::string& d) { ASSERT_EQ(symlink("nowhere.qvx", (d + "/data.qvx").c_str()), 0); },
     &no_data},
};

void PrintTo(const DataCase& c, std::ostream* out) { *out << c.name; }

class DataFileTest : public ::testing::TestWithParam<DataCase> {};

// A file that cannot play ends with its message and status 1; one that plays
// ends with the exit sequence and 0.
TEST_P(DataFileTest, EndsWithItsMessageAndStatus) {
  TempDir temp;
  const std::string& dir = temp.path;
  GetParam().make(dir);
  RunResult result = capture_run(dir);
  EXPECT_EQ(result.status, GetParam().message != nullptr ? 1 : 0);
  if (GetParam().message != nullptr) expect_said(result.errors, *GetParam().message, dir);
  else EXPECT_EQ(result.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Capture, DataFileTest, ::testing::ValuesIn(data_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// As root, mode 000 does not stop a read, so the program runs as nobody.
TEST(HostileData, UnreadableFile) {
  TempDir temp;
  const std::string& dir = temp.path;
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  write_data(dir, fixture_pack());
  ASSERT_EQ(chmod((dir + "/data.qvx").c_str(), 0), 0);
  std::vector<std::string> args{capture, "--escape-at", "30"};
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root";
    args.insert(args.begin(),
                {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  RunResult result = run_program(args, dir);
  EXPECT_EQ(result.status, 1);
  expect_said(result.errors, no_data, dir);
}

// Bytes past the seventh block change nothing: the same frames, the same sound.
TEST(HostileData, ExtraBytesAfterTheLastBlockChangeNothing) {
  std::vector<uint8_t> pack = fixture_pack();
  TempDir plain_dir, longer_dir;
  const std::string& plain = plain_dir.path;
  const std::string& longer = longer_dir.path;
  write_data(plain, pack);
  std::vector<uint8_t> extra = random_bytes(70000, 11);
  pack.insert(pack.end(), extra.begin(), extra.end());
  write_data(longer, pack);
  const std::vector<std::string> args{capture, "--frames", "1,200,330,700,900", "--escape-at",
                                      "650",   "--wav",    "sound.wav"};
  for (const std::string& dir : {plain, longer}) {
    RunResult result = run_program(args, dir);
    ASSERT_EQ(result.status, 0) << dir;
    ASSERT_EQ(result.errors, "") << dir;
  }
  for (const char* name : {"frame-000001.png", "frame-000200.png", "frame-000330.png",
                           "frame-000700.png", "frame-000900.png", "sound.wav"}) {
    std::vector<uint8_t> a = read_bytes(plain + "/" + name);
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == read_bytes(longer + "/" + name)) << name << " differs";
  }
}

// The real programs with no display at all.
struct ProgramCase {
  const char* name;
  const std::string* program;
};

const ProgramCase programs[] = {{"Windowed", &windowed}, {"FullScreen", &fullscreen}};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class RealProgramTest : public ::testing::TestWithParam<ProgramCase> {
 protected:
  RunResult run() { return run_program({*GetParam().program}, dir_); }

  TempDir temp_;
  const std::string& dir_ = temp_.path;
  // A private runtime folder keeps the Wayland probe quiet.
  TempDir runtime_;
  ScopedEnv display_{"DISPLAY", nullptr};
  ScopedEnv wayland_{"WAYLAND_DISPLAY", nullptr};
  ScopedEnv runtime_dir_{"XDG_RUNTIME_DIR", runtime_.path.c_str()};
};

TEST_P(RealProgramTest, NoDataFile) {
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  RunResult result = run();
  EXPECT_EQ(result.status, 1);
  expect_said(result.errors, no_data, dir_);
}

TEST_P(RealProgramTest, ZerosOfTheRightSize) {
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  write_data(dir_, std::vector<uint8_t>(data_pack_size, 0));
  RunResult result = run();
  EXPECT_EQ(result.status, 1);
  expect_said(result.errors, no_module, dir_);
}

TEST_P(RealProgramTest, NoSoundDevice) {
  ScopedEnv audio("SDL_AUDIODRIVER", "nonexistent");
  write_data(dir_, fixture_pack());
  RunResult result = run();
  EXPECT_EQ(result.status, 1);
  expect_said(result.errors, no_device, dir_);
}

// One line that says why; no message box, for there is no display to show it.
TEST_P(RealProgramTest, NoDisplayEndsWithStatusOneAndSaysWhy) {
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  write_data(dir_, fixture_pack());
  RunResult result = run();
  EXPECT_EQ(result.status, 1);
  const std::string prefix = "No display could be opened: ";
  EXPECT_EQ(result.errors.rfind(prefix, 0), 0u) << result.errors;
  EXPECT_GT(result.errors.size(), prefix.size() + 1) << "no reason given";
  EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(NoDisplay, RealProgramTest, ::testing::ValuesIn(programs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
