#include "platform/render/late_faces.h"

namespace platform {
namespace {

// Every face is in the font folders already.
class LocalFaces final : public LateFaces {
 public:
  void wanted(char32_t) override {}
  std::vector<std::string> take_arrived() override { return {}; }
};

}  // namespace

std::unique_ptr<LateFaces> make_late_faces() { return std::make_unique<LocalFaces>(); }

}  // namespace platform
