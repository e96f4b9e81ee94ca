// kestrom: evaluates pFq(a; b; z) from the shell, one call from the command
// line or many from standard input (--batch), as the series or (--continue)
// as the function. See kestrom --help.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse.hpp"
#include "common/stop.hpp"
#include "evaluator/many.hpp"

namespace {

using kestrom::cli::Call;

// What every call of a run evaluates: the series, or the function (--continue).
struct Evaluate {
  bool function = false;
  bool regularized = false;
};

constexpr int EXIT_STOPPED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_IO = 3;

void to_stderr(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

int usage_error(const std::string& message) {
  to_stderr("kestrom: " + message + "; see kestrom --help\n");
  return EXIT_USAGE;
}

// Standard output, fully buffered; the first failed write is kept and ends
// the run.
class Output {
 public:
  Output() { std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16); }

  void line(std::string_view text) {
    if (failed()) return;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fputc('\n', stdout) == EOF) {
      error_ = errno;
    }
  }
  void text(const std::string& text) {
    if (!failed() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
      error_ = errno;
    }
  }
  void flush() {
    if (!failed() && std::fflush(stdout) != 0) error_ = errno;
  }
  bool failed() const { return error_.has_value(); }

  // Flushes; on a write error says so on standard error and gives the status.
  int finish(int status) {
    flush();
    if (!failed()) return status;
    to_stderr(std::string("kestrom: cannot write to standard output: ") +
              std::strerror(*error_ != 0 ? *error_ : EIO) + "\n");
    return EXIT_IO;
  }

 private:
  std::optional<int> error_;
};

// One call's records and result; after a stop its line on standard error.
// Returns false after a stop.
bool print_outcome(Output& out, const kestrom::PfqOutcome& outcome, const std::string& where) {
  for (const std::string& record : outcome.records) out.line(record);
  if (outcome.stop) {
    out.flush();
    to_stderr("kestrom: " + outcome.stop->message(where) + "\n");
    return false;
  }
  char result[64];
  const int n = std::snprintf(result, sizeof result, "%.17g %.17g", outcome.value.real(),
                              outcome.value.imag());
  out.line(std::string_view(result, static_cast<std::size_t>(n)));
  return true;
}

kestrom::PfqCall engine_call(const Call& call, Evaluate what) {
  kestrom::PfqCall c;
  c.z = call.z;
  c.lnpfq = call.lnpfq;
  c.nterms = call.nterms;
  c.nsig = call.nsig;
  c.function = what.function;
  c.regularized = what.regularized;
  return c;
}

void fill(kestrom::ManySlot& slot, const Call& call, Evaluate what) {
  slot.parameters.assign(call.a.begin(), call.a.end());
  slot.parameters.insert(slot.parameters.end(), call.b.begin(), call.b.end());
  slot.call = engine_call(call, what);
  slot.call.a = std::span<const kestrom::Complex>(slot.parameters.data(), call.a.size());
  slot.call.b =
      std::span<const kestrom::Complex>(slot.parameters.data() + call.a.size(), call.b.size());
}

// The lines of standard input as they arrive, read in blocks: only the
// lines not yet taken and one block are held.
class LineReader {
 public:
  enum class Got { line, later, end };

  // The next line, without its newline (the view lasts until the next call).
  // Without may_wait, Got::later when no whole line has arrived yet.
  Got next(std::string_view& line, bool may_wait, Output& out) {
    for (;;) {
      const std::size_t nl = buffer_.find('\n', start_);
      if (nl != std::string::npos) {
        line = std::string_view(buffer_).substr(start_, nl - start_);
        start_ = nl + 1;
        return Got::line;
      }
      if (eof_) {
        if (start_ == buffer_.size()) return Got::end;
        line = std::string_view(buffer_).substr(start_);  // no newline at the end
        start_ = buffer_.size();
        return Got::line;
      }
      if (!may_wait) {
        pollfd p{0, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return Got::later;
      } else {
        out.flush();  // what is answered shows before the wait for more
      }
      read_block();
    }
  }

 private:
  void read_block() {
    buffer_.erase(0, start_);
    start_ = 0;
    constexpr std::size_t block = 1 << 16;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + block);
    ssize_t n = -1;
    do {
      n = read(0, buffer_.data() + old, block);
    } while (n < 0 && errno == EINTR);
    buffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n == 0) eof_ = true;
    if (n < 0) {
      // The lines before the failure are still answered; the run then fails.
      read_error_ = errno;
      eof_ = true;
    }
  }

 public:
  // errno of a failed read of standard input, if one ended the input.
  const std::optional<int>& read_error() const { return read_error_; }

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool eof_ = false;
  std::optional<int> read_error_;
};

