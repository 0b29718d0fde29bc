#pragma once
// The words of the invitation, as the viewer reads them: fifteen pages of
// at most fourteen rows, each page after a line "== page N".
//
// Editing: write every row as it should stand on the screen, in lower case
// (the font has no capitals). Allowed are a-z, 0-9, space and # ! ? - . @ / :
// _ ^ ) -- no comma, apostrophe or "(". Put [ ] around a word to draw it in
// red; close the pair in the same row. A row holds at most 36 characters, the
// brackets included (they take a blank cell each); 35 fill the page's width.
// Centre or indent with leading spaces; trailing spaces are added for you, and
// a page with fewer than fourteen rows gets blank rows below. Breaking a rule
// stops the build with the rule's name in the compiler's message.

constexpr char invitation_text[] = R"text(
== page 1

       [velmora] and [zarn]
    are proud to invite you to

             [qvx iv]

  a computer art party with demos
intros - music - graphics and more

[friday 20 - sunday 22 august 2027]
 at the copperworks in tallowmere


   press [esc] to end this intro
== page 2
         - opening hours -

  the doors open on friday 20
  august at 18:00 and close on
  sunday 22 august at 16:00.

  friday   [18:00] doors open
  friday    21:00  opening show
  saturday  20:00  main competitions
  sunday    13:00  prize giving
  sunday   [16:00] doors close

  the hall stays open day and night
  all weekend long.
== page 3
           - the venue -

         [the copperworks]
          17 foundry lane
            tallowmere

  a copper foundry by the river
  turned into a party place: one
  great brick hall under a glass
  roof with room for a big screen -
  a loud sound system and a few
  hundred computers.

  a street map is on our website.
== page 4
       - how to get there -

  by train: to tallowmere central
  then tram line 4 to foundry lane.
  the hall is across the street.

  by car: leave the motorway at
  exit 23 and follow the signs for
  the old docks. free parking
  behind the hall.

  by plane: kessel field airport
  is 40 km away. a shuttle bus runs
  to tallowmere central every hour.
== page 5
          - facilities -

  - a seat with power and wired
    network for every computer
  - a fast internet uplink
  - big screen and 4 kw of sound
  - a quiet sleeping room: bring a
    mattress and a sleeping bag
  - hot showers and lockers
  - food and drinks day and night
  - first aid and guards around
    the clock

  bring your own network cable!
== page 6
         - competitions -

  pc demo           max. 8 minutes
  pc intro          64 kb
  pc tiny intro     4 kb
  oldschool demo    c64 and amiga
  pixel graphics    made by hand
  freestyle gfx     any tool
  tracked music     mod - xm - it
  streamed music    max. 4 minutes
  wild              anything goes

  deadline for all entries:
  [saturday 21 august at 12:00]
== page 7
         - the compo pc -

  pc demo - pc intro and pc tiny
  intro all run on this machine:

  cpu      8 cores at 4 ghz
  memory   32 gb
  gpu      12 gb - opengl and vulkan
  system   windows 11 and debian 12
  screen   1920 x 1080 at 60 hz
  sound    stereo into the big rig

  bring your entry on a usb stick
  or upload it on the party net.
== page 8
   - oldschool compo machines -

  c64
    pal breadbox with a 1541 disk
    drive and the 6581 sound chip
  amiga 500
    kickstart 1.3 - 512 kb chip
    and 512 kb slow memory
  amiga 1200
    68030 at 50 mhz - 2 mb chip
    and 32 mb fast memory

  other machines: ask us early!
== page 9
    - graphics - music - wild -

  pixel graphics: drawn by hand on
  any machine - at most 320 x 256
  and 32 colours - no scans.
  freestyle graphics: any tool.
  all shown at 1920 x 1080.

  music plays on the big rig:
  tracked music as mod - xm - it
  streamed music as wav or flac.
  at most 4 minutes each.

  wild: bring your own machine.
== page 10
            - places -

  the hall has [300] seats - each
  with a table - power and a port
  on the party network. the sleeping
  room has space for 120.

  seats go to those who register
  first. when all are taken you can
  still come as a visitor without
  a computer: visitors are always
  welcome!

  qvx iii had 280 visitors.
== page 11
       - register and pay -

  register on our website:
  [qvx.velmora-zarn.org]

  entrance for all three days:
  [30 euro] when paid by 1 august
  40 euro at the door
  free for children under 12

  pay by bank transfer - you find
  the account on the website - or
  in cash at the door. bring your
  receipt along.
== page 12
       - rules and contact -

  competition rules and timetable:
  qvx.velmora-zarn.org/rules

  questions? write to the orgas:
  orga@velmora-zarn.org

  or talk to us in #qvx on
  irc.velmora-zarn.org

  main orga  [nimbrel]  velmora
  compos     [taskaro]  velmora
  tech       [ulrok]    zarn
== page 13
           - greetings -

      velmora and zarn greet

      tundrawerk     kobaltzeit
      marrowlight    ostrakon
      gravelmind     paperkite
      hexenbrunn     quillfire
      brackwater     mirefield

   and everyone who keeps making
      things for the screen.

      see you all at qvx iv!
== page 14
         - other parties -

  respect to the crews who run
  the other parties:

  [ember days]      cinderfell
  [harbour jam]     saltmarsh
  [sundew summit]   sundew labs
  [frostvang]       kobaltzeit

  we know how much work it is.
  keep the parties going - and see
  you at yours!
== page 15
            - credits -

  this invitation intro was made
             by [vek!]

  code        [tarnwick]
  music       [sellowyn]
  graphics    [pixelmoor]

  built with sdl2 and libopenmpt

 see you at [qvx iv] in tallowmere
        20 - 22 august 2027
)text";
