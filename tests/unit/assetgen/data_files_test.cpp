#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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

// The committed data/ must be what the committed generator makes, so nobody ships stale art.
// Since data/ was written by an earlier run, this is also the check that every run gives
// the same bytes; the generator runs once per test run, as it is the slowest part of it.
TEST(DataFiles, CommittedDataMatchesTheGenerator) {
    for (const std::string& name : DataFileNames()) {
        EXPECT_TRUE(ReadBytes(CommittedDir() / name) == ReadBytes(GeneratedDir() / name))
            << "data/" << name << " is out of date; regenerate it (see data/README.md)";
    }
}

}  // namespace
