#pragma once
// What a start is asked to do: tintpad [--help] [--version] [--new-instance]
// [+LINE] FILE[:LINE[:COL]]...
// The arguments stay the system's bytes: QCommandLineParser reads them as
// Latin-1, one character a byte, so that every name comes back as it was.

#include "FileToOpen.h"

#include <functional>
#include <string>
#include <vector>

struct CommandLine {
    enum class Request {
        Start,   // the windows, with `files`
        Help,    // the usage on standard output
        Version, // the version on standard output
        Wrong,   // `problem` and the usage on standard error
    };
    Request request = Request::Start;
    bool newInstance = false;
    std::vector<FileToOpen> files;
    std::string problem;
};

// Whether something of that name is in the file system (relative names from the current folder).
using PathExists = std::function<bool(const std::string& path)>;

// `arguments` without the program's name. An argument that names an existing
// file is that file, colons and all; else a ":LINE" or ":LINE:COL" at its end
// says where the caret goes. "+LINE" gives the line of the file after it.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, const PathExists& exists);

extern const char* const kUsage;       // ends in a line break
extern const std::string kVersionLine; // "Tintpad 1.00", with the line break
