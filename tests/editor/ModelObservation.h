#pragma once
// All one can see of an editor model, to tell whether a failed or cancelled
// operation left it as it was.

#include "EditorModel.h"

#include <string>
#include <vector>

// Every line with its own break.
inline std::string bytesOf(const EditorModel& model)
{
    std::string bytes;
    for (int i = 0; i < model.Lines().Count(); ++i)
        (bytes += model.Lines().Line(i)) += lineBreakBytes(model.Lines().BreakAfter(i));
    return bytes;
}

inline std::string placeOf(TextPos pos) { return std::to_string(pos.line) + ":" + std::to_string(pos.byte); }

// Its text, caret, selection and dirty flag; then whether a typed character
// joins the last step, and every state that undoing everything and redoing
// everything again passes through.
inline std::vector<std::string> observe(EditorModel& model)
{
    const auto state = [&] {
        return bytesOf(model) + " caret " + placeOf(model.Caret()) + " anchor " + placeOf(model.Anchor()) + " mode "
            + std::to_string(static_cast<int>(model.SelectionModeNow())) + (model.DirtyFlag() ? " dirty" : "");
    };
    std::vector<std::string> seen { state(), model.SelectedText() };
    model.TypeChar('#');
    seen.push_back(state());
    while (model.UndoAvailable()) {
        model.UndoOne();
        seen.push_back("undone to " + state());
    }
    while (model.RedoAvailable()) {
        model.RedoOne();
        seen.push_back("redone to " + state());
    }
    return seen;
}
