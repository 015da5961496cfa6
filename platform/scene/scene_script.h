#pragma once
// Drives a headless scene from a script, one command a line. The commands every program on the
// scene shares:
//   wait N | tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 FRAMES
//   wheel up|down X Y | key TEXT | answer TEXT | answer-cancel | answer-yes | answer-no | quit
// A program adds its own (a screenshot, a dump, ...) by overriding command(). Blank lines and
// lines starting with "#" are skipped; an unknown command or a bad argument stops the run with
// a message naming the line.

#include <istream>
#include <string>

namespace platform {

class Dialogs;
class Scene;

class SceneScript {
 public:
  // `dialogs` may be null: the answer commands then fail.
  SceneScript(Scene& scene, Dialogs* dialogs) : scene_(scene), dialogs_(dialogs) {}
  virtual ~SceneScript() = default;

  // Returns the exit code: 0 when every command ran, 2 at a line it could not run, whose
  // message goes to standard error after `program`.
  int run(std::istream& in, const std::string& name, const std::string& program);
  // Runs one command line; false with a message in error() when it is not understood.
  bool execute(const std::string& line);
  bool quit_requested() const { return quit_; }
  const std::string& error() const { return error_; }

 protected:
  // A program's own command: true when it ran, false with fail() when it went wrong. The base
  // answers "unknown command".
  virtual bool command(const std::string& name, const std::string& text);
  // One frame of the program.
  virtual void frame() = 0;
  // True once the program was asked to stop (a signal): no more frames or lines.
  virtual bool stopping() const { return false; }

  bool fail(std::string why);
  void frames(int n);
  Scene& scene() { return scene_; }

 private:
  Scene& scene_;
  Dialogs* dialogs_;
  bool quit_ = false;
  std::string error_;
};

}  // namespace platform
