#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "generate.h"
#include "support.h"

namespace {

using assetgen_test::CommittedDir;
using assetgen_test::DataFileNames;
using assetgen_test::GeneratedDir;
using assetgen_test::ReadBytes;

TEST(DataFiles, GeneratorWritesExactlyTheDataFiles) {
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(GeneratedDir())) {
        written.insert(entry.path().filename().string());
    }
    std::set<std::string> expected(DataFileNames().begin(), DataFileNames().end());
    EXPECT_EQ(written, expected);
}

// A second run, in memory, gives the same bytes as the run that wrote the files.
TEST(DataFiles, EveryRunGivesTheSameBytes) {
    auto files = assetgen::EncodeAssets(assetgen::BuildAssets());
    ASSERT_EQ(files.size(), DataFileNames().size());
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(bytes == ReadBytes(GeneratedDir() / name)) << name << " differs between runs";
    }
}

// The committed data/ must be what the committed generator makes, so nobody ships stale art.
TEST(DataFiles, CommittedDataMatchesTheGenerator) {
    for (const std::string& name : DataFileNames()) {
        EXPECT_TRUE(ReadBytes(CommittedDir() / name) == ReadBytes(GeneratedDir() / name))
            << "data/" << name << " is out of date; regenerate it (see data/README.md)";
    }
}

}  // namespace
