// The public interface of the library: kestrom::pfq (evaluator/pfq.hpp), its
// fatal stop kestrom::Stop with its kinds (common/stop.hpp), where the
// diagnostic records go, kestrom::SinkGuard (common/io.hpp), and many
// evaluations on several threads, kestrom::pfq_many (evaluator/many.hpp), and the
// function wherever it is defined, kestrom::hypergeometric (function/hypergeometric.hpp).
// Installed as <kestrom/kestrom.hpp>.
//
// Include it before system headers that define the macro NSIG (<signal.h>).
#pragma once

#include "common/io.hpp"
#include "common/stop.hpp"
#include "common/types.hpp"
#include "evaluator/many.hpp"
#include "evaluator/pfq.hpp"
#include "function/hypergeometric.hpp"
