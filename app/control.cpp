#include "app/control.h"

#include "app/app.h"
#include "app/settings_file.h"

namespace codeswap {

void controller_startup(AppState& s) {
  s.pucclickar = 1;
  s.pucclickar2 = 1;
  s.userid = "Email";
  s.code = "0";
  s.msg = s.search = s.msgok = s.codeok = 0;
  s.itemid = -1;
  s.clear_codes();
  s.pc = s.browser = s.ps4 = s.xboxone = 0;
  // A desktop build counts as the Windows desktop, which reports itself as Android.
  using platform::OsType;
  switch (app().services.system.type) {
    case OsType::kWindowsDesktop:
    case OsType::kAndroid: s.android = 1, s.ios = 0, s.windowsphone = 0; break;
    case OsType::kIos: s.android = 0, s.ios = 1, s.windowsphone = 0; break;
    case OsType::kWindowsPhone: s.android = 0, s.ios = 0, s.windowsphone = 1; break;
    case OsType::kOther: break;
  }
  if (!load_settings(s)) s.contador = 1;
}

void control::on_create() { controller_startup(app().state); }

}  // namespace codeswap
