#include "bench/Process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace Bench {
namespace {

double secondsOf(timeval const& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; }

void writeAll(int descriptor, std::string const& text) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t const written = write(descriptor, text.data() + done, text.size() - done);
    if (written <= 0) return;
    done += std::size_t(written);
  }
}

}  // namespace

Usage runBeside(std::string const& program, std::string const& argument, std::string const& input) {
  std::string const path =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / program).string();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  pid_t const child = fork();
  if (child == 0) {
    int const nowhere = open("/dev/null", O_WRONLY);
    dup2(pipeEnds[0], STDIN_FILENO);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    close(pipeEnds[1]);
    execl(path.c_str(), path.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[0]);
  if (child > 0) writeAll(pipeEnds[1], input);
  close(pipeEnds[1]);
  if (child < 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return {};
  return {WEXITSTATUS(status), secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
          double(usage.ru_maxrss) * 1024};
}

}  // namespace Bench
