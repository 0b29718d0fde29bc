#include "data/music_module.h"

// Builds the intro's music as an eight-channel tracker module ("8CHN": the
// ProTracker layout with eight four-byte cells a row). The notes come from
// music_score.h; every sample is synthesized here. Nothing depends on the
// clock or the machine: the noise comes from a seeded generator and all the
// sums run in a fixed order.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "assets/data_format.h"
#include "data/music_score.h"

namespace {

// ---------------------------------------------------------------------------
// Layout of the module

constexpr int channel_count = 8;
constexpr int rows_per_pattern = 64;
constexpr int cell_bytes = 4;
constexpr int pattern_bytes = rows_per_pattern * channel_count * cell_bytes;
constexpr int sample_slots = 31;

// Channels, in the order of the cells in a row.
enum Channel { ch_kick, ch_perc, ch_bass, ch_pad_left, ch_pad_right, ch_lead, ch_echo, ch_arp };

// Pan positions 0x00 (left) .. 0xFF (right), set once at the song's start.
constexpr int channel_pan[channel_count] = {0x80, 0x98, 0x80, 0x38, 0xC8, 0x70, 0xB0, 0x50};

// Sample numbers (1-based, as in the pattern cells).
enum Sample {
  smp_kick = 1,
  smp_snare,
  smp_hat,
  smp_open_hat,
  smp_crash,
  smp_bass,
  smp_pad_minor_left,
  smp_pad_major_left,
  smp_pad_minor_right,
  smp_pad_major_right,
  smp_lead,
  smp_arp
};

// Amiga periods of C-1 .. B-3 (finetune 0).
constexpr int periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                             428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                             214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// Playback rates at C-3 (period 214 on a PAL Amiga clock) and at B-3, the
// highest note (period 113), Hz. The cymbals play at B-3 to keep their top end.
constexpr double rate_c3 = 7093789.2 / (2.0 * 214.0);
constexpr double rate_b3 = 7093789.2 / (2.0 * 113.0);
constexpr int note_c3 = 24;
constexpr int note_b3 = 35;
constexpr double pi = 3.14159265358979323846;
constexpr int lead_volume = 48;  // 0..64; the echo takes 40% of the lead's volume

// ---------------------------------------------------------------------------
// Sample synthesis. Signals are built in doubles in -1..1 and quantised once.

struct SampleData {
  std::string name;
  std::vector<int8_t> data;  // even length
  int volume = 64;           // 0..64
  int finetune = 0;          // -8..7, eighths of a semitone
  size_t loop_start = 0;     // bytes; loop_length 0 means one-shot
  size_t loop_length = 0;
};

// xorshift32 with a fixed seed: the same noise on every machine.
uint32_t noise_state = 0x2545F491u;
double noise() {
  noise_state ^= noise_state << 13;
  noise_state ^= noise_state >> 17;
  noise_state ^= noise_state << 5;
  return static_cast<double>(noise_state) / 2147483648.0 - 1.0;
}

std::vector<int8_t> quantise(const std::vector<double>& signal, double peak) {
  double max_abs = 1e-9;
  for (double v : signal) max_abs = std::max(max_abs, std::fabs(v));
  std::vector<int8_t> out(signal.size() + (signal.size() & 1), 0);
  for (size_t i = 0; i < signal.size(); ++i)
    out[i] = static_cast<int8_t>(std::lround(signal[i] / max_abs * peak));
  return out;
}

// A fade over the last samples so that one-shots end on silence.
void fade_tail(std::vector<double>& s, size_t tail) {
  for (size_t i = 0; i < tail && i < s.size(); ++i)
    s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(tail);
}

SampleData make_kick() {
  std::vector<double> s(2800);
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / rate_c3;
    double freq = 48.0 + 150.0 * std::exp(-t / 0.025);
    double body = std::sin(phase) * std::exp(-t / 0.14);
    double click = noise() * std::exp(-t / 0.0015) * 0.35;
    s[i] = std::tanh(2.2 * (body + click));
    phase += 2.0 * pi * freq / rate_c3;
  }
  fade_tail(s, 400);
  return {"kick", quantise(s, 126), 64, 0, 0, 0};
}

