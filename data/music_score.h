#pragma once
// The intro's music, as a score that music_module.cpp turns into the module.
//
// A minor, 135 beats a minute, speed 6: one row is a sixteenth note, 16 rows a
// bar, 64 rows (four bars) a pattern, 7.1 seconds. The song runs through its
// order list in 71 seconds and starts again from the top; the last pattern
// ("turn") ends with a snare fill into the first one.
//
// Form of the text (';' starts a comment):
//   tempo N / speed N            beats a minute and ticks a row
//   order NAME ...               the patterns in the order they play
//   def NAME TOKENS              a phrase; $NAME or $NAME*N repeats it
//   pattern NAME                 then one or more lines per part:
//   kick GRID / perc GRID        one character a row, 64 in all, '|' ignored
//       kick:  k kick   q soft kick
//       perc:  s snare  g ghost snare  h hat  t soft hat  o open hat  c crash
//   bass / lead / pad / arp TOKENS, each token one event:
//       a2 c#3 ...   a note as a tracker shows it (octaves 1..3)
//       Am F C# ...  a chord (pad: the chord sample on its root; arp: 0xy)
//       -  a rest (the part falls silent)   =  a tie (keep what sounds)
//       :N  the length in rows (kept for the next tokens until changed)
//       ~  vibrato from the note's third row   /xy  arpeggio 0xy   vNN  volume 0..64
// A part left out of a pattern keeps sounding what it played before.
//
// How the parts sound: bass (a filtered saw) in the octave written (a1 = 55 Hz);
// pad chords between F3 and E4 root; lead and arp (pulse waves) two octaves
// above the written note (a2 = 440 Hz). The lead gets an echo on its own
// channel, three rows later at 40% volume.

inline constexpr const char* music_score = R"SCORE(
tempo 135
speed 6
order intro a1 a2 b1 b2 break a1 a2 climax turn

; --- drum bars ---------------------------------------------------------
def four     k...k...k...k...
def four_end k...k...k...k.k.
def none     ................
def groove   ..h.s.h...h.s.h.
def groove16 t.h.s.htt.h.s.ht
def open     ..o.s.o...o.s.o.
def hats     ..h...h...h...h.
def fill     ..h.s.h.sgsgssss

; --- bass bars: octave bounce on the chord's root ------------------------
def bA  a1:2 a2 a1 a2 a1 a2 a1 a2
def bF  f1:2 f2 f1 f2 f1 f2 f1 f2
def bC  c2:2 c3 c2 c3 c2 c3 c2 c3
def bG  g1:2 g2 g1 g2 g1 g2 g1 g2
def bGw g1:2 g2 g1 g2 g1 g2 a2 b2
def bE  e1:2 e2 e1 e2 e1 e2 e1 e2
; offbeat bass for the opening pattern
def oA  -:2 a2 - a2 - a2 - a2
def oF  -:2 f2 - f2 - f2 - f2
def oC  -:2 c3 - c3 - c3 - c3
def oG  -:2 g2 - g2 - g2 a2 b2

; --- gated arpeggio bars -------------------------------------------------
def gAm Am:3 Am:3 Am:2 Am:3 Am:3 Am:2
def gF  F:3 F:3 F:2 F:3 F:3 F:2
def gC  C:3 C:3 C:2 C:3 C:3 C:2
def gG  G:3 G:3 G:2 G:3 G:3 G:2

; --- the hook: four bars over Am F C G ---------------------------------
def hook1 e3:3 d3 c3:2 d3 e3 a3:4~

pattern intro
kick  $four $four $four $four
perc  c.h.s.h...h.s.h. $groove $groove $groove
bass  $oA $oF $oC $oG
pad   Am:16 F C G
lead  -:64
arp   =:1 Am:15v14 F:16v14 Cv14 Gv14

pattern a1
kick  $four*4
perc  c.h.s.htt.h.s.ht $groove16*3
bass  $bA $bF $bC $bG
pad   Am:16 F C G
arp   -:64
lead  $hook1                          ; Am
lead  f3:3 e3 c3:2 a2:4 c3:2 d3       ; F
lead  e3:3 d3 c3:2 d3 e3 g3:4~        ; C
lead  b3:6~ a3:2 g3:4 d3:4~           ; G

pattern a2
kick  $four*3 $four_end
perc  $groove16*3 t.h.s.htt.h.sgss
bass  $bA $bF $bC $bGw
pad   Am:16 F C G
lead  $hook1                          ; Am
lead  a3:3 g3 f3:2 e3:4 c3:2 e3       ; F
lead  g3:3 e3 c3:2 g3 a3 g3:4         ; C
lead  d3:6~ e3:2 d3 b2 g2:4           ; G

pattern b1
kick  $four*4
perc  c.o.s.o...o.s.o. $open*3
bass  $bA $bF $bC $bG
pad   Am:16 F C G
arp   $gAm $gF $gC $gG
lead  a3:8~ g3:4 e3                   ; Am
lead  f3:8~ e3:4 c3                   ; F
lead  e3:6 g3 c3:4                    ; C
lead  d3:12~ -:2 b2                   ; G

pattern b2
kick  $four*3 $four_end
perc  $open*3 $fill
bass  $bA $bF $bC $bGw
pad   Am:16 F C G
arp   $gAm $gF $gC $gG
lead  c3:6 e3 a3:4                    ; Am
lead  a3:6 g3 f3:4                    ; F
lead  g3:6 e3 c3:4                    ; C
lead  b3:8~ a3:4 g3:2 b3              ; G

; the break: no kick, long bass notes, a sparse lead over its echo, and a
; snare roll into the hook
pattern break
kick  $none $none $none k...k...k...k.k.
perc  c..............h $hats $hats s.g.s.g.s.s.ssss
bass  a1:16 f1 c2 g1
pad   Am:16 F C G
arp   Am:16 F C G
lead  a3:2v32 -:6 g3:2v32 -:6         ; Am
lead  f3:2v32 -:6 e3:2v32 -:6         ; F
lead  g3:2v32 -:6 e3:2v32 -:6         ; C
lead  d3:8v36~ b2:4v40 d3             ; G

; the climax: VI VII v i
pattern climax
kick  $four*4
perc  c.o.s.o...o.s.o. $open*3
bass  $bF $bG $bE $bA
pad   F:16 G Em Am
arp   $gF $gG Em:3 Em Em:2 Em:3 Em Em:2 $gAm
lead  c3:2 f3 a3:4~ g3:2 f3 e3 f3     ; F
lead  g3:3 b3 a3:2 g3:4 d3            ; G
lead  e3:3 g3 b3:2 a3 g3 e3:4         ; Em
lead  a3:12~ g3:2 e3                  ; Am

; back to the hook once more, and a fill into the top of the song
pattern turn
kick  $four*3 $four_end
perc  c.h.s.htt.h.s.ht $groove16*2 $fill
bass  $bA $bF $bC $bGw
pad   Am:16 F C G
arp   -:64
lead  $hook1                          ; Am
lead  a3:3 g3 f3:2 e3:4 c3:2 e3       ; F
lead  g3:3 e3 c3:2 e3 g3 c3:4         ; C
lead  d3:8~ b2:4 -:4                  ; G
)SCORE";
