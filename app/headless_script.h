#pragma once
// Drives a headless app from a script, one command a line:
//   wait N | tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 FRAMES
//   wheel up|down X Y | key TEXT | answer TEXT | answer-cancel | answer-yes | answer-no
//   clipboard TEXT | background | settle | screenshot FILE | dump FILE | quit
// Blank lines and lines starting with "#" are skipped. An unknown command or a bad argument
// stops the run with a message naming the line.

#include <istream>
#include <string>

namespace codeswap {

class AppRuntime;

class HeadlessScript {
 public:
  explicit HeadlessScript(AppRuntime& runtime) : runtime_(runtime) {}
  // Returns the exit code: 0 when every command ran.
  int run(std::istream& in, const std::string& name);
  // Runs one command line; false with a message in error() when it is not understood.
  bool execute(const std::string& line);
  bool quit_requested() const { return quit_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string why);
  void frames(int n);
  AppRuntime& runtime_;
  bool quit_ = false;
  std::string error_;
};

}  // namespace codeswap