SampleData make_snare() {
  std::vector<double> s(2600);
  double prev = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / rate_c3;
    double tone = 0.55 * std::sin(2.0 * pi * 190.0 * t) * std::exp(-t / 0.045) +
                  0.30 * std::sin(2.0 * pi * 340.0 * t) * std::exp(-t / 0.025);
    double n = noise();
    double hiss = n - 0.5 * prev;  // tilted towards the top, no rumble
    prev = n;
    s[i] = std::tanh(1.8 * (tone + 0.8 * hiss * std::exp(-t / 0.075)));
  }
  fade_tail(s, 500);
  return {"snare", quantise(s, 124), 64, 0, 0, 0};
}

// Cymbals are recorded for playback at B-3.
SampleData make_hat(size_t length, double decay, const char* name, int volume) {
  std::vector<double> s(length);
  double prev = 0.0, prev2 = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / rate_b3;
    double n = noise();
    double high = n - 2.0 * prev + prev2;  // second difference: a steep high-pass
    prev2 = prev;
    prev = n;
    s[i] = high * std::exp(-t / decay);
  }
  fade_tail(s, length / 4);
  return {name, quantise(s, 120), volume, 0, 0, 0};
}

SampleData make_crash() {
  std::vector<double> s(4600);
  double prev = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / rate_c3;
    double n = noise();
    double high = n - 0.85 * prev;
    prev = n;
    double swell = 1.0 - std::exp(-t / 0.002);
    s[i] = high * swell * std::exp(-t / 0.11);
  }
  fade_tail(s, 1600);
  return {"crash", quantise(s, 120), 30, 0, 0, 0};
}

// A band-limited saw through a resonant low-pass whose cutoff falls over the
// first cycles; the last two cycles loop with the settled, darker tone.
// One cycle is 128 samples, so tracker octave n sounds in octave n (A-1 = 55 Hz).
SampleData make_bass() {
  constexpr size_t cycle = 128;
  constexpr size_t cycles = 22;
  constexpr size_t loop_cycles = 2;
  constexpr size_t length = cycle * cycles;
  constexpr size_t loop_start = cycle * (cycles - loop_cycles);
  std::vector<double> s(length);
  for (size_t i = 0; i < length; ++i) {
    double u = static_cast<double>(std::min(i, loop_start)) / loop_start;
    double cutoff = 3.5 + 30.0 * std::exp(-u * 4.0);  // in harmonics
    double theta = 2.0 * pi * static_cast<double>(i % cycle) / cycle;
    double v = 0.0;
    for (int h = 1; h < 60; ++h) {
      double r = h / cutoff;
      double gain = 1.0 / std::sqrt(1.0 + r * r * r * r);
      gain *= 1.0 + 1.4 * std::exp(-(r - 1.0) * (r - 1.0) * 8.0);  // resonance
      v += std::sin(h * theta) / h * gain;
    }
    s[i] = v;
  }
  auto q = quantise(s, 124);
  return {"bass", q, 64, 0, loop_start, length - loop_start};
}

// A looped chord of soft saws in just intonation; `cycles` gives each voice's
// cycles per loop and the root has one cycle in 64 samples (C-3 sounds C4).
SampleData make_pad(const char* name, const std::vector<int>& cycles, size_t length, int finetune,
                    uint32_t seed) {
  uint32_t saved = noise_state;
  noise_state = seed;
  std::vector<double> s(length, 0.0);
  for (int c : cycles) {
    double offset = (noise() + 1.0) * pi;
    for (int h = 1; h * c < static_cast<int>(length) / 2; ++h) {
      double hz = h * c * rate_c3 / static_cast<double>(length);
      double r = hz / 1800.0;
      double gain = 1.0 / (h * (1.0 + r * r));
      for (size_t i = 0; i < length; ++i)
        s[i] += gain * std::sin(h * (2.0 * pi * c * static_cast<double>(i) / length + offset));
    }
  }
  noise_state = saved;
  return {name, quantise(s, 118), 24, finetune, 0, length};
}

// A pulse whose width sweeps from 50% to 12.5% and back over the loop: the
// classic moving chip lead. One cycle is 32 samples (C-3 sounds C5).
SampleData make_lead() {
  constexpr int cycle = 32;
  constexpr int cycles = 32;
  std::vector<double> s(cycle * cycles);
  for (int k = 0; k < cycles; ++k) {
    double duty = 0.5 - 0.375 * (0.5 - 0.5 * std::cos(2.0 * pi * k / cycles));
    int high = std::max(1, static_cast<int>(std::lround(duty * cycle)));
    double d = static_cast<double>(high) / cycle;
    for (int p = 0; p < cycle; ++p) s[k * cycle + p] = p < high ? 1.0 - d : -d;
  }
  return {"lead", quantise(s, 100), lead_volume, 0, 0, s.size()};
}

