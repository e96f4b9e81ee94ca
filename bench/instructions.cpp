// One case of bench/cases.hpp, evaluated by pfq with its records dropped, for
// callgrind (scripts/instructions.sh): `measured` holds one call, the first
// of the process ("cold") or one after an identical call ("warm").
//   instructions            lists the case names
//   instructions NAME MODE  runs the case, MODE cold or warm
#include <kestrom.hpp>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "cases.hpp"

namespace {

using kestrom::bench::Problem;

void call(const Problem& p) {
  kestrom::Complex z = p.z;
  int nsig = 15;
  try {
    volatile double x =
        kestrom::pfq(p.a.data(), p.b.data(), p.ip(), p.iq(), z, p.lnpfq, 0, nsig).real();
    (void)x;
  } catch (const kestrom::Stop&) {
  }
}

}  // namespace

[[gnu::noinline]] void measured(const Problem& p) { call(p); }
[[gnu::noinline]] void warmup(const Problem& p) { call(p); }

int main(int argc, char** argv) {
  const auto cases = kestrom::bench::benchmark_cases();
  if (argc < 3) {
    for (const auto& c : cases) std::printf("%s\n", c.name.c_str());
    return 0;
  }
  kestrom::SinkGuard quiet([](std::string_view) {});
  for (const auto& c : cases) {
    if (c.name != argv[1]) continue;
    if (std::strcmp(argv[2], "warm") == 0) warmup(c.problem);
    measured(c.problem);
    return 0;
  }
  std::fprintf(stderr, "instructions: no case %s\n", argv[1]);
  return 2;
}
