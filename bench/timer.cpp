// SPDX-License-Identifier: MIT

// Runs one program as a child and reports what it cost:
//
//   quillpost_timer STDIN STDOUT STDERR PROGRAM ARGS...
//
// prints "<wall ns> <user us> <sys us> <peak RSS KiB> <exit code>".
//
// The benchmark starts every measured run through this small launcher rather
// than from Python: a child's peak RSS includes the memory of the process it
// was spawned from (the address space it ran in until exec), which for the
// Python driver is some 20 MiB, for this program far less than any C++
// program's own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: quillpost_timer STDIN STDOUT STDERR PROGRAM ARGS...\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, argv[1], O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = 0;
  if (posix_spawn(&child, argv[4], &actions, nullptr, argv + 4, environ) != 0) {
    std::perror("posix_spawn");
    return 2;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    return 2;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const long long wall = (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
  const long long user = usage.ru_utime.tv_sec * 1000000LL + usage.ru_utime.tv_usec;
  const long long sys = usage.ru_stime.tv_sec * 1000000LL + usage.ru_stime.tv_usec;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%lld %lld %lld %ld %d\n", wall, user, sys, usage.ru_maxrss, code);
  return 0;
}
