#pragma once
// The app's five screens and what each places when it starts.

namespace platform {
class Scene;
}

namespace codeswap {

void add_screens(platform::Scene& scene);

}  // namespace codeswap
