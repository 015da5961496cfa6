#pragma once
// Drives a headless gallery from a script, with the commands the app's scripts use, one a line:
//   wait N | tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 FRAMES
//   wheel up|down X Y | key TEXT | answer TEXT | answer-cancel | answer-yes | answer-no
//   clipboard TEXT | background | settle | screenshot FILE | dump FILE | quit
// The gallery sends no requests, so settle has nothing to wait for. Blank lines and lines
// starting with "#" are skipped; an unknown command or a bad argument stops the run with a
// message naming the line.

#include <istream>
#include <sstream>
#include <string>

namespace gallery {

class GalleryRuntime;

class GalleryScript {
 public:
  explicit GalleryScript(GalleryRuntime& runtime) : runtime_(runtime) {}
  // Returns the exit code: 0 when every command ran, 2 at a line it could not run.
  int run(std::istream& in, const std::string& name);
  // Runs one command line; false with a message in error() when it is not understood.
  bool execute(const std::string& line);
  bool quit_requested() const { return quit_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string why);
  void frames(int n);
  bool pointer(const std::string& command, std::istringstream& args);
  bool drag(std::istringstream& args);
  bool wheel(std::istringstream& args);
  bool key(const std::string& text);
  bool answer(const std::string& command, const std::string& text);
  bool dump(const std::string& path);

  GalleryRuntime& runtime_;
  bool quit_ = false;
  std::string error_;
};

}  // namespace gallery
