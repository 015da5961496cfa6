#pragma once
// The one process-wide record of the app's state: stored settings, the catalogue, the open game
// and the player's code for it, the cool-down, the codes of the open game, the click guards,
// the pending dialogs and the action of the next request. Every part of the app reads and
// writes these fields directly.

#include <string>
#include <vector>

#include "platform/json/as_received.h"
#include "platform/scene/instance.h"
#include "platform/time/clock.h"

namespace codeswap {

using platform::AsReceived;

struct AppState {
  // Stored settings ("tot.bin").
  std::string userid = "Email";
  std::string code = "0";
  int android = 0, ios = 0, windowsphone = 0;
  int pc = 0, browser = 0, ps4 = 0, xboxone = 0;
  int contador = 1;

  // Catalogue, one entry per row; nothing clears it while the process runs.
  std::vector<std::string> ids, game, keytype, url, noreciprocal, nouniversal;
  std::vector<AsReceived> totalcodes;
  std::vector<int> image;  // header image per row, -1 none

  // The open game and the player's own code.
  int giveaway = 0;
  std::string key = "0";
  AsReceived idkey = AsReceived::from_integer(0);  // read as a number wherever compared
  int timerm = 600;
  int timers = 0;
  int resubmit = 0;
  platform::DateTime datapaused;

  // Codes of the open game, row-parallel.
  std::vector<AsReceived> codes_idgame, codes_id, codes_iduser;
  std::vector<std::string> codes_code;
  std::vector<double> codes_eachother;
  std::vector<int> codes_added;
  bool codes_unfetched = false;  // the last request for them failed: the list offers to ask again
  int itemid = -1;
  int idcodeadded = 0;

  // Guards and pending dialogs.
  int pucclickar = 1;
  int pucclickar2 = 1;
  int search = 0, msg = 0, msgok = 0, codeok = 0;

  // Requests and their replies.
  std::string action;
  int error = 0;
  int valid = 0;
  platform::InstanceId bto_download = platform::noone;
  // Start-screen restarts in a row asked by an update notice that came without a catalogue.
  int update_restarts = 0;

  void clear_codes() {
    codes_idgame.clear();
    codes_id.clear();
    codes_iduser.clear();
    codes_code.clear();
    codes_eachother.clear();
    codes_added.clear();
  }
};

}  // namespace codeswap
