// intro-capture's command line and its promise to leave nothing half-written:
// bad arguments as a table, --help, --name=value, --out making folders,
// --data, and runs that fail, hit a file size limit or get a real stop
// signal (SIGINT, SIGTERM, SIGHUP).
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

const std::string capture = QVX_CAPTURE;

// Names in a folder, "." and ".." left out.
std::set<std::string> folder_names(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

// A folder holding the fixture's data.qvx and, for the cases that need them,
// a plain file named "file", a folder named like a video holding a folder
// named like a frame, and a link to that folder named like a sound file.
std::string run_folder() {
  std::string dir = make_temp_dir();
  write_file(dir + "/data.qvx", fixture_pack());
  write_file(dir + "/file", {1, 2, 3});
  if (mkdir((dir + "/taken.mp4").c_str(), 0755) != 0 ||
      mkdir((dir + "/taken.mp4/frame-000002.png").c_str(), 0755) != 0 ||
      symlink("taken.mp4", (dir + "/link.wav").c_str()) != 0)
    ADD_FAILURE() << "cannot make the folders in " << dir;
  return dir;
}

// What run_folder holds.
const std::set<std::string> run_folder_names = {"data.qvx", "file", "link.wav", "taken.mp4"};

RunResult run_capture(const std::vector<std::string>& options, const std::string& dir) {
  std::vector<std::string> args = {capture};
  args.insert(args.end(), options.begin(), options.end());
  return run_program(args, dir);
}

struct BadArguments {
  std::vector<std::string> args;
  std::string says;  // the one line on standard error holds this
};

void PrintTo(const BadArguments& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << arg << ' ';
}

class CaptureBadArguments : public testing::TestWithParam<BadArguments> {};

TEST_P(CaptureBadArguments, OneLineStatusTwoAndNothingWritten) {
  std::string dir = run_folder();
  RunResult r = run_capture(GetParam().args, dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find(GetParam().says), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.rfind("intro-capture: ", 0), 0u) << r.errors;
  EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
  EXPECT_EQ(folder_names(dir), run_folder_names);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureBadArguments,
    testing::Values(
        BadArguments{{"--bogus"}, "unknown option --bogus"},
        BadArguments{{"--bogus=1"}, "unknown option --bogus"},
        BadArguments{{"-x"}, "unknown option -x"},
        BadArguments{{"frames"}, "unexpected argument frames"},
        BadArguments{{"--frames"}, "--frames needs a value"},
        BadArguments{{"--frames", "5-3"}, "--frames needs a list"},
        BadArguments{{"--frames", "x"}, "not 'x'"},
        BadArguments{{"--frames", "1,,2"}, "--frames needs a list"},
        BadArguments{{"--frames=1-99999999999999"}, "from 1 to 10000000"},
        BadArguments{{"--frames", "1-100001"}, "at most 100000"},
        BadArguments{{"--frames", "1-60000,70000-110000"}, "at most 100000"},
        BadArguments{{"--last", "0"}, "--last needs a frame number from 1 to 10000000, not '0'"},
        BadArguments{{"--last", "9223372036854775807"}, "from 1 to 10000000"},
        BadArguments{{"--last", "99999999999999999999999"}, "from 1 to 10000000"},
        BadArguments{{"--last", "+5"}, "not '+5'"},
        BadArguments{{"--escape-at", "-4"}, "--escape-at needs a frame number"},
        BadArguments{{"--close-at="}, "--close-at needs a frame number"},
        BadArguments{{"--out", ""}, "--out needs a folder"},
        BadArguments{{"--text=1"}, "--text takes no value"},
        BadArguments{{"--help=yes"}, "--help takes no value"},
        BadArguments{{"--frames", "1", "--out", "file"}, "file is not a folder"},
        BadArguments{{"--frames", "1", "--out", "file/frames"}, "file is not a folder"},
        BadArguments{{"--wav", "missing/sound.wav", "--last", "5"},
                     "cannot write missing/sound.wav"},
        BadArguments{{"--video", "show.avi"}, "--video needs a name ending in .mp4, .mkv or .webm"},
        BadArguments{{"--video", "mp4"}, "--video needs a name ending in .mp4, .mkv or .webm"},
        BadArguments{{"--video", "missing/show.mkv"}, "cannot write missing/show.mkv"},
        BadArguments{{"--video", "show.mkv", "--scale", "7"},
                     "--scale needs a whole number from 1 to 6"},
        BadArguments{{"--video", "show.mkv", "--scale", "0"}, "not '0'"},
        BadArguments{{"--video", "show.mp4", "--size", "1919x1080"}, "--size needs WxH, both even"},
        BadArguments{{"--video", "show.mp4", "--size", "320x240"}, "--size needs WxH"},
        BadArguments{{"--video", "show.mp4", "--size", "1920"}, "--size needs WxH"},
        BadArguments{{"--video", "show.mp4", "--size", "8000x4320"}, "to 7680x4320"},
        BadArguments{{"--video", "show.mp4", "--scale", "2", "--size", "1920x1080"},
                     "--scale and --size cannot be given together"},
        BadArguments{{"--scale", "2"}, "--scale needs --video"},
        BadArguments{{"--size", "1920x1080"}, "--size needs --video"},
        // Names that cannot be made are refused before the run, not after it.
        BadArguments{{"--video", "taken.mp4"}, "cannot write taken.mp4: it is a folder"},
        BadArguments{{"--wav", "link.wav"}, "cannot write link.wav: taken.mp4 is a folder"},
        BadArguments{{"--frames", "1-3", "--out", "taken.mp4"},
                     "cannot write taken.mp4/frame-000002.png: it is a folder"},
        // Frames after the run's end, which is known from the options.
        BadArguments{{"--frames", "9000", "--wav", "x.wav"},
                     "--frames asks for frame 9000, but the run ends at frame 8108"},
        BadArguments{{"--frames", "1,401", "--escape-at", "100"},
                     "--frames asks for frame 401, but the run ends at frame 400"},
        BadArguments{{"--frames", "20-30", "--last", "25"}, "the run ends at frame 25"},
        BadArguments{{"--frames", "5", "--close-at", "4", "--escape-at", "2"},
                     "the run ends at frame 4"},
        // One file under two names, or the same name twice.
        BadArguments{{"--video", "same.mkv", "--wav", "same.mkv"},
                     "--wav and --video both write same.mkv"},
        BadArguments{{"--video", "./same.mkv", "--wav", "taken.mp4/../same.mkv"},
                     "--wav and --video both write ./same.mkv"},
        BadArguments{{"--wav", "frame-000003.png", "--frames", "3"},
                     "--wav and --frames both write frame-000003.png"},
        // Extensions in any case: the checks after the name's are reached.
        BadArguments{{"--video", "show.MP4", "--frames", "9000"}, "the run ends at frame 8108"},
        BadArguments{{"--video", "show.Mkv", "--scale", "9"}, "--scale needs a whole number"},
        BadArguments{{"--video", "show.WebM", "--wav", "./show.WebM"}, "both write show.WebM"}));

TEST(CaptureCommandLine, NoArgumentsPrintsTheUsageWithStatusTwo) {
  std::string dir = run_folder();
  RunResult r = run_capture({}, dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.errors.rfind("usage: intro-capture", 0), 0u) << r.errors;
  EXPECT_EQ(folder_names(dir), run_folder_names);
}

TEST(CaptureCommandLine, HelpPrintsTheUsageWithStatusZero) {
  int status = -1;
  std::string printed = command_output(capture + " --help 2>&1", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(printed.rfind("usage: intro-capture", 0), 0u) << printed;
  for (const char* option : {"--frames", "--out", "--wav", "--data", "--escape-at", "--close-at",
                             "--last", "--quiet", "--text"})
    EXPECT_NE(printed.find(option), std::string::npos) << option;
}

TEST(CaptureCommandLine, ValuesAfterAnEqualsSignAndFoldersMadeWithTheirParents) {
  std::string dir = run_folder();
  RunResult r = run_capture({"--frames=2,4", "--last=4", "--out=made/with/parents"}, dir);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(folder_names(dir + "/made/with/parents"),
            (std::set<std::string>{"frame-000002.png", "frame-000004.png"}));
}

TEST(CaptureCommandLine, ExtensionsInAnyCaseChooseTheirContainer) {
  // Matroska (and WebM) files begin with the EBML magic, MP4 files with a
  // box whose type is "ftyp".
  for (const auto& [name, magic, at] : std::vector<std::tuple<std::string, std::string, size_t>>{
           {"show.MKV", "\x1a\x45\xdf\xa3", 0}, {"show.Mp4", "ftyp", 4}}) {
    std::string dir = run_folder();
    RunResult r = run_capture({"--video", name, "--last", "2"}, dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    char start[8] = {};
    std::FILE* file = std::fopen((dir + "/" + name).c_str(), "rb");
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(std::fread(start, 1, sizeof start, file), sizeof start);
    std::fclose(file);
    EXPECT_EQ(std::string(start + at, magic.size()), magic) << name;
  }
}

TEST(CaptureReplacing, KeepsThePermissionsAndReplacesTheFileALinkLeadsTo) {
  std::string dir = run_folder();
  ASSERT_EQ(mkdir((dir + "/kept").c_str(), 0755), 0);
  write_file(dir + "/private.wav", {1});
  ASSERT_EQ(chmod((dir + "/private.wav").c_str(), 0600), 0);
  write_file(dir + "/kept/shared.wav", {1});
  ASSERT_EQ(chmod((dir + "/kept/shared.wav").c_str(), 0664), 0);
  ASSERT_EQ(symlink("kept/shared.wav", (dir + "/link-to-file.wav").c_str()), 0);
  ASSERT_EQ(symlink("kept/new.wav", (dir + "/link-to-nothing.wav").c_str()), 0);
  struct Case {
    std::string name;     // given to --wav
    std::string written;  // the plain file that receives the sound
    mode_t mode;          // its permissions afterwards
  };
  for (const Case& c :
       {Case{"private.wav", "private.wav", 0600}, Case{"link-to-file.wav", "kept/shared.wav", 0664},
        Case{"link-to-nothing.wav", "kept/new.wav", 0644}}) {
    RunResult r = run_program(
        {"/bin/sh", "-c", "umask 022; exec \"$0\" \"$@\"", capture, "--wav", c.name, "--last", "2"},
        dir);
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.errors;
    struct stat info {};
    ASSERT_EQ(lstat((dir + "/" + c.written).c_str(), &info), 0) << c.name;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name;
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(info.st_size, 44 + 2 * 2940) << c.name;
    if (c.name != c.written) {
      ASSERT_EQ(lstat((dir + "/" + c.name).c_str(), &info), 0);
      EXPECT_TRUE(S_ISLNK(info.st_mode)) << c.name << " is no longer a link";
    }
  }
  // The temporary files were made beside the files they replaced: none is
  // left, and no other file appeared.
  std::set<std::string> names = run_folder_names;
  names.insert({"kept", "private.wav", "link-to-file.wav", "link-to-nothing.wav"});
  EXPECT_EQ(folder_names(dir), names);
  EXPECT_EQ(folder_names(dir + "/kept"), (std::set<std::string>{"shared.wav", "new.wav"}));
}

TEST(CaptureCommandLine, DataFromAnotherFolder) {
  std::string data_dir = run_folder();
  std::string empty = make_temp_dir();
  RunResult r = run_capture({"--data", data_dir + "/data.qvx", "--frames", "1"}, empty);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(folder_names(empty), (std::set<std::string>{"frame-000001.png"}));
  RunResult missing = run_capture({"--data", data_dir + "/none.qvx", "--frames", "1"}, data_dir);
  EXPECT_EQ(missing.errors, "Error reading data, get a fresh copy.\nThere is no data file " + data_dir +
                                "/none.qvx (the program was started in " + data_dir + ").\n");
  EXPECT_EQ(folder_names(data_dir), run_folder_names);
}

TEST(CaptureCommandLine, TheInstalledDataFileWhenTheWorkingDirectoryHasNone) {
  std::string installed = QVX_INSTALLED_DATA;
  ASSERT_EQ(system(("mkdir -p " + installed.substr(0, installed.rfind('/'))).c_str()), 0);
  write_file(installed, fixture_pack());
  std::string empty = make_temp_dir();
  RunResult r = run_program({QVX_CAPTURE_INSTALLED, "--frames", "1"}, empty);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(folder_names(empty), (std::set<std::string>{"frame-000001.png"}));
  // A data.qvx that is there but cannot be read is not passed over.
  std::string broken = make_temp_dir();
  ASSERT_EQ(mkdir((broken + "/data.qvx").c_str(), 0755), 0);
  RunResult refused = run_program({QVX_CAPTURE_INSTALLED, "--frames", "1"}, broken);
  EXPECT_EQ(refused.errors, "Error reading data, get a fresh copy.\nThe data file " + broken +
                                "/data.qvx is damaged or cannot be read (the program was started in " +
                                broken + ").\n");
  EXPECT_EQ(folder_names(broken), (std::set<std::string>{"data.qvx"}));
}

TEST(CaptureNothingHalfWritten, AFailedStartLeavesNoSoundFile) {
  std::string dir = make_temp_dir();
  RunResult r = run_capture({"--wav", "sound.wav", "--frames", "1", "--last", "5"}, dir);
  // The installed data file, where none is here: named, with this folder.
  EXPECT_EQ(r.errors.rfind("Error reading data, get a fresh copy.\n", 0), 0u) << r.errors;
  EXPECT_NE(r.errors.find(" (the program was started in " + dir + ").\n"), std::string::npos) << r.errors;
  EXPECT_EQ(folder_names(dir), std::set<std::string>{});
}

TEST(CaptureNothingHalfWritten, AWriteFailureEndsWithStatusOneAndLeavesNoFile) {
  // A file size limit of 64 KiB fails the write as a full disk would: the
  // sound (2,940 bytes a frame) after about 22 frames, the video later.
  for (const std::vector<std::string>& file :
       std::vector<std::vector<std::string>>{{"--wav", "sound.wav"}, {"--video", "show.mkv"}}) {
    std::string dir = run_folder();
    RunResult r = run_program({"/bin/bash", "-c", "ulimit -f 64; trap '' XFSZ; exec \"$0\" \"$@\"",
                               capture, file[0], file[1], "--frames", "2", "--last", "2000"},
                              dir);
    EXPECT_EQ(r.status, 1) << file[1];
    EXPECT_NE(r.errors.find("intro-capture: cannot write " + file[1] + ": "), std::string::npos)
        << r.errors;
    std::set<std::string> names = run_folder_names;
    names.insert("frame-000002.png");
    EXPECT_EQ(folder_names(dir), names);
  }
}

TEST(CaptureCommandLine, SoundAloneHoldsTheWholeInvitationOnce) {
  // Escape on the frame after the fifteenth page has slid out (316 frames of
  // fade-in and opening, 14 pages of 500 frames, 491 frames of the last),
  // then the 300 frames of the exit sequence.
  std::string dir = run_folder();
  RunResult r = run_capture({"--wav", "sound.wav"}, dir);
  ASSERT_EQ(r.status, 0) << r.errors;
  struct stat info {};
  ASSERT_EQ(stat((dir + "/sound.wav").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 44 + 2940 * (316 + 7000 + 491 + 1 + 300));
}

// Every stop signal (Ctrl-C, SIGTERM, and SIGHUP when the terminal goes)
// removes what was being written and ends the program as the signal does.
class CaptureStopSignal : public testing::TestWithParam<int> {};

TEST_P(CaptureStopSignal, InTheMiddleLeavesNoFile) {
  const int stop_signal = GetParam();
  std::string dir = run_folder();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl(capture.c_str(), capture.c_str(), "--wav", "sound.wav", "--video", "show.mkv", "--last",
          "1000000", nullptr);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Wait until the sound and the video are being written under their
  // temporary names.
  int writing = 0;
  for (int i = 0; i < 500 && writing < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writing = 0;
    for (const std::string& name : folder_names(dir))
      if (name.rfind(".sound.wav.", 0) == 0 || name.rfind(".show.mkv.", 0) == 0) ++writing;
  }
  EXPECT_EQ(writing, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, stop_signal);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop_signal) << status;
  EXPECT_EQ(folder_names(dir), run_folder_names);
}

INSTANTIATE_TEST_SUITE_P(NothingHalfWritten, CaptureStopSignal,
                         testing::Values(SIGINT, SIGTERM, SIGHUP));

}  // namespace
