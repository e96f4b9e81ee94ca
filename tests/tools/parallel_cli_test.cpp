// kestrom --batch on many threads: the output of one thread, line for line,
// with warnings, stops and malformed lines; a batch streamed as it comes;
// write errors on standard output; threads that cannot start.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tool_runner.hpp"

namespace kestrom::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// n lines of values, set-to-zero and precision warnings, comments, blank
// lines and a few slow calls; `tail` is appended.
std::string mixed_batch(int n, const std::string& tail = {}) {
  std::string in = "# a mixed batch\n";
  for (int k = 0; k < n; ++k) {
    const double x = 0.8 * ((k % 37) - 18) / 18.0;
    const double y = 0.5 * ((k % 11) - 5) / 5.0;
    in += "0.5, 1.5 | 2.25 | " + std::to_string(x) + (y < 0 ? "" : "+") + std::to_string(y) + "i\n";
    if (k % 97 == 3) in += " | | 1e-20+0.5i\n";
    if (k % 101 == 5) in += "1 | 2 | 0.25 | 0 0 18\n";
    if (k % 211 == 7) in += "0.5 1.5 2.5 | 3 1.25 | 0.99   # slow\n";
    if (k % 50 == 9) in += "\n";
  }
  return in + tail;
}

TEST(ParallelCli, ManyThreadsPrintWhatOneThreadPrints) {
  struct Case {
    const char* name;
    std::string input;
    int exit_status;
    const char* err_start;
  };
  const Case cases[] = {
      {"every line evaluated", mixed_batch(2000), 0, ""},
      {"a stop, then lines that are not evaluated",
       mixed_batch(1500, "1 1 1 | 1 1 | 1.5\n") + mixed_batch(500), 1,
       "kestrom: evaluation stopped at batch line 1571: series does not converge (IP= 3 IQ= 2 "},
      {"a stop of the 2F1 routes",
       mixed_batch(800, "300.5 -250.25 | 10.3 | 0.5+0.8660254037844386i\n") + mixed_batch(300), 1,
       "kestrom: evaluation stopped at batch line 839: no transformed series converges fast "
       "enough (PFQ AT Z=( 0.50000E+00, 0.86603E+00)"},
      {"a malformed line, then lines that are not evaluated",
       mixed_batch(1200, "1 | 2 | 0.5 | 0 0\n") + mixed_batch(400), 2, "kestrom: line "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun one = run_kestrom({"--batch", "--jobs", "1"}, c.input);
    const ToolRun many = run_kestrom({"--batch", "--jobs", "8"}, c.input);
    const ToolRun every = run_kestrom({"--batch"}, c.input);
    EXPECT_EQ(one.exit_status, c.exit_status);
    EXPECT_EQ(one.err.rfind(c.err_start, 0), 0u) << one.err;
    for (const ToolRun* r : {&many, &every}) {
      EXPECT_EQ(r->exit_status, one.exit_status);
      EXPECT_EQ(r->err, one.err);
      EXPECT_TRUE(r->out == one.out) << "standard output differs from --jobs 1";
    }
    EXPECT_NE(one.out.find("WAS SET TO ZERO"), std::string::npos);
    EXPECT_NE(one.out.find("ACCURATE TO ONLY 15 DIGITS"), std::string::npos);
  }
}

TEST(ParallelCli, ThreadsThatCannotStartLeaveTheRunToOneThread) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
  // 12 MB of address space: room for the program, not for a thread's stack.
  const std::string input = mixed_batch(600, "1 | -2 | 0.5\n") + mixed_batch(100);
  const ToolRun one = run_kestrom({"--batch", "--jobs", "1"}, input);
  const ToolRun limited = run_kestrom({"--batch", "--jobs", "8"}, input, std::chrono::seconds(120),
                                      nullptr, "ulimit -v 12000");
  EXPECT_EQ(one.exit_status, 1);
  EXPECT_EQ(limited.exit_status, one.exit_status);
  EXPECT_EQ(limited.err, one.err);
  EXPECT_TRUE(limited.out == one.out);
}

TEST(ParallelCli, AFailedWriteEndsTheRunWithExitThree) {
  const std::string full = "kestrom: cannot write to standard output: No space left on device\n";
  std::string big;
  for (int k = 0; k < 100000; ++k) big += " | | 0.5\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {"one call", {"--a", "1", "--b", "2", "--z", "0.5"}, ""},
      {"a stop", {"--a", "1", "--b", "-2", "--z", "0.5"}, ""},
      {"the help", {"--help"}, ""},
      {"a batch of 100000 lines", {"--batch"}, big},
      {"a batch on one thread", {"--batch", "--jobs", "1"}, big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = run_kestrom(c.args, c.input, std::chrono::seconds(120), "/dev/full");
    EXPECT_EQ(r.exit_status, 3);
    EXPECT_EQ(r.err.substr(r.err.size() >= full.size() ? r.err.size() - full.size() : 0), full)
        << r.err;
  }
}

