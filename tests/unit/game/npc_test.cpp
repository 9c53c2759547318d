/*
 * Tests NPC figures on the in-memory sheets of PeopleTest. Describe picks one phrase per visible
 * layer from one draw of the shared random generator, RandomColor picks among six named colours,
 * one animation sets the cell of the body and of every clothing layer, and Render draws body,
 * trousers, shirt and hat in that order, each tinted by its colour. Reseeding the shared generator
 * before each call makes the expected phrase and colour counts repeatable.
 */
#include "game/npc.h"

#include <map>
#include <set>

#include "people_test.h"
#include "platform/random.h"

namespace {

using Figure = PeopleTest;

// An empty name stays empty, so a case can leave a layer out; any other name gets ".png", for
// example "hat1" becomes "hat1.png".
std::u16string Sheet(const std::u16string& name) {
    return name.empty() ? name : name + u".png";
}

TEST_F(Figure, DescribesEachVisibleFeatureWithTheSameChance) {
    const struct {
        std::u16string body, hat, shirt, pants;
        std::vector<std::u16string> phrases;  // in the order they are listed
    } cases[] = {
        {u"body1", u"", u"", u"", {u"white skin"}},
        {u"body2",
         u"hat1",
         u"shirt1",
         u"pants1",
         {u"brown skin", u"red hat", u"green shirt", u"purple pants"}},
        {u"body3", u"hat2", u"", u"", {u"dark skin", u"light blue hair"}},
        {u"body3", u"", u"", u"pants1", {u"dark skin", u"purple pants"}},
    };
    for (const auto& c : cases) {
        // The trace narrows each UTF-16 unit to one char, which is enough for these ASCII names.
        SCOPED_TRACE(std::string(c.body.begin(), c.body.end()));
        NPC person;
        person.SetupFigure(Sheet(c.body), 40, 60);
        if (!c.hat.empty()) {
            person.SetHat(Sheet(c.hat), 40, 60, 0, 0);
            // These colours match the expected phrases: 0xFF0000 on hat1 gives "red hat", and
            // 0x00FFFF on hat2 gives "light blue hair".
            person.hat.color = c.hat == u"hat1" ? 0xFF0000 : 0x00FFFF;
        }
        if (!c.shirt.empty()) {
            person.SetShirt(Sheet(c.shirt), 40, 60, 0, 0);
            person.shirt.color = 0x007F00;
        }
        if (!c.pants.empty()) {
            person.SetPants(Sheet(c.pants), 40, 60, 0, 0);
            person.pants.color = 0xFF00FF;
        }
        // The phrase at trunc(draw x count), one draw of the shared generator.
        for (std::uint32_t seed = 1; seed < 60; ++seed) {
            // The first seeding produces the draw that picks the expected phrase; with four
            // phrases, a draw of 0.6 gives index 2, "green shirt".
            platform::SeedRandom(seed);
            const auto expected =
                c.phrases[static_cast<std::size_t>(platform::Random() * c.phrases.size())];
            // Seeding again with the same value makes Describe consume that same draw.
            platform::SeedRandom(seed);
            ASSERT_EQ(person.Describe(), expected) << seed;
        }
    }
}

TEST_F(Figure, RandomColorsAreTheSixNamedOnesEquallyOften) {
    NPC person;
    platform::SeedRandom(77);
    std::map<int, int> counts;
    // 6000 draws over six colours should give about 1000 each, and the test allows 120 either way.
    for (int i = 0; i < 6000; ++i) {
        ++counts[person.RandomColor()];
    }
    const std::map<int, std::u16string> names = {
        {0xFF0000, u"red"},    {0x007F00, u"green"},  {0x0000FF, u"blue"},
        {0xFFFF00, u"yellow"}, {0xFF00FF, u"purple"}, {0x00FFFF, u"light blue"},
    };
    // Exactly six distinct colour values come out, no more.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [color, count] : counts) {
        EXPECT_EQ(ColorName(color), names.at(color));
        EXPECT_NEAR(count, 1000, 120) << std::hex << color;
    }
    // Only the six colours have names: 0x00FF00 is not the 0x007F00 green, so it gets an empty
    // name.
    EXPECT_EQ(ColorName(0x00FF00), u"");
    EXPECT_EQ(ColorName(0), u"");
}

