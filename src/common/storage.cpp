#include "common/storage.hpp"

namespace kestrom {

EvalStorage& storage() {
  static thread_local EvalStorage s;
  return s;
}

}  // namespace kestrom
