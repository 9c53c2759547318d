/*
 * Runs the shared XML and inflate case tables and expects no failures; a positive case count keeps
 * an empty table from passing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "readercases.h"

namespace {

using testing::IsEmpty;

TEST(Readers, XmlDocumentsReadAsTheTableSays) {
    int cases = 0;
    EXPECT_THAT(platform_test::XmlFailures(cases), IsEmpty());
    EXPECT_GT(cases, 0);
}

TEST(Readers, InflatedDataComesOutAsTheTableSays) {
    int cases = 0;
    EXPECT_THAT(platform_test::InflateFailures(cases), IsEmpty());
    EXPECT_GT(cases, 0);
}

}  // namespace
