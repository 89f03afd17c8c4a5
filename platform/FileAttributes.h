#pragma once
// A file's extended attributes, its POSIX ACL among them (system.posix_acl_access).

#include <string>

// Gives the file open at `to` exactly the extended attributes of the file at
// `from`: copies each, and removes those `to` has of its own (such as an ACL
// inherited from its folder). False when any of them cannot be read, set or
// removed; `to` may then hold some of them.
bool copyAttributes(const std::string& from, int to);