// A batch whose standard input cannot be read (a directory) fails with exit 3
// and the reason, instead of ending as an empty batch does.
TEST(ParallelCli, AFailedReadEndsTheBatchWithExitThree) {
  const ToolRun r = run_kestrom({"--batch"}, {}, std::chrono::seconds(60), nullptr, "exec </");
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kestrom: cannot read standard input: Is a directory\n");
}

// A kestrom --batch whose standard input stays open: a line written is
// answered before the next one is sent; the peak resident memory is read
// at its end.
class Session {
 public:
  explicit Session(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> text = {tool_path()};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);
    signal(SIGPIPE, SIG_IGN);
    if (posix_spawn(&pid_, tool_path(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Session() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }

  void send(const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(in_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  // Reads until `lines` whole lines have come, or `wait` has passed.
  std::vector<std::string> read_lines(std::size_t lines, std::chrono::seconds wait) {
    std::vector<std::string> got;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (got.size() < lines) {
      const std::size_t nl = pending_.find('\n');
      if (nl != std::string::npos) {
        got.push_back(pending_.substr(0, nl));
        pending_.erase(0, nl + 1);
        continue;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[65536];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  // Closes standard input, drains the output, waits; the exit status and
  // the peak resident memory in KiB.
  int finish(long& max_rss_kib, std::size_t& lines_after) {
    close(in_);
    in_ = -1;
    lines_after = 0;
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t k = 0; k < n; ++k) lines_after += buffer[k] == '\n';
    }
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    max_rss_kib = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

TEST(ParallelCli, ABatchIsAnsweredAsItComes) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    Session s({"--batch", "--jobs", jobs});
    ASSERT_TRUE(s.started());
    s.send(" | | 1\n");
    EXPECT_EQ(s.read_lines(1, std::chrono::seconds(30)),
              std::vector<std::string>{"2.7182818284590451 0"});
    s.send("1 | 1 | 0.5 | 0 0 20\n");
    EXPECT_EQ(s.read_lines(4, std::chrono::seconds(30)),
              (std::vector<std::string>{"  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
                                        "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
                                        "WILL BE ACCURATE TO ONLY 15 DIGITS",
                                        "1.6487212707001282 0"}));
    long rss = 0;
    std::size_t after = 0;
    EXPECT_EQ(s.finish(rss, after), 0);
    EXPECT_EQ(after, 0u);
  }
}

TEST(ParallelCli, ALongBatchIsHeldInBoundedMemory) {
  // 400 000 lines (3.2 MB) sent 1000 at a time, each thousand answered
  // before the next is sent; held whole with a parsed call per line, they
  // would take some 40 MB.
  Session s({"--batch"});
  ASSERT_TRUE(s.started());
  std::string block;
  for (int k = 0; k < 1000; ++k) block += " | | 0.5\n";
  std::size_t answered = 0;
  for (int k = 0; k < 400; ++k) {
    s.send(block);
    const std::vector<std::string> lines = s.read_lines(1000, std::chrono::seconds(30));
    answered += lines.size();
    if (lines.size() != 1000) break;
  }
  EXPECT_EQ(answered, 400000u);
  long rss = 0;
  std::size_t after = 0;
  EXPECT_EQ(s.finish(rss, after), 0);
  EXPECT_EQ(after, 0u);
  if (!kSanitized) {
    EXPECT_LT(rss, 24 * 1024) << "peak resident memory " << rss << " KiB";
  }
}

// The README's recipe for a batch beyond one machine: GNU parallel cuts the
// input into blocks of whole lines, runs kestrom --batch on each and prints
// the outputs in input order; the result is the output of one run.
TEST(ParallelCli, GnuParallelBlocksGiveTheOutputOfOneRun) {
  if (std::system("command -v parallel >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU parallel is not installed (Debian: parallel)";
  }
  const std::string input = mixed_batch(3000);
  const std::string dir = ::testing::TempDir();
  const std::string in = dir + "/kestrom_parallel_in.txt", out = dir + "/kestrom_parallel_out.txt";
  std::ofstream(in) << input;
  const std::string command = std::string("parallel --will-cite --pipe --keep-order --block 16k -j 4 '") +
                              tool_path() + " --batch --jobs 2' < " + in + " > " + out;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream got(out);
  const std::string text((std::istreambuf_iterator<char>(got)), std::istreambuf_iterator<char>());
  const ToolRun one = run_kestrom({"--batch", "--jobs", "1"}, input);
  EXPECT_EQ(one.exit_status, 0);
  EXPECT_TRUE(text == one.out) << "the blocks' output differs from one run's";
  EXPECT_GT(text.size(), 60000u);
}

}  // namespace
}  // namespace kestrom::testing
