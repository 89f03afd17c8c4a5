#pragma once
// Printing a document's lines on pages, with header and footer lines.

#include "EditorModel.h"
#include "PrintOptions.h"

#include <QFont>

class QPagedPaintDevice;

// Prints `model`'s lines (or its selection, or a range of lines) on `device`
// in `font`, scaled from the screen to the device's resolution.
void printLines(const EditorModel& model, const QFont& font, const TPrintOptions& options, QPagedPaintDevice& device);
