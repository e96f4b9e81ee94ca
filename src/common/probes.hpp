// Limits of the double arithmetic, found by probing it.
#pragma once

namespace kestrom {

// Passes of the decade loop t = 0.1*0.1; while (t > 0) t *= 0.1 (322 with
// IEEE doubles and gradual underflow). conv21's DECLIM is this count,
// arydiv's TENMAX and cgamma's decade count are one more.
int decade_passes();

// The machine epsilon found by halving until 1 + e == 1 (2^-52).
double machine_eps();

// -ln(0.1^(decade_passes() + 1)): the underflow end of the exponential (743.75).
double explim();

// ln of the largest finite double (709.78), the overflow end of exp.
double ln_max_double();

}  // namespace kestrom