// The batch as calls of the engine: a line is parsed when the engine asks
// for it; a malformed line ends the input there.
class BatchFeed final : public kestrom::CallFeed {
 public:
  BatchFeed(Output& out, Evaluate what) : out_(out), what_(what) {}

  Next next(kestrom::ManySlot& slot, bool may_wait) override {
    for (;;) {
      std::string_view line;
      const LineReader::Got got = reader_.next(line, may_wait, out_);
      if (got == LineReader::Got::end) return Next::end;
      if (got == LineReader::Got::later) return Next::later;
      ++number_;
      kestrom::cli::Parsed<std::optional<Call>> parsed = kestrom::cli::parse_batch_line(line);
      if (!parsed.ok()) {
        malformed_ = "line " + std::to_string(number_) + ": " + parsed.error;
        return Next::end;
      }
      if (!parsed.value) continue;
      fill(slot, *parsed.value, what_);
      slot.tag = number_;
      return Next::call;
    }
  }

  bool deliver(std::size_t, kestrom::ManySlot& slot) override {
    if (!print_outcome(out_, slot.outcome, " at batch line " + std::to_string(slot.tag))) {
      stopped_ = true;
      return false;
    }
    return !out_.failed();
  }

  void idle() override { out_.flush(); }

  bool stopped() const { return stopped_; }
  const std::optional<std::string>& malformed() const { return malformed_; }
  const std::optional<int>& read_error() const { return reader_.read_error(); }

 private:
  Output& out_;
  Evaluate what_;
  LineReader reader_;
  std::size_t number_ = 0;
  bool stopped_ = false;
  std::optional<std::string> malformed_;
};

int run_batch(unsigned jobs, Evaluate what) {
  Output out;
  BatchFeed feed(out, what);
  kestrom::ManyOptions options;
  options.threads = jobs;
  options.end_at_first_stop = true;
  kestrom::evaluate_many(feed, options);
  if (out.failed()) return out.finish(0);
  if (feed.stopped()) return out.finish(EXIT_STOPPED);
  const int status = out.finish(0);
  if (status != 0) return status;
  if (feed.malformed()) return usage_error(*feed.malformed());
  if (feed.read_error()) {
    to_stderr(std::string("kestrom: cannot read standard input: ") +
              std::strerror(*feed.read_error()) + "\n");
    return EXIT_IO;
  }
  return 0;
}

int run_single(const Call& call, Evaluate what) {
  Output out;
  kestrom::PfqCall c = engine_call(call, what);
  c.a = call.a;
  c.b = call.b;
  const bool ok = print_outcome(out, kestrom::evaluate_call(c), "");
  return out.finish(ok ? 0 : EXIT_STOPPED);
}

}  // namespace

int main(int argc, char** argv) {
  const kestrom::cli::Parsed<kestrom::cli::Options> parsed =
      kestrom::cli::parse_command_line(argc, argv);
  if (!parsed.ok()) return usage_error(parsed.error);

  const Evaluate what{parsed.value.function, parsed.value.regularized};
  switch (parsed.value.mode) {
    case kestrom::cli::Options::Mode::help: {
      Output out;
      out.text(kestrom::cli::help_text());
      return out.finish(0);
    }
    case kestrom::cli::Options::Mode::batch:
      return run_batch(parsed.value.jobs, what);
    case kestrom::cli::Options::Mode::single:
      break;
  }
  return run_single(parsed.value.call, what);
}
