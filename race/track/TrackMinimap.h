// Paints a track's minimap picture from its layout and sets the offsets the minimap reads (see TrackArt).
#pragma once

class TrackArt;

class TrackMinimap {
public:
    static void Paint(TrackArt& art);
};
