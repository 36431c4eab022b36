/*
 * Writes the race circuits down as data and hands them out by scene name. Build fills a TrackTheme
 * for each circuit, joins it to a corner polygon through Track, and appends the result to a list
 * that Table keeps for the rest of the run. All and Find both read that one list, so what they
 * return refers to shared, constant entries. Oval stands apart: it computes a fresh description
 * from its arguments and never enters the list, so Find does not know it.
 */
#include "race/track/TrackCatalogue.h"

#include <numbers>
#include <vector>

using engine::Color;

namespace {
// Maps 0 to 255 channels onto 0 to 1 with full opacity, so 205 becomes about 0.804. Nothing is
// clamped: an argument above 255 gives a channel above 1.
constexpr Color Rgb(int r, int g, int b) {
    return {r / 255.f, g / 255.f, b / 255.f, 1.f};
}

// Six floats in a row, so the compiler cannot notice two swapped ones: spacing, setback, then the
// size range across, then the height range, all in metres.
SceneryRule Rule(SceneryKind kind, float spacing, float setback, float minSize, float maxSize, float minHeight,
                 float maxHeight, std::vector<Color> colours) {
    SceneryRule r;
    r.kind = kind;
    r.spacing = spacing;
    r.setback = setback;
    r.minSize = minSize;
    r.maxSize = maxSize;
    r.minHeight = minHeight;
    r.maxHeight = maxHeight;
    r.colours = std::move(colours);
    return r;
}

// Sets only what differs between circuits. Version, the 16 m road width, the 1.5 m side strips and
// the far clips keep the defaults of TrackDescription.
TrackDescription Track(const char* scene, const char* title, float lap, unsigned seed, std::vector<TrackCorner> corners,
                       TrackTheme theme) {
    TrackDescription d;
    d.sceneName = scene;
    d.title = title;
    d.lapLength = lap;
    d.seed = seed;
    d.corners = std::move(corners);
    d.theme = std::move(theme);
    return d;
}

// The street circuits: a shorter far clip at the lowest quality, and the scenery beyond 200 m left out there.
void StreetCircuit(TrackDescription& d) {
    // Entry 0 drops from the default 800 m to 600 m; entry 1 repeats its default of 1000 m.
    d.cameraFarClippings = {600.f, 1000.f};
    d.farClippingFastest = true;
}

// The order of the push_back calls is the order All shows: S14, S10, S11, S13, S16, S17, S15. Look
// a circuit up by name, not by position.
std::vector<TrackDescription> Build() {
    std::vector<TrackDescription> t;

    // A compact harbour street circuit: tight corners between pastel houses, the sea along one side.
    TrackTheme harbour;
    harbour.ground = Rgb(205, 195, 175);
    harbour.seaSouthOf = 30.f;
    harbour.sea = Rgb(40, 110, 170);
    harbour.road = Rgb(62, 62, 68);
    harbour.wall = Rgb(235, 235, 235);
    harbour.wallStripe = Rgb(200, 30, 40);
    // In the plain look this also tints the ambient light, as 0.3 + 0.2 * channel in
    // TrackDressing::Light: here about 0.39, 0.44, 0.48. The detailed look takes its light from
    // skyZenith and skyHorizon instead.
    harbour.sky = Rgb(120, 180, 235);
    harbour.scenery = {
        Rule(SceneryKind::Building, 28.f, 6.f, 12.f, 22.f, 12.f, 45.f,
             {Rgb(240, 200, 160), Rgb(250, 230, 190), Rgb(230, 160, 140), Rgb(245, 245, 230), Rgb(210, 180, 150)}),
        Rule(SceneryKind::Tree, 45.f, 3.f, 3.f, 5.f, 6.f, 10.f, {Rgb(60, 120, 60)}),
    };
    harbour.groundLook = GroundLook::Paving;
    harbour.treeLook = TreeLook::Palm;
    harbour.buildings = BuildingLook::Harbour;
    harbour.horizon = HorizonLook::Hills;
    harbour.horizonColour = Rgb(150, 160, 150);
    harbour.skyZenith = Rgb(60, 130, 215);
    // Also the fog colour in the detailed look, so distant shapes fade into the same tone as the
    // sky behind them.
    harbour.skyHorizon = Rgb(200, 225, 245);
    harbour.sunColour = Rgb(255, 246, 228);
    harbour.cloudCover = 0.35f;
    harbour.lampPosts = true;
    // An upper limit, not a promise: CornerStands tries the sharpest corners first, skips those
    // whose middle is within 130 m of the start line, and leaves out a corner where no kind of
    // stand fits.
    harbour.cornerStands = 3;
    // The first two numbers of a corner are map units and scale with the lap length, but the third
    // is a radius in metres and does not. Shortening a lap therefore brings the corners together
    // while the arcs keep their size, until they no longer fit between them.
    t.push_back(Track("S14", "Harbour city: pastel houses, palms and the sea", 1790.f, 14,
                      {{0, 0, 40},
                       {0, 60, 40},
                       {20, 60, 35},
                       {20, 40, 35},
                       {40, 40, 35},
                       {50, 70, 40},
                       {80, 70, 40},
                       {80, 10, 40},
                       {50, 0, 35},
                       {40, -10, 35},
                       {20, -10, 35}},
                      harbour));
    // Works on the entry just appended, so it has to come before the next push_back.
    StreetCircuit(t.back());

    // A city block circuit with a chicane on the far side: brick terraces and plane trees.
    TrackTheme city;
    city.ground = Rgb(90, 130, 80);
    city.road = Rgb(55, 55, 58);
    city.wall = Rgb(200, 200, 205);
    city.wallStripe = Rgb(30, 60, 150);
    city.sky = Rgb(160, 170, 185);
    city.scenery = {
        Rule(SceneryKind::Building, 30.f, 8.f, 14.f, 24.f, 14.f, 36.f,
             {Rgb(150, 70, 50), Rgb(120, 60, 45), Rgb(170, 160, 140), Rgb(110, 110, 120)}),
        Rule(SceneryKind::Tree, 35.f, 3.f, 4.f, 7.f, 8.f, 14.f, {Rgb(50, 100, 50), Rgb(70, 120, 60)}),
        Rule(SceneryKind::Billboard, 200.f, 2.f, 8.f, 10.f, 5.f, 6.f, {Rgb(200, 30, 40)}),
    };
    city.groundLook = GroundLook::Grass;
    // With broadleaf trees the detailed look takes the first colour of the Tree rule for the
    // crowns; palms, pines and cacti have fixed colours in Dress.
    city.treeLook = TreeLook::Broadleaf;
    city.horizon = HorizonLook::Towers;
    city.horizonColour = Rgb(140, 148, 165);
    city.skyZenith = Rgb(95, 125, 170);
    city.skyHorizon = Rgb(200, 205, 212);
    city.sunColour = Rgb(245, 240, 230);
    city.sunIntensity = 0.85f;
    city.cloudCover = 0.65f;
    // The haze begins at 12 % of this distance, so here it runs from 180 m to 1500 m.
    city.fogEnd = 1500.f;
    city.lampPosts = true;
    city.cornerStands = 4;
    t.push_back(Track("S10", "City blocks: brick terraces, plane trees, red boards", 2208.f, 10,
                      {{0, 0, 60},
                       {0, 100, 60},
                       {60, 100, 50},
                       {70, 88, 50},
                       {90, 88, 50},
                       {100, 100, 50},
                       {160, 100, 60},
                       {160, 0, 60}},
                      city));
    StreetCircuit(t.back());

    // A fast desert oval: sand, red rocks, cacti and road-side boards.
    TrackTheme desert;
    desert.ground = Rgb(214, 180, 120);
    desert.road = Rgb(70, 66, 62);
    desert.wall = Rgb(230, 220, 200);
    desert.wallStripe = Rgb(220, 120, 30);
    desert.sky = Rgb(150, 200, 240);
    desert.scenery = {
        Rule(SceneryKind::Rock, 55.f, 10.f, 8.f, 26.f, 6.f, 30.f,
             {Rgb(170, 90, 55), Rgb(190, 110, 70), Rgb(150, 80, 50)}),
        Rule(SceneryKind::Tree, 40.f, 5.f, 1.f, 2.f, 4.f, 7.f, {Rgb(70, 130, 60)}),
        Rule(SceneryKind::Billboard, 260.f, 3.f, 10.f, 12.f, 6.f, 7.f, {Rgb(250, 200, 40), Rgb(40, 160, 200)}),
    };
    desert.groundLook = GroundLook::Sand;
    desert.treeLook = TreeLook::Cactus;
    desert.horizon = HorizonLook::Dunes;
    desert.horizonColour = Rgb(205, 150, 100);
    desert.skyZenith = Rgb(70, 140, 220);
    desert.skyHorizon = Rgb(235, 215, 185);
    desert.sunColour = Rgb(255, 240, 210);
    desert.sunIntensity = 1.f;
    desert.sunPitch = 58.f;
    desert.cloudCover = 0.12f;
    desert.fogEnd = 2600.f;
    // With four right angles of 150 m radius, a 2362 m lap comes to about 9.36 m per map unit. The
    // 40 unit sides are then 374 m long, and their arcs use 300 m of that. Below a lap of roughly
    // 1840 m the arcs would overlap. At this radius the bends get no chevron boards, which Dress
    // sets only under 90 m.
    t.push_back(Track("S11", "Desert: sand, red rocks, cacti", 2362.f, 11,
                      {{0, 0, 150}, {0, 100, 150}, {40, 100, 150}, {40, 0, 150}}, desert));

    // An S-bend circuit through canals: water, ochre and terracotta houses.
    TrackTheme canals;
    canals.ground = Rgb(50, 110, 120);
    canals.road = Rgb(120, 110, 100);
    canals.wall = Rgb(225, 210, 180);
    canals.wallStripe = Rgb(150, 40, 40);
    canals.sky = Rgb(170, 200, 225);
    canals.scenery = {
        Rule(SceneryKind::Building, 26.f, 10.f, 12.f, 20.f, 10.f, 24.f,
             {Rgb(215, 150, 80), Rgb(190, 90, 60), Rgb(230, 190, 120), Rgb(200, 120, 100)}),
        Rule(SceneryKind::Billboard, 120.f, 2.f, 3.f, 3.5f, 4.f, 5.f, {Rgb(40, 40, 120)}),
    };
    canals.groundLook = GroundLook::Water;
    // There is no Tree rule here, yet Dress still plants trees of this look, in its own default
    // green.
    canals.treeLook = TreeLook::Broadleaf;
    canals.buildings = BuildingLook::Canal;
    canals.horizon = HorizonLook::Hills;
    canals.horizonColour = Rgb(160, 150, 130);
    canals.skyZenith = Rgb(90, 150, 210);
    canals.skyHorizon = Rgb(240, 220, 195);
    canals.sunColour = Rgb(255, 225, 180);
    // A low sun: at 32 degrees a shadow is 1.6 times as long as its object is tall, so a 10 m
    // house throws one of 16 m.
    canals.sunPitch = 32.f;
    canals.sunYaw = 60.f;
    canals.cloudCover = 0.45f;
    canals.fogEnd = 1600.f;
    canals.lampPosts = true;
    canals.cornerStands = 3;
    t.push_back(Track("S13", "Canals: S-bends between ochre and terracotta houses", 2388.f, 13,
                      {{0, 0, 60},
                       {0, 90, 60},
                       {30, 110, 70},
                       {50, 90, 70},
                       {70, 110, 70},
                       {100, 100, 60},
                       {100, 0, 60},
                       {50, -10, 80}},
                      canals));
    StreetCircuit(t.back());

    // Long city straights with a deep bay: dark towers and neon boards.
    TrackTheme neon;
    neon.ground = Rgb(70, 72, 84);
    neon.road = Rgb(32, 32, 38);
    neon.wall = Rgb(150, 150, 165);
    neon.wallStripe = Rgb(240, 40, 160);
    neon.sky = Rgb(40, 40, 80);
    neon.scenery = {
        Rule(SceneryKind::Building, 30.f, 8.f, 16.f, 30.f, 30.f, 120.f,
             {Rgb(60, 65, 80), Rgb(230, 60, 190), Rgb(80, 85, 100), Rgb(60, 210, 240), Rgb(45, 50, 60),
              Rgb(100, 100, 115), Rgb(250, 220, 70)}),
        Rule(SceneryKind::Billboard, 90.f, 2.f, 8.f, 12.f, 6.f, 9.f,
             {Rgb(255, 40, 180), Rgb(40, 230, 255), Rgb(255, 230, 40)}),
    };
    neon.groundLook = GroundLook::Paving;
    neon.treeLook = TreeLook::Broadleaf;
    neon.buildings = BuildingLook::Night;
    neon.horizon = HorizonLook::Towers;
    neon.horizonColour = Rgb(30, 32, 52);
    neon.skyZenith = Rgb(8, 10, 30);
    neon.skyHorizon = Rgb(70, 45, 95);
    neon.sunColour = Rgb(150, 165, 230);
    neon.sunIntensity = 0.5f;
    neon.sunPitch = 40.f;
    neon.cloudCover = 0.3f;
    neon.fogEnd = 1400.f;
    // Raises the ambient light's share of the sky colours and its fill, and picks the night
    // facades for the skyline. Halos and pools of light under the lamps need both this and
    // lampPosts.
    neon.night = true;
    neon.lampPosts = true;
    neon.cornerStands = 4;
    // The scale works out at about 6.67 m per unit. The shortest side, 25 units from (140, 25) to
    // (140, 0), is 167 m, and its arcs of 60 and 70 m leave some 37 m straight. Check this side
    // first when changing the lap or the radii.
    t.push_back(Track("S16", "Neon city: towers and glowing boards along long straights", 3910.f, 16,
                      {{0, 0, 70},
                       {0, 120, 70},
                       {140, 120, 70},
                       {140, 60, 60},
                       {90, 60, 60},
                       {90, 25, 60},
                       {140, 25, 60},
                       {140, 0, 70}},
                      neon));
    StreetCircuit(t.back());

    // A long plateau figure with three hairpin loops: snow, grey rock and prayer flags.
    TrackTheme plateau;
    plateau.ground = Rgb(235, 238, 245);
    plateau.road = Rgb(80, 78, 76);
    plateau.wall = Rgb(170, 160, 150);
    plateau.wallStripe = Rgb(200, 160, 30);
    plateau.sky = Rgb(90, 140, 220);
    plateau.scenery = {
        Rule(SceneryKind::Rock, 40.f, 8.f, 10.f, 30.f, 8.f, 40.f,
             {Rgb(120, 120, 125), Rgb(95, 95, 100), Rgb(150, 145, 140)}),
        Rule(SceneryKind::Billboard, 150.f, 2.f, 6.f, 8.f, 3.f, 4.f,
             {Rgb(220, 40, 40), Rgb(40, 90, 200), Rgb(240, 200, 40), Rgb(40, 160, 70)}),
    };
    plateau.groundLook = GroundLook::Snow;
    plateau.treeLook = TreeLook::Pine;
    plateau.horizon = HorizonLook::Mountains;
    plateau.horizonColour = Rgb(120, 130, 160);
    plateau.skyZenith = Rgb(30, 80, 190);
    plateau.skyHorizon = Rgb(185, 210, 240);
    plateau.sunColour = Rgb(255, 250, 240);
    plateau.sunIntensity = 1.f;
    plateau.sunPitch = 45.f;
    plateau.cloudCover = 0.25f;
    plateau.fogEnd = 2800.f;
    // At about 4.73 m per unit the 25 unit links between the long legs measure 118 m; two 40 m
    // arcs take 80 m of each. No StreetCircuit call follows, so the default far clips stay, and
    // cornerStands remains 0.
    t.push_back(Track("S17", "High plateau: snow, grey rock, prayer flags, three hairpins", 4389.f, 17,
                      {{0, 0, 60},
                       {0, 140, 60},
                       {30, 140, 40},
                       {30, 35, 40},
                       {55, 35, 40},
                       {55, 140, 40},
                       {80, 140, 40},
                       {80, 35, 40},
                       {105, 35, 40},
                       {105, 140, 60},
                       {140, 140, 60},
                       {140, 0, 60}},
                      plateau));

    // A mountain pass zig-zagging up and back down: snow, pines and rock.
    TrackTheme pass;
    pass.ground = Rgb(240, 244, 250);
    pass.road = Rgb(70, 70, 74);
    pass.wall = Rgb(190, 40, 40);
    pass.wallStripe = Rgb(245, 245, 245);
    pass.sky = Rgb(130, 180, 235);
    pass.scenery = {
        Rule(SceneryKind::Tree, 22.f, 4.f, 5.f, 8.f, 10.f, 18.f, {Rgb(30, 80, 50), Rgb(40, 95, 60)}),
        Rule(SceneryKind::Rock, 60.f, 14.f, 12.f, 30.f, 10.f, 35.f, {Rgb(110, 110, 115), Rgb(140, 135, 130)}),
    };
    pass.groundLook = GroundLook::Snow;
    // Pines are planted every 14 m in the detailed look instead of every 26 m, whatever spacing
    // the Tree rule gives.
    pass.treeLook = TreeLook::Pine;
    pass.horizon = HorizonLook::Mountains;
    pass.horizonColour = Rgb(110, 125, 150);
    pass.skyZenith = Rgb(50, 110, 200);
    pass.skyHorizon = Rgb(200, 220, 240);
    pass.sunColour = Rgb(255, 245, 230);
    pass.sunPitch = 38.f;
    // Negative yaw turns the light's travel from +z toward -x.
    pass.sunYaw = -40.f;
    pass.cloudCover = 0.5f;
    pass.fogEnd = 2200.f;
    t.push_back(Track("S15", "Mountain pass: snow, pines, rock and tight hairpins", 3458.f, 15,
                      {{0, 0, 60},
                       {0, 130, 60},
                       {40, 150, 40},
                       {45, 120, 34},
                       {20, 100, 34},
                       {25, 80, 34},
                       {60, 90, 34},
                       {70, 60, 34},
                       {40, 40, 34},
                       {70, 20, 50},
                       {70, 0, 50}},
                      pass));
    return t;
}

const std::vector<TrackDescription>& Table() {
    // Built on the first call, once even if several threads arrive together. Being constant, the
    // vector never reallocates, so spans from All and pointers from Find stay valid while the
    // program runs.
    static const std::vector<TrackDescription> table = Build();
    return table;
}
}  // namespace

