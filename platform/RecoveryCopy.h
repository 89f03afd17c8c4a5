#pragma once
// Where the old bytes of a file go when a save could neither finish nor put
// them back: a private folder of the user's ($XDG_STATE_HOME/tintpad/recovery,
// or ~/.local/state/tintpad/recovery), 0700, each copy a new file of 0600.

#include <string>
#include <string_view>

// The recovery folder, made where it is missing; empty when it cannot be.
std::string recoveryFolder();
// Whether `folder` is the recovery folder (which this does not make).
bool isRecoveryFolder(const std::string& folder);

// Writes `bytes` to a new file in the recovery folder named after `path` and
// returns its path; empty when that fails too.
std::string keepRecoveryCopy(const std::string& path, std::string_view bytes);
