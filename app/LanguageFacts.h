#pragma once
// What goes with each language a document can be coloured as.

#include "Languages.h"

#include <array>

struct LanguageFacts {
    Language language;
    const char* statusText; // the document window's language panel and radio item
    int saveFilterIndex;    // in the save dialog's filter
    const char* defaultExt; // added by the save dialog
};

inline constexpr std::array<LanguageFacts, 3> kLanguages = { {
    { Language::Html, "HTML Syntax style", 1, "html" },
    { Language::Java, "Java Syntax style", 2, "java" },
    { Language::Perl, "Perl Syntax style", 3, "pl" },
} };

inline const LanguageFacts& factsOf(Language language) { return kLanguages[static_cast<std::size_t>(language)]; }
