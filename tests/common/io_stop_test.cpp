#include <gtest/gtest.h>

#include "common/io.hpp"
#include "common/stop.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

TEST(Records, FreeFormatAddsOneBlankColumn) {
  testing::RecordCapture cap;
  write_free(" ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1");
  write_record("");
  write_record(" IP= 3");
  ASSERT_EQ(cap.lines.size(), 3u);
  EXPECT_EQ(cap.lines[0], "  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1");
  EXPECT_EQ(cap.lines[1], "");
  EXPECT_EQ(cap.lines[2], " IP= 3");
}

TEST(Records, GuardsNestAndRestore) {
  testing::RecordCapture outer;
  {
    testing::RecordCapture inner;
    write_record("inner");
    EXPECT_EQ(inner.lines.size(), 1u);
  }
  write_record("outer");
  ASSERT_EQ(outer.lines.size(), 1u);
  EXPECT_EQ(outer.lines[0], "outer");
}

TEST(StopTest, CarriesItsCode) {
  try {
    stop_run("010801");
    FAIL();
  } catch (const Stop& s) {
    EXPECT_EQ(s.code(), "010801");
    EXPECT_TRUE(s.has_code());
    EXPECT_NE(std::string(s.what()).find("010801"), std::string::npos);
  }
  try {
    stop_run();
    FAIL();
  } catch (const Stop& s) {
    EXPECT_FALSE(s.has_code());
  }
}

}  // namespace
}  // namespace kestrom
