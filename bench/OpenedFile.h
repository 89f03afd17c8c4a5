#pragma once
// The program's main window, shown, with one file opened in it as the command
// line opens it, up to the end of the first paint of its editor that shows
// text (an empty window painted while its file is still read does not count;
// the first lines of a large one, shown while the rest is read, do), and up to
// the paint of the whole text.

#include "mainf.h"

#include <memory>
#include <string>

class PaintWatch;
class TCustomEditor;

class OpenedFile {
public:
    // Null when the file did not open or its editor was never painted.
    static std::unique_ptr<OpenedFile> OpenAndPaint(PaintWatch& watch, const std::string& path);
    ~OpenedFile(); // closes without asking about what was typed
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    TCustomEditor& Editor() const;
    // Seconds from the start of the opening to the end of the first paint
    // that showed text, and of the first that showed the whole.
    double FirstPaint() const { return firstPaint_; }
    double WholePaint() const { return wholePaint_; }
    // Ctrl+End, up to the end of the paint of the last screen. False when it never came.
    bool GoToEnd(PaintWatch& watch);

private:
    OpenedFile() = default;

    TMainForm main_;
    double firstPaint_ = 0;
    double wholePaint_ = 0;
};
