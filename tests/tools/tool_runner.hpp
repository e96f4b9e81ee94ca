// Runs the built kestrom program as a user would: arguments, standard input,
// and its exit status, standard output and standard error apart.
//
// Every tests/tools/*_test.cpp is compiled with KESTROM_TOOL, the path of the
// program, and built after it (tests/tools/extra.cmake). A new end-to-end test
// includes this header and runs a table of ToolCase through check_tool_case,
// or calls run_kestrom directly.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kestrom::testing {

struct ToolRun {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
  bool timed_out = false;

  // Standard output split into lines (without their newlines).
  std::vector<std::string> out_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
};

inline const char* tool_path() {
#ifdef KESTROM_TOOL
  return KESTROM_TOOL;
#else
  return nullptr;
#endif
}

// Runs the program with `args`, feeding it `input` on standard input, and
// waits at most `timeout` for it. With `stdout_path`, standard output goes
// to that file instead (run.out stays empty). With `shell_prefix`, the
// program runs as `sh -c "<prefix>; exec kestrom ..."` (to set limits).
inline ToolRun run_kestrom(const std::vector<std::string>& args, const std::string& input = {},
                           std::chrono::seconds timeout = std::chrono::seconds(120),
                           const char* stdout_path = nullptr, const char* shell_prefix = nullptr) {
  ToolRun run;
  const char* tool = tool_path();
  if (tool == nullptr) {
    ADD_FAILURE() << "KESTROM_TOOL is not defined: the kestrom program is not built";
    return run;
  }
  const char* path = shell_prefix != nullptr ? "/bin/sh" : tool;

  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  if (stdout_path != nullptr) {
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path, O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }

  std::vector<std::string> argv_text;
  if (shell_prefix != nullptr) {
    argv_text = {"/bin/sh", "-c", std::string(shell_prefix) + "; exec \"$0\" \"$@\"", tool};
  } else {
    argv_text.emplace_back(tool);
  }
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned != 0) {
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(err_pipe[0]);
    ADD_FAILURE() << "posix_spawn " << path << ": " << std::strerror(spawned);
    return run;
  }

  // Feed standard input and drain both outputs together, so that no pipe fills up.
  signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  int in_fd = in_pipe[1];
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (out_fd >= 0 || err_fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {{in_fd, POLLOUT, 0}, {out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (in_fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in_fd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
    for (int k = 1; k <= 2; ++k) {
      int& fd = k == 1 ? out_fd : err_fd;
      if (fd >= 0 && (fds[k].revents & (POLLIN | POLLERR | POLLHUP))) {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
          (k == 1 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
        } else {
          close(fd);
          fd = -1;
        }
      }
    }
  }
  for (int fd : {in_fd, out_fd, err_fd}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  EXPECT_FALSE(run.timed_out) << path << " ran longer than " << timeout.count() << " s";
  return run;
}

// One end-to-end case: what the program is given and what it must answer.
// `out` is standard output line by line. A line written "~ RE IM" stands for
// a result line: two numbers printed with %.17g, each within `rel` of RE and
// IM relative to the modulus of RE + i IM. Every other line must match exactly.
struct ToolCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;             // standard input (batch mode)
  int exit_status;
  std::vector<std::string> out;  // standard output
  std::string err;               // the whole of standard error
  double rel = 1e-13;
};

// Parses a result line "RE IM" printed with %.17g; false when it is not one.
// With strict = false any two numbers do.
inline bool parse_result_line(const std::string& line, std::complex<double>& value,
                              bool strict = true) {
  std::istringstream in(line);
  double re = 0, im = 0;
  std::string rest;
  if (!(in >> re >> im) || (in >> rest)) return false;
  char text[80];
  std::snprintf(text, sizeof text, "%.17g %.17g", re, im);
  if (strict && line != text) return false;
  value = {re, im};
  return true;
}

// Runs one case and checks exit status, standard error and standard output.
inline void check_tool_case(const ToolCase& c) {
  SCOPED_TRACE(c.name);
  const ToolRun run = run_kestrom(c.args, c.input);
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.err, c.err);

  const std::vector<std::string> lines = run.out_lines();
  ASSERT_EQ(lines.size(), c.out.size()) << "standard output:\n" << run.out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& want = c.out[k];
    if (want.rfind("~ ", 0) != 0) {
      EXPECT_EQ(lines[k], want) << "line " << k + 1;
      continue;
    }
    std::complex<double> expected, got;
    ASSERT_TRUE(parse_result_line(want.substr(2), expected, false)) << "bad table line " << want;
    ASSERT_TRUE(parse_result_line(lines[k], got)) << "line " << k + 1 << " is no result: "
                                                 << lines[k];
    const double scale = std::abs(expected);
    const double err = scale == 0 ? std::abs(got) : std::abs(got - expected) / scale;
    EXPECT_LE(err, c.rel) << "line " << k + 1 << ": " << lines[k];
  }
}

}  // namespace kestrom::testing
