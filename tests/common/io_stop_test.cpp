/*
 * Checks the plain and the free-format record writers, the nesting of record captures, and the
 * stop that is thrown with the records written on its way. The record tests read back from a
 * RecordCapture, which has to exist before the first write. The stop tests compare three views of
 * the same text: the captured lines, the list inside the exception, and the one-line message made
 * from it.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/io.hpp"
#include "common/stop.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

TEST(Records, FreeFormatAddsOneBlankColumn) {
  testing::RecordCapture cap;
  // Free format puts one blank in front, so the single leading blank here becomes two, while
  // write_record passes its text on as it is, even when empty.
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
  // The inner capture has ended with its block, so this record must reach the outer one, which saw
  // nothing of "inner".
  write_record("outer");
  ASSERT_EQ(outer.lines.size(), 1u);
  EXPECT_EQ(outer.lines[0], "outer");
}

// A stop writes its records as they come, then throws them with its kind
// and code; the message says why on one line.
TEST(StopRecordsTest, WritesThenCarriesItsRecords) {
  testing::RecordCapture cap;
  try {
    // stop() throws, so FAIL() below is reached only if it returns.
    StopRecords().record("").record(" IP= 3   IQ= 2").free_format(" WHICH  IS").stop(StopKind::pole,
                                                                              "010801");
    FAIL();
  } catch (const Stop& s) {
    const std::vector<std::string> written = {"", " IP= 3   IQ= 2", "  WHICH  IS"};
    EXPECT_EQ(cap.lines, written);
    EXPECT_EQ(s.records(), written);
    EXPECT_EQ(s.kind(), StopKind::pole);
    EXPECT_EQ(s.code(), "010801");
    EXPECT_TRUE(s.has_code());
    // The reason joins the records with runs of blanks cut to one; the empty first record leaves
    // no trace.
    EXPECT_EQ(s.reason(), "IP= 3 IQ= 2 WHICH IS");
    EXPECT_EQ(s.message(" at z(3)"),
              "evaluation stopped at z(3) with stop code 010801: parameter at a pole (IP= 3 IQ= 2 "
              "WHICH IS)");
    EXPECT_EQ(std::string(s.what()),
              "evaluation stopped with stop code 010801: parameter at a pole (IP= 3 IQ= 2 WHICH "
              "IS)");
  }
}

TEST(StopRecordsTest, WithoutCodeOrRecords) {
  const Stop s(StopKind::search_failure, {});
  EXPECT_FALSE(s.has_code());
  EXPECT_EQ(s.reason(), "");
  EXPECT_EQ(s.message(), "evaluation stopped: largest term not found");
}

// Every kind has words of its own.
TEST(StopRecordsTest, EveryKindHasItsText) {
  const StopKind kinds[] = {StopKind::bad_argument,    StopKind::divergent_series,
                            StopKind::pole,            StopKind::out_of_range,
                            StopKind::digit_limit,     StopKind::exactness_bound,
                            StopKind::search_failure,  StopKind::slow_convergence};
  std::set<std::string> texts;
  for (StopKind k : kinds) texts.insert(stop_kind_text(k));
  // The set drops duplicates, so equal sizes mean that no two kinds share a text. A new kind has
  // to be added to the array by hand to be covered.
  EXPECT_EQ(texts.size(), std::size(kinds));
  EXPECT_EQ(texts.count("unknown stop"), 0u);
}

}  // namespace
}  // namespace kestrom