// A bright 25% pulse for the arpeggios, two cycles of 32 samples.
SampleData make_arp() {
  std::vector<double> s(64);
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i % 32) < 8 ? 0.75 : -0.25;
  return {"arp", quantise(s, 100), 22, 0, 0, s.size()};
}

std::vector<SampleData> make_samples() {
  noise_state = 0x2545F491u;
  std::vector<SampleData> v;
  v.push_back(make_kick());
  v.push_back(make_snare());
  v.push_back(make_hat(900, 0.010, "hat", 40));
  v.push_back(make_hat(3200, 0.05, "open hat", 30));
  v.push_back(make_crash());
  v.push_back(make_bass());
  // The left and right pads differ in voice phases and are tuned an eighth of
  // a semitone apart either way: a slow chorus between the two sides.
  v.push_back(make_pad("pad minor l", {10, 12, 15, 20}, 640, -1, 11));
  v.push_back(make_pad("pad major l", {4, 5, 6, 8}, 256, -1, 12));
  v.push_back(make_pad("pad minor r", {10, 12, 15, 20}, 640, 1, 21));
  v.push_back(make_pad("pad major r", {4, 5, 6, 8}, 256, 1, 22));
  v.push_back(make_lead());
  v.push_back(make_arp());
  return v;
}

// ---------------------------------------------------------------------------
// The score

struct Cell {
  int sample = 0;  // 0 = none
  int note = -1;   // 0..35 = C-1..B-3, -1 = none
  int effect = 0;
  int param = 0;
  bool has_effect = false;
};

using Pattern = std::vector<Cell>;  // rows_per_pattern * channel_count

Cell& at(Pattern& p, int row, int channel) { return p[row * channel_count + channel]; }

void set_effect(Cell& c, int effect, int param) {
  c.effect = effect;
  c.param = param;
  c.has_effect = true;
}

[[noreturn]] void score_error(const std::string& what) {
  throw std::runtime_error("music score: " + what);
}

// One note, chord, rest or tie on a melodic line.
struct Event {
  int row = 0;
  int length = 0;
  char kind = 'n';     // 'n' note, 'c' chord, '-' rest, '=' tie
  int note = -1;       // 0..35
  bool minor = false;  // chords
  int arpeggio = -1;   // 0xy or -1
  bool vibrato = false;
  int volume = -1;  // 0..64 or -1 for the sample's own
};

int semitone_of(char letter) {
  static const int table[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  return table[letter - 'a'];
}

// Chord roots sit between F-2 and E-3 so that the voicings stay together.
int chord_root_note(int semitone) { return semitone >= 5 ? 12 + semitone : 24 + semitone; }

std::vector<Event> parse_line(const std::vector<std::string>& tokens, const std::string& where) {
  std::vector<Event> events;
  int row = 0;
  int length = 4;
  for (const std::string& tok : tokens) {
    Event e;
    size_t i = 0;
    char c = tok[0];
    if (c == '-' || c == '=') {
      e.kind = c;
      i = 1;
    } else if (c >= 'a' && c <= 'g') {
      int semi = semitone_of(c);
      i = 1;
      if (i < tok.size() && tok[i] == '#') {
        ++semi;
        ++i;
      }
      if (i >= tok.size() || tok[i] < '1' || tok[i] > '3') score_error(where + ": bad note " + tok);
      e.note = (tok[i] - '1') * 12 + semi;
      ++i;
      if (e.note > 35) score_error(where + ": note out of range " + tok);
    } else if (c >= 'A' && c <= 'G') {
      e.kind = 'c';
      int semi = semitone_of(static_cast<char>(c - 'A' + 'a'));
      i = 1;
      if (i < tok.size() && tok[i] == '#') {
        ++semi;
        ++i;
      }
      if (i < tok.size() && tok[i] == 'm') {
        e.minor = true;
        ++i;
      }
      e.note = chord_root_note(semi % 12);
    } else {
      score_error(where + ": bad token " + tok);
    }
    if (i < tok.size() && tok[i] == ':') {
      size_t j = ++i;
      while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) ++i;
      if (i == j) score_error(where + ": bad length in " + tok);
      length = std::stoi(tok.substr(j, i - j));
    }
    while (i < tok.size()) {
      if (tok[i] == '~') {
        e.vibrato = true;
        ++i;
      } else if (tok[i] == '/' && i + 2 < tok.size()) {
        e.arpeggio = std::stoi(tok.substr(i + 1, 2), nullptr, 16);
        i += 3;
      } else if (tok[i] == 'v') {
        size_t j = ++i;
        while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) ++i;
        if (i == j) score_error(where + ": bad volume in " + tok);
        e.volume = std::min(64, std::stoi(tok.substr(j, i - j)));
      } else {
        score_error(where + ": bad suffix in " + tok);
      }
    }
    if (length <= 0) score_error(where + ": empty length in " + tok);
    e.row = row;
    e.length = length;
    row += length;
    events.push_back(e);
  }
  if (row != rows_per_pattern)
    score_error(where + ": " + std::to_string(row) + " rows instead of 64");
  return events;
}

