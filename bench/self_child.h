// The window benchmarks run the program in a child process: the bench itself started again
// with a switch that selects the program's part.
#pragma once

#include <unistd.h>

// Starts `self` with the one argument `part`, its standard output into a pipe whose reading
// end goes to `output`. Returns the child's process id, negative when fork failed (the pipe
// then reads empty); -1 in both when not even the pipe could be made.
inline pid_t StartSelf(const char* self, const char* part, int& output) {
  output = -1;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execl(self, self, part, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  output = pipe_ends[0];
  return pid;
}
