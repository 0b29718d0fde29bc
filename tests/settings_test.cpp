// The settings file: what each kind of file gives, what it says, and the
// writing, on real files in a temporary folder.
#include "intro/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a new temporary folder, with the settings path one folder deeper. That inner
// folder does not exist at the start: put makes it, and a test that skips put sees a missing file
// or leaves the making to settings_write.
class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/qvx-settings-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    path = (folder / "qvx-iv" / "settings.conf").string();
  }
  void TearDown() override { fs::remove_all(folder); }
  // Replaces the whole file. The unnamed stream closes at the end of its statement, so the bytes
  // are there to read when this returns; binary mode keeps CR LF and NUL as given.
  void put(const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  fs::path folder;
  std::string path;
};

// The delay follows only where one was read.
std::string joined(const Settings& s) {
  return s.display + "|" + s.scale + "|" + s.mode + "|" + s.sound + (s.delay.empty() ? "" : "|" + s.delay);
}

struct Case {
  const char* what;
  std::string text;
  const char* settings;  // display|scale|mode|sound, then |delay when read
  const char* note;      // what the note says after the path; "" for none
};

TEST_F(SettingsFile, EachFileGivesWhatIsUsableAndSaysWhatIsNot) {
  const Case cases[] = {
      {"all four", "display = 2\nscale = sharp\nmode = fullscreen\nsound = Hall desk (HDMI 2)\n",
       "2|sharp|fullscreen|Hall desk (HDMI 2)", ""},
      {"comments, blanks, tabs, CR LF, no last line end",
       "# kept\r\n\r\n\tmode\t=\twindow \r\nscale=integer", "|integer|window|", ""},
      {"later lines win", "sound = a\nsound = none\n", "|||none", ""},
      {"UTF-8 name", "sound = Sortie \xc3\xa9\x63ran\n", "|||Sortie \xc3\xa9\x63ran", ""},
      {"unknown key", "display = 1\ncolour = red\n", "1|||",
       "ignored line 2 (unknown key 'colour' (the keys: display, scale, mode, sound, delay))"},
      {"unknown values, the rest kept",
       "scale = huge\ndisplay = 0\ndisplay = x\nmode = fullscreen\n", "||fullscreen|",
       "ignored line 1 (scale 'huge' is not sharp, integer or nearest), line 2 (display '0' is not a display's number from 1 to 99), line 3 (display 'x' is not a display's number from 1 to 99)"},
      {"one pair of quotes taken off",
       "sound = \"Booth_Monitor\"\nscale = 'integer'\nmode = \"'window'\"\n", "|integer||Booth_Monitor",
       "ignored line 3 (mode ''window'' is not fullscreen or window)"},
      {"quotes that do not pair stay", "sound = \"Booth\ndisplay = '2\"\n", "|||\"Booth",
       "ignored line 2 (display ''2\"' is not a display's number from 1 to 99)"},
      {"more than three lines noted", "a\nb\nc\nd\ne\nsound = x\n", "|||x",
       "ignored line 1 (not key = value), line 2 (not key = value), line 3 (not key = value) and 2 more"},
      {"empty values", "sound =\ndisplay=\n", "|||",
       "ignored line 1 (sound '' is not an output's name (at most 255 bytes, as --list-sound gives it) or none), line 2 (display '' is not a display's number from 1 to 99)"},
      {"a display of three digits", "display = 100\n", "|||", "ignored line 1 (display '100' is not a display's number from 1 to 99)"},
      {"a sound name too long, quoted in part", "sound = " + std::string(256, 'x') + "\n", "|||",
       "ignored line 1 (sound 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' is not an output's name (at most 255 bytes, as --list-sound gives it) or none)"},
      {"not text: a NUL", std::string("display = 1\n\0\n", 14), "|||", "not text, ignored"},
      {"not text: binary", "\x89PNG\r\n\x1a\n\x00\x00", "|||", "not text, ignored"},
      {"not text: Latin-1", "sound = \xe9\x63ran\n", "|||", "not text, ignored"},
      {"not text: a cut UTF-8 sequence", "sound = \xc3", "|||", "not text, ignored"},
      {"huge", "display = 1\n" + std::string(5000, '#') + "\n", "|||", "longer than 4096 bytes, ignored"},
      {"just at the limit", "mode = window\n" + std::string(4096 - 15, '#') + "\n", "||window|", ""},
      {"empty", "", "|||", ""},
      {"a delay, each sign and the bounds", "delay = +120\n", "||||+120", ""},
      {"a delay earlier", "delay = -500\n", "||||-500", ""},
      {"a delay with no sign", "delay=500\n", "||||500", ""},
      {"no delay", "delay = 0\n", "||||0", ""},
      {"delays out of range or not numbers", "delay = 501\ndelay = -501\ndelay = 120ms\ndelay = 1.5\n"
       "delay = +\ndelay = 1000\ndelay = - 20\n", "|||",
       "ignored line 1 (delay '501' is not a whole number of ms from -500 to +500), "
       "line 2 (delay '-501' is not a whole number of ms from -500 to +500), "
       "line 3 (delay '120ms' is not a whole number of ms from -500 to +500) and 4 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.text);
    std::string note;
    const Settings got = settings_read(path, note);
    EXPECT_EQ(joined(got), c.settings);
    EXPECT_EQ(note, std::string(c.note).empty() ? "" : path + ": " + c.note);
    EXPECT_EQ(note.find('\n'), std::string::npos);
  }
}

TEST_F(SettingsFile, MissingIsNoChoiceAndUnreadableIsSaid) {
  std::string note = "x";
  EXPECT_EQ(joined(settings_read(path, note)), "|||");
  EXPECT_EQ(note, "");
  // No permission to read (root reads anything: then the file is simply read).
  put("mode = window\n");
  chmod(path.c_str(), 0);
  const Settings got = settings_read(path, note);
  if (geteuid() != 0) {
    EXPECT_EQ(joined(got), "|||");
    EXPECT_EQ(note, path + ": cannot be read, ignored");
  }
}

// What is not a regular file is never read, so never waited on: a named
// pipe with no writer would wait for one, a device never ends. Each gives no
// choices and one note at once (the test's time limit is the wait's).
TEST_F(SettingsFile, OnlyARegularFileIsRead) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    const char* note;
  } cases[] = {
      {"folder", [](const std::string& p) { fs::create_directories(p); }, "a folder, not a file"},
      {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "a named pipe, not a file"},
      {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a device, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(fs::path(path).parent_path());
    c.make(path);
    std::string note;
    EXPECT_EQ(joined(settings_read(path, note)), "|||");
    EXPECT_EQ(note, path + ": " + c.note + ", ignored");
    fs::remove_all(path);
  }
}

