// Renders the app's round logo (an SVG of the asset folder) as the PNG icons that desktops ask
// for: render_icon SVG OUT_DIR SIZE... writes OUT_DIR/SIZE/codeswap.png for each size.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_icon SVG OUT_DIR SIZE...\n");
    return 2;
  }
  if (IMG_Init(IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "render_icon: %s\n", IMG_GetError());
    return 1;
  }
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / argv[i];
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string out = (folder / "codeswap.png").string();
    if (!icon || IMG_SavePNG(icon, out.c_str()) != 0) {
      std::fprintf(stderr, "render_icon: %s: %s\n", out.c_str(), IMG_GetError());
      status = 1;
    }
    if (icon) SDL_FreeSurface(icon);
  }
  IMG_Quit();
  return status;
}
