#pragma once
// Keeping a style file that loading refuses before a save writes over it, so
// that another program's file, or one cut short, is never lost without a word.

#include <QString>

#include <optional>

// When `fileName` is a file that loading refuses, copies its bytes to
// `fileName` + ".bak", replacing an older copy, and returns the copy's name.
// A file that loads, an empty one, a missing one and anything but a regular
// file need no copy: nothing is written, and an older copy stays as it is.
// Throws FileError when the file cannot be read or the copy cannot be made;
// the file itself is never changed.
std::optional<QString> keepRefusedStyleFile(const QString& fileName);