// What a refusal says: an unknown key and the keys there are, or the value
// and those the key takes.
TEST(SettingsRefusal, NamesWhatIsWrongAndWhatWouldDo) {
  const struct {
    const char *key, *value, *said;
  } cases[] = {
      {"scale", "bogus", "scale 'bogus' is not sharp, integer or nearest"},
      {"mode", "", "mode '' is not fullscreen or window"},
      {"display", "0", "display '0' is not a display's number from 1 to 99"},
      {"volume", "11", "unknown key 'volume' (the keys: display, scale, mode, sound, delay)"},
      {"scale", "sharp", ""},
      {"sound", "none", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(settings_refusal(c.key, c.value), c.said) << c.key << "=" << c.value;
}

TEST_F(SettingsFile, WrittenWholeAndReadBack) {
  Settings settings;
  ASSERT_TRUE(settings_set(settings, "display", "3"));
  ASSERT_TRUE(settings_set(settings, "sound", "Hall desk (HDMI 2)"));
  ASSERT_TRUE(settings_set(settings, "mode", "fullscreen"));
  ASSERT_TRUE(settings_set(settings, "delay", "-40"));
  EXPECT_FALSE(settings_set(settings, "delay", "-600"));
  EXPECT_FALSE(settings_set(settings, "scale", "blurry"));
  EXPECT_FALSE(settings_set(settings, "volume", "11"));
  std::string error;
  ASSERT_TRUE(settings_write(path, settings, error)) << error;  // the folder is made
  std::string note;
  EXPECT_EQ(joined(settings_read(path, note)), "3||fullscreen|Hall desk (HDMI 2)|-40");
  EXPECT_EQ(note, "");
  // Overwritten in place; no temporary file left beside it.
  settings.mode = "window";
  ASSERT_TRUE(settings_write(path, settings, error)) << error;
  EXPECT_EQ(joined(settings_read(path, note)), "3||window|Hall desk (HDMI 2)|-40");
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
}

// The folder in the way holds an entry, x, so a plain remove could not clear it either. The old
// mode, window, must survive the failed write of fullscreen.
TEST_F(SettingsFile, AFailedWriteLeavesTheFileAsItWas) {
  put("mode = window\n");
  // The temporary file's name taken by a folder: nothing can be written.
  fs::create_directories(path + ".new/x");
  Settings settings;
  settings.mode = "fullscreen";
  std::string error;
  EXPECT_FALSE(settings_write(path, settings, error));
  EXPECT_EQ(error, path + ": cannot be written");
  std::string note;
  EXPECT_EQ(joined(settings_read(path, note)), "||window|");
  // Nor where the folder cannot be made.
  EXPECT_FALSE(settings_write(path + "/below/settings.conf", settings, error));
}

// An XDG_CONFIG_HOME that is unset, empty or relative falls back to .config under HOME; with
// neither variable set the path is empty.
TEST(SettingsPath, TheConfigurationFolder) {
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* path;
  } cases[] = {
      {"/x/config", "/home/a", "/x/config/qvx-iv/settings.conf"},
      {nullptr, "/home/a", "/home/a/.config/qvx-iv/settings.conf"},
      {"", "/home/a", "/home/a/.config/qvx-iv/settings.conf"},
      {"relative", "/home/a", "/home/a/.config/qvx-iv/settings.conf"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(settings_path(), c.path) << (c.xdg ? c.xdg : "(unset)");
  }
}

// The environment wins over the file; a variable set but empty gives way to
// the file, and with nothing there is a choice of "" (refused by the part
// that takes it); the display is the file's only where QVX_DISPLAY has none.
TEST(ShowChoices, TheEnvironmentWinsOverTheFile) {
  Settings saved;
  saved.display = "2";
  saved.scale = "nearest";
  saved.sound = "none";
  saved.delay = "+120";
  setenv("QVX_DISPLAY", "1", 1);
  setenv("QVX_SCALE", "", 1);
  unsetenv("QVX_AUDIO_DEVICE");
  setenv("QVX_SOUND_DELAY", "-20", 1);
  ShowChoices got = show_choices(saved);
  EXPECT_EQ(got.display.value, "1");
  EXPECT_FALSE(got.display_saved);
  EXPECT_EQ(got.scale.value, "nearest");
  EXPECT_EQ(got.sound.value, "none");
  EXPECT_EQ(got.delay.value, "-20");
  unsetenv("QVX_DISPLAY");
  unsetenv("QVX_SOUND_DELAY");
  got = show_choices(saved);
  EXPECT_EQ(got.display.value, "2");
  EXPECT_TRUE(got.display_saved);
  EXPECT_EQ(got.delay.value, "+120");
  got = show_choices(Settings{});
  EXPECT_TRUE(got.scale.made);  // QVX_SCALE="" with nothing saved
  EXPECT_EQ(got.scale.value, "");
  EXPECT_FALSE(got.display.made);
  EXPECT_FALSE(got.sound.made);
  unsetenv("QVX_SCALE");
}

}  // namespace
