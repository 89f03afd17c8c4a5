#pragma once
// The new version of a file while a save writes it beside the file: without a
// name where the file system allows (O_TMPFILE), so that a save killed midway
// leaves nothing behind; elsewhere under a hidden name, ".NAME~PID-N", that
// carries the writer's process id, so that the next save in the folder can
// remove what a killed one left.

#include <string>

// Opens a new file, write only, in the folder of `target`, 0666 through the
// umask and the folder's default ACL. `name` is its hidden name, or empty when
// it has none yet. Returns -1 with errno when it cannot be made.
int openNewVersion(const std::string& target, std::string& name);

// Links the nameless new version open at `fd` under a hidden name beside
// `target` (into `name`), ready to be renamed over it. Returns 0 or the error.
int nameNewVersion(int fd, const std::string& target, std::string& name);

// Removes from `folder` the hidden new versions that the user's saves left
// when their process ended before them. Files of other users, of live
// processes, or of any other name stay; so does everything in the recovery folder,
// whose copies are named alike.
void removeLeftNewVersions(const std::string& folder);