// Writes a melodic line into one channel, `delay` rows late and with volumes
// scaled by `level` (the echo); events pushed past the pattern's end are lost.
void place_events(Pattern& p, int channel, const std::vector<Event>& events, int sample, int delay,
                  double level, int sample_volume = 64) {
  for (const Event& e : events) {
    int start = e.row + delay;
    if (start >= rows_per_pattern) continue;
    int end = std::min(rows_per_pattern, start + e.length);
    if (e.kind == '=') continue;
    Cell& first = at(p, start, channel);
    if (e.kind == '-') {
      set_effect(first, 0xC, 0);
      continue;
    }
    first.sample = sample;
    first.note = e.note;
    int volume = e.volume;
    if (level < 1.0)
      volume = static_cast<int>(std::lround((e.volume < 0 ? sample_volume : e.volume) * level));
    int arp = e.arpeggio;
    if (e.kind == 'c' && channel == ch_arp && arp < 0) arp = e.minor ? 0x37 : 0x47;
    if (volume >= 0)
      set_effect(first, 0xC, volume);
    else if (arp > 0)
      set_effect(first, 0x0, arp);
    for (int r = start + 1; r < end; ++r) {
      Cell& c = at(p, r, channel);
      if (arp > 0)
        set_effect(c, 0x0, arp);
      else if (e.vibrato && r >= start + 2)
        set_effect(c, 0x4, r == start + 2 ? 0x53 : 0x00);
    }
  }
}

// Drum lines are grids, one character a row.
void place_grid(Pattern& p, int channel, const std::string& grid, const std::string& where) {
  if (grid.size() != rows_per_pattern)
    score_error(where + ": " + std::to_string(grid.size()) + " steps instead of 64");
  for (int r = 0; r < rows_per_pattern; ++r) {
    Cell& c = at(p, r, channel);
    int sample = 0;
    int volume = -1;
    switch (grid[r]) {
      case '.':
        break;
      case 'k':
        sample = smp_kick;
        break;
      case 'q':
        sample = smp_kick;
        volume = 36;
        break;
      case 's':
        sample = smp_snare;
        break;
      case 'g':
        sample = smp_snare;
        volume = 26;
        break;
      case 'h':
        sample = smp_hat;
        break;
      case 't':
        sample = smp_hat;
        volume = 20;
        break;
      case 'o':
        sample = smp_open_hat;
        break;
      case 'c':
        sample = smp_crash;
        break;
      default:
        score_error(where + ": bad drum step '" + std::string(1, grid[r]) + "'");
    }
    if (sample == 0) continue;
    c.sample = sample;
    bool cymbal = sample == smp_hat || sample == smp_open_hat;
    c.note = cymbal ? note_b3 : note_c3;  // each drum at the rate it was made for
    if (volume >= 0) set_effect(c, 0xC, volume);
  }
}

struct Song {
  int tempo = 125;
  int speed = 6;
  std::vector<std::string> order;
  std::vector<std::string> pattern_names;
  std::vector<Pattern> patterns;
};