TEST_F(Figure, OneAnimationDrivesEveryLayer) {
    NPC person;
    person.SetupFigure(u"body1.png", 40, 60);
    person.SetHat(u"hat1.png", 40, 60, 0, -4);
    // The layers take the body's cell when drawn, not on every update.
    const auto draw = [&] {
        device.graphics.BeginFrame();
        person.Render(nullptr);
        device.graphics.EndFrame();
        device.graphics.Reset();
    };

    person.PlayAnimation(u"down", true);
    std::vector<int> body, hat;
    for (int tick = 0; tick < 5; ++tick) {
        // Each tick updates by 200 ms and then draws, because the layers copy the body's cell only
        // when drawn.
        person.Update(200, nullptr, nullptr);
        draw();
        body.push_back(person.GetFrame());
        hat.push_back(person.hat.sprite->GetFrame());
        device.gameClock.Advance(200);
    }
    // The looping "down" sequence steps through cells 6, 7, 8 and back to 7, then 6, one cell per
    // 200 ms tick.
    EXPECT_EQ(body, (std::vector<int>{6, 7, 8, 7, 6}));
    EXPECT_EQ(hat, body);

    // A layer put on later is drawn in the body's cell at once.
    person.PlayAnimation(u"left", false);
    // An update of 0 ms applies the new sequence without advancing it, before the shirt is put on.
    person.Update(0, nullptr, nullptr);
    person.SetShirt(u"shirt1.png", 40, 60, 0, 0);
    draw();
    EXPECT_EQ(person.hat.sprite->GetFrame(), 9);
    EXPECT_EQ(person.shirt.sprite->GetFrame(), 9);

    // Face shows the middle cell of a row for directions 0 to 3, direction × 3 + 1 (for example 2
    // gives 7); directions outside that range give cell 0.
    const struct {
        int direction, cell;
    } faces[] = {{0, 1}, {1, 4}, {2, 7}, {3, 10}, {5, 0}, {-1, 0}};
    for (const auto& face : faces) {
        person.Face(face.direction);
        draw();
        EXPECT_EQ(person.GetFrame(), face.cell) << face.direction;
        EXPECT_EQ(person.hat.sprite->GetFrame(), face.cell) << face.direction;
        EXPECT_EQ(person.shirt.sprite->GetFrame(), face.cell) << face.direction;
    }
    EXPECT_EQ(person.CurrentAnimation(), u"left");  // Face leaves the sequence alone
}

TEST_F(Figure, DrawsBodyTrousersShirtHatEachTintedAndLeavesTheColourWhite) {
    // The plain, undressed figure drawn after the tested one must come out white, which shows that
    // a layer's tint does not stay set.
    const auto draw = [&](NPC& person) {
        device.graphics.BeginFrame();
        person.Render(nullptr);
        NPC plain;  // whatever is drawn next is not tinted
        plain.SetupFigure(u"body2.png", 40, 60);
        plain.position->x = 300;
        plain.Render(nullptr);
        device.graphics.EndFrame();
        std::vector<std::pair<std::string, int>> drawn;
        for (const auto& call : device.graphics.Calls()) {
            for (const auto& quad : call.quads) {
                // Packs each quad's colour as red << 16 | green << 8 | blue, so (255, 255, 0)
                // becomes 0xFFFF00.
                drawn.emplace_back(quad.picture, quad.red << 16 | quad.green << 8 | quad.blue);
            }
        }
        device.graphics.Reset();
        return drawn;
    };

    NPC dressed;
    dressed.SetupFigure(u"body1.png", 40, 60);
    dressed.position->x = 100;
    dressed.position->y = 50;
    dressed.SetHat(u"hat2.png", 40, 60, 0, -10);
    dressed.SetShirt(u"shirt1.png", 40, 60, 0, 0);
    dressed.SetPants(u"pants1.png", 40, 60, 0, 5);
    dressed.hat.color = 0x0000FF;
    dressed.shirt.color = 0xFFFF00;
    dressed.pants.color = 0x007F00;
    using Drawn = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(draw(dressed), (Drawn{{"body1.png", 0xFFFFFF},
                                    {"pants1.png", 0x007F00},
                                    {"shirt1.png", 0xFFFF00},
                                    {"hat2.png", 0x0000FF},
                                    {"body2.png", 0xFFFFFF}}));
    // Layers follow the body at their offsets.
    EXPECT_EQ(dressed.hat.sprite->position->y, 40);
    // The pants follow the body at (100, 50) with their offset (0, 5), giving (100, 55); the hat's
    // offset of -10 puts it at y 40.
    EXPECT_EQ(dressed.pants.sprite->position->x, 100);
    EXPECT_EQ(dressed.pants.sprite->position->y, 55);

    NPC shirtOnly;
    shirtOnly.SetupFigure(u"body3.png", 40, 60);
    shirtOnly.SetShirt(u"shirt1.png", 40, 60, 0, 0);
    shirtOnly.shirt.color = 0xFF0000;
    // Layers that were never set add no quad.
    EXPECT_EQ(draw(shirtOnly),
              (Drawn{{"body3.png", 0xFFFFFF}, {"shirt1.png", 0xFF0000}, {"body2.png", 0xFFFFFF}}));
}

}  // namespace
