/*
 * Forks and executes a program for a test, polls a loopback port until something accepts there,
 * and kills and reaps the program when its object is destroyed. The child's pid ties these steps
 * together: once running() has reaped an ended child it drops the pid, so the destructor does not
 * signal a number the kernel may have given to another process. The wait asks running() on each
 * turn, so a program that dies at startup ends it early.
 */
#include "tests/service/child_process_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace codeswap {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& log_file,
                           std::optional<rlimit> files) {
  // Built before fork(), so the child allocates nothing between fork and exec, when another thread
  // of the test may have held the allocator's lock.
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ != 0) return;
  // The signal is tied to the thread that forked, so that thread has to live as long as the child
  // is needed.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int out = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  if (files) setrlimit(RLIMIT_NOFILE, &*files);
  execv(args[0], args.data());
  // Reached only when execv fails; _exit skips the exit handlers and unflushed stdio buffers
  // copied from the test process.
  _exit(127);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && kill(pid_, SIGKILL) == 0) waitpid(pid_, nullptr, 0);
}

bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
  return pid_ > 0;
}

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 makes the kernel choose a free port, which getsockname then reads back.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool wait_until_listening(int port, ChildProcess& child, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (child.running() && std::chrono::steady_clock::now() < deadline) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool up = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (up) {
      // The probe is let go of before the test goes on: the service sees its end and closes,
      // so it holds no place a test that counts connections would miss.
      ::shutdown(fd, SHUT_WR);
      const timeval wait{2, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      char byte;
      while (::recv(fd, &byte, 1, 0) > 0) {
      }
    }
    ::close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void raise_own_descriptor_limit() {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
}

}  // namespace codeswap
