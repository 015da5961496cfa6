#include "app/app_runner.h"
#include "app/app_settings.h"
#include "app/gallery_handover.h"

int main(int argc, char** argv) {
  codeswap::AppSettings settings;
  if (const int code = codeswap::parse_settings(argc, argv, settings); code >= 0) return code;
  if (settings.gallery) return codeswap::run_gallery_instead(settings);
  return codeswap::run_app(std::move(settings));
}
