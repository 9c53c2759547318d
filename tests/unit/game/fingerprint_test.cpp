/*
 * Checks that GameDataFingerprint tells maps apart by their contents and not by their path or
 * name, and that the crowd size changes it. Two byte-for-byte copies of the shipped city under
 * other names, and a bare map, are written to a scratch folder under the temp directory, which is
 * removed at the end. With a crowd of 52 the copies match the one-argument fingerprint, while
 * crowds of 10 and 11 each give a fingerprint of their own.
 */
#include "game/fingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/text.h"

namespace {

// A replay is played again only on the map and crowd it was recorded with.
TEST(GameDataFingerprint, TellsTheMapByItsBytesAndTheCrowdWhenItIsNotTheUsualOne) {
    const std::filesystem::path data = SHIPPED_DATA;
    // The copies use overwrite_existing so that files left behind by an earlier run that stopped
    // early don't make copy_file throw.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fingerprint_test";
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    std::filesystem::copy_file(data / "crimecity.tmx", dir / "a" / "city.tmx",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(data / "crimecity.tmx", dir / "b" / "town.tmx",
                               std::filesystem::copy_options::overwrite_existing);
    // Sits in the same folder as town.tmx, so the only difference between the two is their bytes.
    std::ofstream(dir / "b" / "other.tmx") << "<map/>";
    const auto mapAt = [](const std::filesystem::path& path, int crowd) {
        // CityChoice holds a UTF-16 path, so the filesystem path is converted first.
        return CityChoice{platform::Utf8ToUtf16(path.string()), crowd};
    };

    // The fingerprint without a city choice is the reference that every other call is compared
    // with.
    const std::string usual = GameDataFingerprint(data);
    // The shipped city named by its path, or its copy anywhere, is the same city.
    EXPECT_EQ(GameDataFingerprint(data, mapAt(data / "crimecity.tmx", 52)), usual);
    EXPECT_EQ(GameDataFingerprint(data, mapAt(dir / "a" / "city.tmx", 52)), usual);
    EXPECT_EQ(GameDataFingerprint(data, mapAt(dir / "b" / "town.tmx", 52)), usual);
    EXPECT_NE(GameDataFingerprint(data, mapAt(dir / "b" / "other.tmx", 52)), usual);
    EXPECT_NE(GameDataFingerprint(data, {u"crimecity.tmx", 10}), usual);
    EXPECT_NE(GameDataFingerprint(data, {u"crimecity.tmx", 10}),
              GameDataFingerprint(data, {u"crimecity.tmx", 11}));
    std::filesystem::remove_all(dir);
}

}  // namespace
