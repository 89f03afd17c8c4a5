#pragma once
// Faults that a test sets up in a forked child, so that namespaces, mounts and
// limits never reach the test runner or the machine. No Qt, no GoogleTest.

#include <cstddef>
#include <functional>
#include <string>

// Thrown in the child when this machine cannot set the fault up.
struct CannotSetUp {
    std::string reason;
};

// `what` and the text of errno.
std::string because(const char* what);

// Makes the child root of its own mount namespace, through a user namespace of
// its own where it has one, so that it may mount without changing the machine's mounts.
void enterOwnMountNamespace();
// Enters its own mount namespace and mounts a 64 KiB tmpfs on `folder`.
void mountSmallDisk(const std::string& folder);
// Writes `path` until the file system has no room left.
void fill(const std::string& path);
// Makes the kernel refuse every positioned write (pwrite) of the child with EIO.
void refusePositionedWrites();
// Makes the kernel refuse every setting of an extended attribute on a
// descriptor (fsetxattr) with EPERM, as for one that only a privileged user may set.
void refuseAttributeWrites();
// Makes the kernel refuse every open of a nameless file (O_TMPFILE) with
// EOPNOTSUPP, as a file system without them does.
void refuseNamelessFiles();

// Lets the child map at most `more` bytes beyond what it has mapped now
// (RLIMIT_AS), so that an allocation past them fails. Not under the address
// sanitizer, whose shadow memory needs more address space than any such limit.
void limitAddressSpace(std::size_t more);

// Runs `body` in a forked child and returns its text, or "skip: REASON" when it
// threw CannotSetUp. Anything else the child throws comes back as "unexpected error: ...".
std::string inChild(const std::function<std::string()>& body);