std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Expands $name and $name*N from the definitions.
std::vector<std::string> expand(const std::vector<std::string>& tokens,
                                const std::map<std::string, std::vector<std::string>>& defs,
                                const std::string& where) {
  std::vector<std::string> out;
  for (const std::string& t : tokens) {
    if (t[0] != '$') {
      out.push_back(t);
      continue;
    }
    std::string name = t.substr(1);
    int times = 1;
    if (size_t star = name.find('*'); star != std::string::npos) {
      times = std::stoi(name.substr(star + 1));
      name = name.substr(0, star);
    }
    auto it = defs.find(name);
    if (it == defs.end()) score_error(where + ": unknown $" + name);
    for (int k = 0; k < times; ++k) out.insert(out.end(), it->second.begin(), it->second.end());
  }
  return out;
}

void finish_pattern(Song& song, const std::string& name,
                    const std::map<std::string, std::vector<std::string>>& lines) {
  Pattern p(rows_per_pattern * channel_count);
  for (const auto& [channel, tokens] : lines) {
    std::string where = name + "/" + channel;
    if (channel == "kick" || channel == "perc") {
      std::string grid;
      for (const std::string& t : tokens)
        for (char ch : t)
          if (ch != '|') grid += ch;
      place_grid(p, channel == "kick" ? ch_kick : ch_perc, grid, where);
    } else if (channel == "bass") {
      place_events(p, ch_bass, parse_line(tokens, where), smp_bass, 0, 1.0);
    } else if (channel == "pad") {
      auto events = parse_line(tokens, where);
      for (const Event& e : events)
        if (e.kind == 'n') score_error(where + ": the pad plays chords");
      // Each chord is placed with the sample of its kind; rests and ties apply to both.
      for (const Event& e : events) {
        std::vector<Event> one{e};
        int left = e.minor ? smp_pad_minor_left : smp_pad_major_left;
        int right = e.minor ? smp_pad_minor_right : smp_pad_major_right;
        place_events(p, ch_pad_left, one, left, 0, 1.0);
        place_events(p, ch_pad_right, one, right, 0, 1.0);
      }
    } else if (channel == "lead") {
      auto events = parse_line(tokens, where);
      place_events(p, ch_lead, events, smp_lead, 0, 1.0);
      place_events(p, ch_echo, events, smp_lead, 3, 0.4, lead_volume);
    } else if (channel == "arp") {
      place_events(p, ch_arp, parse_line(tokens, where), smp_arp, 0, 1.0);
    } else {
      score_error(where + ": unknown channel");
    }
  }
  if (std::find(song.pattern_names.begin(), song.pattern_names.end(), name) !=
      song.pattern_names.end())
    score_error("pattern " + name + " is written twice");
  song.pattern_names.push_back(name);
  song.patterns.push_back(std::move(p));
}

Song parse_score(const char* text) {
  Song song;
  std::map<std::string, std::vector<std::string>> defs;
  std::map<std::string, std::vector<std::string>> lines;
  std::string current;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (size_t semi = line.find(';'); semi != std::string::npos) line.resize(semi);
    auto words = split(line);
    if (words.empty()) continue;
    const std::string key = words[0];
    std::vector<std::string> rest(words.begin() + 1, words.end());
    if (key == "pattern") {
      if (!current.empty()) finish_pattern(song, current, lines);
      if (rest.size() != 1) score_error("pattern needs one name");
      current = rest[0];
      lines.clear();
    } else if (key == "tempo" && rest.size() == 1) {
      song.tempo = std::stoi(rest[0]);
    } else if (key == "speed" && rest.size() == 1) {
      song.speed = std::stoi(rest[0]);
    } else if (key == "order") {
      song.order.insert(song.order.end(), rest.begin(), rest.end());
    } else if (key == "def") {
      if (rest.empty()) score_error("def needs a name");
      std::vector<std::string> body(rest.begin() + 1, rest.end());
      defs[rest[0]] = expand(body, defs, "def " + rest[0]);
    } else {
      if (current.empty()) score_error("line outside a pattern: " + key);
      auto body = expand(rest, defs, current + "/" + key);
      auto& dst = lines[key];
      dst.insert(dst.end(), body.begin(), body.end());
    }
  }
  if (!current.empty()) finish_pattern(song, current, lines);
  return song;
}

// ---------------------------------------------------------------------------
// Writing the module

