// Reads calls "p q a... b... z" (complex numbers as RE IM pairs) from standard input, one a line,
// and writes for each "RE IM SECONDS RECORDS LAST" (NaN NaN on a stop; LAST the last record
// written, blanks as '_', or '-'): the program the accuracy
// script reference/function_accuracy.py runs against mpmath.
#include "function/hypergeometric.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main() {
  using kestrom::Complex;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    int p = 0, q = 0;
    in >> p >> q;
    auto read = [&in] {
      double re = 0, im = 0;
      in >> re >> im;
      return Complex(re, im);
    };
    std::vector<Complex> a, b;
    for (int i = 0; i < p; ++i) a.push_back(read());
    for (int i = 0; i < q; ++i) b.push_back(read());
    const Complex z = read();
    int records = 0;
    std::string last = "-";
    kestrom::SinkGuard guard([&](std::string_view r) {
      ++records;
      last.assign(r);
      for (char& ch : last) ch = ch == ' ' ? '_' : ch;
    });
    Complex v(NAN, NAN);
    const auto t0 = std::chrono::steady_clock::now();
    try {
      v = kestrom::hypergeometric(a, b, z);
    } catch (const kestrom::Stop&) {
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%.17g %.17g %.3e %d %s\n", v.real(), v.imag(), s, records, last.c_str());
  }
}
