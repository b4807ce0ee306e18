// The game's music, composed by rule from a few choices per track: key, tempo, chord
// progressions per section, the instruments and a seed for the melodies. Melodies are
// built from two-bar motifs, repeated and varied over the chords (A A' B cadence), so a
// track has tunes a player can hum rather than a loop of five seconds.
#pragma once

#include <string>
#include <vector>

#include "Instruments.h"

namespace music {

struct Song {
    std::string name;      // file name without extension
    double bpm = 100;
    double lengthBeats = 0;  // the music's own length; a non-looping track rings on after it
    bool loop = false;       // the menu theme and the advertisement dance loop seamlessly
    std::vector<Note> notes;
};

/// Every track the game ships.
std::vector<Song> AllSongs();

}  // namespace music