std::span<const TrackDescription> TrackCatalogue::All() {
    return Table();
}

const TrackDescription* TrackCatalogue::Find(std::string_view sceneName) {
    // The loop variable must stay a reference: Find returns its address, and a copy would be gone
    // by then. Names match exactly, including case.
    for (const TrackDescription& d : Table())
        if (d.sceneName == sceneName) return &d;
    return nullptr;
}

TrackDescription TrackCatalogue::Oval(float straight, float radius, float roadWidth) {
    // A rectangle of corners whose quarter arcs make two half circles: the short sides vanish.
    TrackDescription d;
    d.sceneName = "Oval";
    d.title = "Test oval";
    d.roadWidth = roadWidth;
    // Two straights plus one full circle. With straight 200 and radius 50 that is 400 + 314.2 =
    // 714.2 m, which is just what the polygon below measures once rounded, so its coordinates are
    // already metres and the scale is 1.
    d.lapLength = 2.f * straight + 2.f * std::numbers::pi_v<float> * radius;
    // Half the long side: the corners lie one radius beyond each end of the straight, because each
    // arc uses up that much of the side. For 200 and 50, h is 150, and 300 m less two radii leaves
    // the 200 m asked for.
    const float h = straight / 2.f + radius;
    // Driven toward +z on the x = -radius side first, which therefore holds the start line, then
    // across to +x and back.
    d.corners = {{-radius, -h, radius}, {-radius, h, radius}, {radius, h, radius}, {radius, -h, radius}};
    return d;
}