void put_word(std::vector<uint8_t>& out, size_t offset, size_t value) {
  out[offset] = static_cast<uint8_t>(value >> 8);
  out[offset + 1] = static_cast<uint8_t>(value & 0xFF);
}

// Puts an effect into the first free cell of a channel from `row` on.
void put_free_effect(Pattern& p, int channel, int row, int effect, int param) {
  for (int r = row; r < rows_per_pattern; ++r) {
    Cell& c = at(p, r, channel);
    if (!c.has_effect) {
      set_effect(c, effect, param);
      return;
    }
  }
  score_error("channel " + std::to_string(channel + 1) +
              " has no free effect cell for its pan position");
}

}  // namespace

std::vector<uint8_t> make_music_module() {
  Song song = parse_score(music_score);
  if (song.order.empty() || song.order.size() > 128)
    score_error("order list must hold 1..128 entries");

  std::vector<uint8_t> order;
  for (const std::string& name : song.order) {
    auto it = std::find(song.pattern_names.begin(), song.pattern_names.end(), name);
    if (it == song.pattern_names.end()) score_error("unknown pattern in order: " + name);
    order.push_back(static_cast<uint8_t>(it - song.pattern_names.begin()));
  }

  // Speed, tempo and the channels' pan positions at the top of the first
  // pattern played; they hold for the whole song and across its loop.
  Pattern& first = song.patterns[order[0]];
  {
    int placed = 0;
    for (int ch = 0; ch < channel_count && placed < 2; ++ch) {
      Cell& c = at(first, 0, ch);
      if (c.has_effect) continue;
      if (placed == 0)
        set_effect(c, 0xF, song.speed);
      else
        set_effect(c, 0xF, song.tempo);
      ++placed;
    }
    if (placed < 2) score_error("row 0 of the first pattern needs two free effect cells");
    for (int ch = 0; ch < channel_count; ++ch) put_free_effect(first, ch, 0, 0x8, channel_pan[ch]);
  }

  std::vector<SampleData> samples = make_samples();
  if (samples.size() > sample_slots) score_error("too many samples");

  std::vector<uint8_t> out(20 + sample_slots * 30 + 2 + 128 + 4, 0);
  const char title[] = "qvx iv invitation";
  std::copy(title, title + sizeof title - 1, out.begin());
  for (size_t i = 0; i < samples.size(); ++i) {
    const SampleData& s = samples[i];
    size_t base = 20 + i * 30;
    std::copy(s.name.begin(), s.name.begin() + std::min<size_t>(22, s.name.size()),
              out.begin() + static_cast<std::ptrdiff_t>(base));
    put_word(out, base + 22, s.data.size() / 2);
    out[base + 24] = static_cast<uint8_t>(s.finetune & 0x0F);
    out[base + 25] = static_cast<uint8_t>(s.volume);
    put_word(out, base + 26, s.loop_length ? s.loop_start / 2 : 0);
    put_word(out, base + 28, s.loop_length ? s.loop_length / 2 : 1);
  }
  for (size_t i = samples.size(); i < sample_slots; ++i) put_word(out, 20 + i * 30 + 28, 1);
  size_t pos = 20 + sample_slots * 30;
  out[pos] = static_cast<uint8_t>(order.size());
  out[pos + 1] = 0;  // restart at the first order position
  std::copy(order.begin(), order.end(), out.begin() + static_cast<std::ptrdiff_t>(pos + 2));
  const char tag[] = "8CHN";
  std::copy(tag, tag + 4, out.begin() + static_cast<std::ptrdiff_t>(pos + 130));

  // Every pattern up to the highest one in the order list is stored.
  int stored = *std::max_element(order.begin(), order.end()) + 1;
  for (int n = 0; n < stored; ++n) {
    for (const Cell& c : song.patterns[n]) {
      int period = c.note >= 0 ? periods[c.note] : 0;
      out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (period >> 8)));
      out.push_back(static_cast<uint8_t>(period & 0xFF));
      out.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
      out.push_back(static_cast<uint8_t>(c.param));
    }
  }
  for (const SampleData& s : samples)
    for (int8_t v : s.data) out.push_back(static_cast<uint8_t>(v));

  if (out.size() > music_module_size)
    score_error("module is " + std::to_string(out.size()) + " bytes, over " +
                std::to_string(music_module_size));
  return out;
}
