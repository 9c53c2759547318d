/*
 * Checks the generated pictures against what the game draws with them: cell layouts of sprite
 * sheets, exact or bounded sizes of screens and buttons, and colour rules sampled at chosen
 * pixels. Load reads a picture from the generated folder. CellHasInk and CellsEqual inspect
 * rectangular regions, either a given rectangle or cell n of a grid numbered left to right, row by
 * row. Each test loads its pictures afresh, so the tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support.h"

namespace {

using assetgen_test::GeneratedDir;
using assetgen_test::LoadPicture;
using assetgen_test::Picture;
using assetgen_test::Rgba;

Picture Load(const std::string& name) {
    return LoadPicture(GeneratedDir() / name);
}

// Any pixel with non-zero alpha counts as ink, however faint.
bool CellHasInk(const Picture& p, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (p.At(x, y).a > 0) {
                return true;
            }
        }
    }
    return false;
}

// Cells a and b are numbered left to right, row by row, in a grid cols cells wide of cw by ch
// pixels. All four channels must match exactly.
bool CellsEqual(const Picture& p, int a, int b, int cw, int ch, int cols) {
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            Rgba u = p.At((a % cols) * cw + x, (a / cols) * ch + y);
            Rgba v = p.At((b % cols) * cw + x, (b / cols) * ch + y);
            if (u.r != v.r || u.g != v.g || u.b != v.b || u.a != v.a) {
                return false;
            }
        }
    }
    return true;
}

// All nine people sheets share one layout; the clothing list holds the six layers that are tinted.
const char* const kPeopleSheets[] = {"body1.png",  "body2.png",  "body3.png",
                                     "hat1.png",   "hat2.png",   "shirt1.png",
                                     "shirt2.png", "pants1.png", "pants2.png"};
const char* const kClothing[] = {"hat1.png",   "hat2.png",   "shirt1.png",
                                 "shirt2.png", "pants1.png", "pants2.png"};

// rows is exact. Cells per row must reach minCells and, except for dead.png, equal it.
struct SheetLayout {
    const char* name;
    int cellWidth, cellHeight, minCells, rows;
};

TEST(Pictures, SheetsHaveTheirCellLayoutAndNoEmptyCell) {
    std::vector<SheetLayout> sheets = {{"life.png", 50, 48, 4, 1}, {"dead.png", 40, 50, 2, 1}};
    for (const char* name : kPeopleSheets) {
        // People sheets use 40 by 60 cells, three across and four rows, the layout the walking
        // test indexes.
        sheets.push_back({name, 40, 60, 3, 4});
    }
    for (const SheetLayout& s : sheets) {
        SCOPED_TRACE(s.name);
        Picture p = Load(s.name);
        ASSERT_EQ(p.width % s.cellWidth, 0);
        ASSERT_EQ(p.height, s.cellHeight * s.rows);
        int cols = p.width / s.cellWidth;
        EXPECT_GE(cols, s.minCells);
        if (std::string(s.name) != "dead.png") {
            EXPECT_EQ(cols, s.minCells);
        }
        // Every cell of the grid must hold some ink, so an unused trailing cell fails.
        for (int i = 0; i < cols * s.rows; ++i) {
            EXPECT_TRUE(CellHasInk(p, (i % cols) * s.cellWidth, (i / cols) * s.cellHeight,
                                   s.cellWidth, s.cellHeight))
                << "cell " << i;
        }
    }
}

TEST(Pictures, ScreensAndButtonsHaveTheirSizes) {
    struct Bound {
        const char* name;
        int minWidth, maxWidth, minHeight, maxHeight;
    };
    // Equal minimum and maximum fix a size exactly; the screens must fill the 800 by 480 canvas.
    const Bound bounds[] = {
        {"bg.png", 800, 800, 480, 480},
        {"loading.jpg", 800, 800, 480, 480},
        {"victoryscreen.png", 800, 800, 480, 480},
        {"gameoverscreen.png", 1, 800, 1, 480},
        {"button.png", 100, 400, 30, 50},
        {"button_pressed.png", 100, 400, 30, 50},
        {"button_disabled.png", 100, 400, 30, 50},
        {"play.png", 100, 400, 30, 64},
        {"instructions.png", 100, 400, 30, 64},
        {"credits.png", 100, 400, 30, 64},
        {"instruction.png", 600, 800, 400, 480},
        {"victimcard.png", 44, 120, 64, 120},
        {"textbox.png", 150, 400, 40, 120},
        {"target.png", 40, 120, 60, 120},
        {"music_on.png", 44, 44, 44, 44},
        {"music_off.png", 44, 44, 44, 44},
        {"effects_on.png", 44, 44, 44, 44},
        {"effects_off.png", 44, 44, 44, 44},
        {"icon48.png", 48, 48, 48, 48},
        {"icon128.png", 128, 128, 128, 128},
        {"icon256.png", 256, 256, 256, 256},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.name);
        Picture p = Load(b.name);
        EXPECT_GE(p.width, b.minWidth);
        EXPECT_LE(p.width, b.maxWidth);
        EXPECT_GE(p.height, b.minHeight);
        EXPECT_LE(p.height, b.maxHeight);
    }
    Picture normal = Load("button.png");
    // The three button states are drawn in the same place, so they must agree in size.
    for (const char* other : {"button_pressed.png", "button_disabled.png"}) {
        Picture p = Load(other);
        EXPECT_EQ(p.width, normal.width) << other;
        EXPECT_EQ(p.height, normal.height) << other;
    }
    std::vector<uint8_t> jpeg = assetgen_test::ReadBytes(GeneratedDir() / "loading.jpg");
    ASSERT_GE(jpeg.size(), 2u);
    // FF D8 is the JPEG start-of-image marker, so loading.jpg must really be JPEG-encoded.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
}

// The game multiplies clothing by a colour: it must be light and grey to take the colour, with
// a dark rim so that the shape still reads.
TEST(Pictures, ClothingIsLightGreyWithADarkRim) {
    for (const char* name : kClothing) {
        SCOPED_TRACE(name);
        Picture p = Load(name);
        int opaque = 0, lightGrey = 0, dark = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                Rgba c = p.At(x, y);
                // Pixels below 250 alpha, such as antialiased edges, are left out of all three
                // counts.
                if (c.a < 250) {
                    continue;
                }
                ++opaque;
                int lo = std::min({c.r, c.g, c.b});
                int hi = std::max({c.r, c.g, c.b});
                // Light grey means the darkest channel is at least 150 and the channels spread by
                // at most 24; dark means no channel above 70. With 1000 opaque pixels, 550 must be
                // light grey and 100 dark.
                lightGrey += lo >= 150 && hi - lo <= 24;
                dark += hi <= 70;
            }
        }
        ASSERT_GT(opaque, 0);
        EXPECT_GE(lightGrey, opaque * 55 / 100);
        EXPECT_GE(dark, opaque / 10);
    }
}

TEST(Pictures, BodiesGoFromLightToDarkSkin) {
    auto meanLightness = [](const Picture& p) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                Rgba c = p.At(x, y);
                if (c.a == 255) {
                    // Lightness is r + g + b, from 0 to 765, over fully opaque pixels only. Each
                    // skin must be more than 60 darker than the one before.
                    sum += c.r + c.g + c.b;
                    ++n;
                }
            }
        }
        return sum / n;
    };
    double light = meanLightness(Load("body1.png"));
    double brown = meanLightness(Load("body2.png"));
    double dark = meanLightness(Load("body3.png"));
    EXPECT_GT(light, brown + 60);
    EXPECT_GT(brown, dark + 60);
}

// Every layer moves while walking; the sheets with legs also tell the two strides apart (a
// hat only bobs, the same on both).
TEST(Pictures, WalkingFramesDifferFromStanding) {
    for (const char* name : kPeopleSheets) {
        SCOPED_TRACE(name);
        Picture p = Load(name);
        bool legs =
            std::string(name).rfind("body", 0) == 0 || std::string(name).rfind("pants", 0) == 0;
        for (int row = 0; row < 4; ++row) {
            // Each direction row holds three cells, and both outer cells must differ from the
            // middle one.
            int first = row * 3;
            EXPECT_FALSE(CellsEqual(p, first, first + 1, 40, 60, 3)) << "row " << row;
            EXPECT_FALSE(CellsEqual(p, first + 2, first + 1, 40, 60, 3)) << "row " << row;
            if (legs) {
                // Only the legged sheets must also have outer cells that differ from each other.
                EXPECT_FALSE(CellsEqual(p, first, first + 2, 40, 60, 3)) << "row " << row;
            }
        }
    }
}

// Black text is drawn across the middle of the bubble, which is tinted by the speaker's colour.
TEST(Pictures, SpeechBubbleIsLightWhereTheTextGoes) {
    Picture p = Load("textbox.png");
    int cx = p.width / 2;
    int cy = p.height / 2;
    // A band 21 px high across the middle four fifths of the width must be opaque, with every
    // channel at least 200.
    for (int y = cy - 10; y <= cy + 10; ++y) {
        for (int x = cx - p.width * 2 / 5; x <= cx + p.width * 2 / 5; ++x) {
            Rgba c = p.At(x, y);
            ASSERT_EQ(c.a, 255) << x << "," << y;
            ASSERT_GE(std::min({c.r, c.g, c.b}), 200) << x << "," << y;
        }
    }
}

TEST(Pictures, MarkerLeavesTheFollowedPersonVisible) {
    Picture p = Load("target.png");
    // A 30 by 44 px box at the centre must be fully transparent.
    EXPECT_FALSE(CellHasInk(p, p.width / 2 - 15, p.height / 2 - 22, 30, 44));
}

// The score is written in white at (10, 405) and (10, 455); the middle stays clear for the
// spotlight on the caught villain.
TEST(Pictures, VictoryScreenHasADarkPlaqueForTheScoreAndAClearMiddle) {
    Picture p = Load("victoryscreen.png");
    // Samples every 5 px over the score plaque. Each sample needs alpha of at least 200 and no
    // channel above 80, so the white text stands out.
    for (int y = 390; y < 470; y += 5) {
        for (int x = 10; x < 340; x += 5) {
            Rgba c = p.At(x, y);
            ASSERT_GE(c.a, 200) << x << "," << y;
            ASSERT_LE(std::max({c.r, c.g, c.b}), 80) << x << "," << y;
        }
    }
    // The spotlight area must have no ink at all.
    EXPECT_FALSE(CellHasInk(p, 300, 180, 200, 120));
}

// Switched off, a sound switch shows a red bar across its middle; switched on, none.
TEST(Pictures, SoundSwitchesAreBarredRedOnlyWhenOff) {
    for (const char* kind : {"music", "effects"}) {
        for (bool on : {true, false}) {
            const std::string name = std::string(kind) + (on ? "_on.png" : "_off.png");
            // (22, 22) is the centre of the 44 px switch.
            Rgba middle = Load(name).At(22, 22);
            const bool red = middle.r > 180 && middle.g < 100 && middle.b < 100;
            EXPECT_EQ(red, !on) << name;
        }
    }
}

// The desktop shows the icon on any background: a rounded tile, clear at its corners, and the
// same picture at every size (the fedora under the lens is dark against the glass at all three).
TEST(Pictures, IconsAreRoundedTilesThatShowTheSamePicture) {
    for (const char* name : {"icon48.png", "icon128.png", "icon256.png"}) {
        SCOPED_TRACE(name);
        Picture p = Load(name);
        const int last = p.width - 1;
        // The four corner pixels must be fully transparent.
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(p.At(x, y).a, 0) << x << "," << y;
        }
        // Sample points scale with the width so they land on the same spot at each size: (104,
        // 104) and (104, 60) at 256 px, and (19, 19) and (19, 11) at 48 px.
        Rgba hat = p.At(p.width * 104 / 256, p.width * 104 / 256);
        Rgba glass = p.At(p.width * 104 / 256, p.width * 60 / 256);
        EXPECT_EQ(hat.a, 255);
        // The hat's r + g + b must be more than 150 below the glass's.
        EXPECT_LT(hat.r + hat.g + hat.b + 150, glass.r + glass.g + glass.b);
        Rgba sky = p.At(p.width * 3 / 4, p.width / 8);
        EXPECT_EQ(sky.a, 255);
        // The sky sample must be opaque and have more blue than red.
        EXPECT_LT(sky.r, sky.b);
    }
}

}  // namespace
