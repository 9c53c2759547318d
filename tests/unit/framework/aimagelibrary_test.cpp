/*
 * Exercises the picture cache, which is reached through free functions. A picture is keyed by
 * path, frame count and flags, and each key is loaded once. Different spellings of one path share
 * an entry, and loads past a 256 MiB pixel budget return null. A failed load is remembered,
 * ReleaseTransient keeps only persistent pictures, and PreloadAll draws every loaded picture off
 * screen.
 */
#include "framework/aimagelibrary.h"

#include <gtest/gtest.h>

#include "platform/headless/device.h"
#include "platform/text.h"

namespace {

class ImageLibraryTest : public ::testing::Test {
  protected:
    ImageLibraryTest() {
        device.graphics.AddImage("bg.png", 800, 480);
        device.graphics.AddImage("tileset_1.png", 96, 48);
    }
    // Empties the cache after each test so that entries, load counts and budget use do not carry
    // over into the next one.
    ~ImageLibraryTest() override { ResetImageLibrary(); }

    platform::headless::Device device;
};

TEST_F(ImageLibraryTest, KeysCombinePathFrameCountAndFlags) {
    EXPECT_EQ(ImageKey(u"bg.png", 1, 1), u"bg.png$$1$$1");
    EXPECT_EQ(ImageKey(u"a/b.png", 12, 0), u"a/b.png$$12$$0");
}

TEST_F(ImageLibraryTest, LoadsEachPathFrameCountAndFlagsOnce) {
    const auto first = GetImage(u"bg.png", 1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetImage(u"bg.png", 1, 1), first);
    EXPECT_EQ(device.graphics.LoadCount("bg.png"), 1);
    // Changing only the flags makes a new key, so the file is loaded a second time. The handle
    // then sits at the centre of the 800-wide picture for flags 1 and at the corner for flags 0.
    const auto cornerHandle = GetImage(u"bg.png", 1, 0);
    EXPECT_NE(cornerHandle, first);
    EXPECT_EQ(device.graphics.LoadCount("bg.png"), 2);
    EXPECT_FLOAT_EQ(first->HandleX(), 400);
    EXPECT_FLOAT_EQ(cornerHandle->HandleX(), 0);
}

TEST_F(ImageLibraryTest, OneFileNamedInManyWaysIsOnePicture) {
    const auto picture = GetImage(u"bg.png", 1, 0);
    ASSERT_NE(picture, nullptr);
    // Each name reduces to bg.png once "." and ".." are resolved and doubled slashes collapsed, so
    // all of them hit the single existing entry.
    for (const char16_t* name : {u"x/../bg.png", u"x/./y/../../bg.png", u"x//..//bg.png"}) {
        EXPECT_EQ(GetImage(name, 1, 0), picture) << platform::Utf16ToUtf8(name);
    }
    EXPECT_EQ(device.graphics.LoadCount("bg.png"), 1);
    EXPECT_EQ(ImageLibrarySize(), 1u);
}

TEST_F(ImageLibraryTest, PicturesPastTheBudgetAreLeftOutSaidOnce) {
    // 64 MiB of pixels each: four fill the 256 MiB.
    for (int i = 0; i < 6; ++i) {
        // 4096 × 4096 pixels at four bytes each is 64 MiB, so four of them take the whole 256 MiB
        // and the fifth is refused.
        device.graphics.AddImage("big" + std::to_string(i) + ".png", 4096, 4096);
    }
    const auto big = [](int i) {
        return platform::Utf8ToUtf16("big" + std::to_string(i) + ".png");
    };
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(GetImage(big(i), 1, 0), nullptr) << i;
    }
    EXPECT_EQ(GetImage(big(4), 1, 0), nullptr);
    EXPECT_EQ(GetImage(big(5), 1, 0), nullptr);
    EXPECT_EQ(GetImage(u"bg.png", 1, 0), nullptr) << "the budget is full";
    // Only the first refusal is printed; big5 and bg.png come back null without another line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot load picture \"./data/big4.png\": 4096 x 4096 pixels more would pass the 256 MiB "
              "that the pictures held at once may take; pictures past it are left out\n");
    // Released, they make room again.
    ReleaseTransient();
    // Releasing the four transient pictures returns their pixels to the budget, so big5 now fits.
    EXPECT_NE(GetImage(big(5), 1, 0), nullptr);
}

TEST_F(ImageLibraryTest, RemembersAMissingPictureAndReportsItOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetImage(u"missing.png", 1, 0), nullptr);
    EXPECT_EQ(GetImage(u"missing.png", 1, 0), nullptr);
    // This is a new key, so the file is tried again, but the message for this path was already
    // printed.
    EXPECT_EQ(GetImage(u"missing.png", 1, 1), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "Cannot load picture \"./data/missing.png\": no such file or directory\n");
    // The failure is cached per key: one attempt per frame count and flags.
    EXPECT_EQ(device.graphics.LoadCount("missing.png"), 2);
    EXPECT_EQ(ImageLibrarySize(), 2u);
}

TEST_F(ImageLibraryTest, ReleaseKeepsOnlyPersistentPictures) {
    const auto tiles = GetImage(u"tileset_1.png", 1, 0);
    const auto background = GetImage(u"bg.png", 1, 1);
    SetPersistent(u"tileset_1.png", true);
    SetPersistent(u"never-requested.png", true);  // changes nothing
    ReleaseTransient();

    EXPECT_EQ(GetImage(u"tileset_1.png", 1, 0), tiles);
    EXPECT_NE(tiles->GetTexture(), nullptr);
    // The released entry survives while this test holds it, but its texture is gone. Asking again
    // builds a new entry rather than reviving this one.
    EXPECT_EQ(background->GetTexture(), nullptr);  // freed, though still referenced
    const auto reloaded = GetImage(u"bg.png", 1, 1);
    EXPECT_NE(reloaded, background);
    EXPECT_EQ(device.graphics.LoadCount("bg.png"), 2);
    EXPECT_EQ(ImageLibrarySize(), 2u);
}

TEST_F(ImageLibraryTest, PersistenceFollowsThePathWhateverTheFrameCountAndFlags) {
    GetImage(u"bg.png", 1, 1);
    GetImage(u"bg.png", 1, 0);
    // The first entry in key order ("bg.png$$1$$0") is the one marked.
    SetPersistent(u"bg.png", true);
    ReleaseTransient();
    EXPECT_EQ(ImageLibrarySize(), 1u);
    GetImage(u"bg.png", 1, 0);
    // A load count of 2 means the flags 0 request hit the kept entry, so the flags 1 entry was the
    // one released.
    EXPECT_EQ(device.graphics.LoadCount("bg.png"), 2);
}

TEST_F(ImageLibraryTest, PreloadDrawsEveryCachedPictureJustOffScreen) {
    GetImage(u"bg.png", 1, 0);
    GetImage(u"tileset_1.png", 1, 0);
    GetImage(u"missing.png", 1, 0);
    device.graphics.BeginFrame();
    PreloadAll();
    const auto quads = device.graphics.Quads();
    // The missing picture gives no quad. Each loaded one is drawn with its right edge at x 0 and
    // its top at 0, so the 800-wide background spans -800 to 0.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].Left(), -800);
    EXPECT_FLOAT_EQ(quads[0].Right(), 0);
    EXPECT_FLOAT_EQ(quads[1].Left(), -96);
    EXPECT_FLOAT_EQ(quads[1].Top(), 0);
}

}  // namespace
