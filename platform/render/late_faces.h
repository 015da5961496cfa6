#pragma once
// Fallback faces that are not at hand when the program starts. On the desktop every face is in
// the font folders from the start; a page leaves its large CJK and colour emoji faces on its
// server and fetches each the first time a text needs a character of it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class LateFaces {
 public:
  virtual ~LateFaces() = default;
  // A character that neither a font nor any fallback face at hand has: a face that has it may
  // be on its way after this call.
  virtual void wanted(char32_t c) = 0;
  // The files of the faces that arrived since the last call, in the order they came.
  virtual std::vector<std::string> take_arrived() = 0;
};

// The build's own: none on the desktop; in a page, the faces the page's server offers.
std::unique_ptr<LateFaces> make_late_faces();

// For tests: records what was wanted; a test hands over faces through `arrived`.
class ManualLateFaces final : public LateFaces {
 public:
  void wanted(char32_t c) override { asked.push_back(c); }
  std::vector<std::string> take_arrived() override { return std::exchange(arrived, {}); }

  std::vector<char32_t> asked;
  std::vector<std::string> arrived;
};

}  // namespace platform
