// Every call of tests/data/golden/golden_bits.tsv gives exactly the outcome
// recorded there: the same bits of the result, the same caller's variables,
// the same arrays of the sum and the same records. The file holds our own
// output from before the arithmetic was made faster (see make_golden.cpp).
#include "data/golden/golden_run.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kestrom::golden {
namespace {

TEST(GoldenBits, EveryCallGivesTheRecordedOutcome) {
  const std::string path = std::string(KESTROM_SOURCE_DIR) + "/tests/data/golden/golden_bits.tsv";
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot open " << path;
  std::string line;
  int calls = 0;
  const char* names[] = {"status", "value", "z after", "nsig after", "arrays", "records"};
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = fields_of(line);
    ASSERT_EQ(f.size(), INPUT_FIELDS + 6) << line;
    const GoldenCall c = parse_call(f);
    const std::vector<std::string> got = fields_of(run_outcome(c));
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(got[k], f[INPUT_FIELDS + k]) << c.name << ": " << names[k];
    }
    ++calls;
  }
  EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace kestrom::golden
