/*
 * Turns a short language name into a new highlighter owned by the caller; matching is
 * case-sensitive, so "Java" gives nullptr.
 */
#include "Languages.h"

#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "PerlSyn.h"

std::unique_ptr<TCustomHighlighter> makeHighlighter(std::string_view name)
{
    if (name == "html")
        return std::make_unique<THtmlSyn>();
    if (name == "java")
        return std::make_unique<TJavaSyn>();
    if (name == "perl")
        return std::make_unique<TPerlSyn>();
    return nullptr;
}
