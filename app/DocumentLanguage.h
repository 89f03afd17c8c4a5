#pragma once
// The three languages a document can be coloured as, and what goes with each.

#include <QString>

#include <array>

enum class DocumentLanguage { Html, Java, Perl };

struct LanguageFacts {
    DocumentLanguage language;
    const char* statusText;  // the document window's language panel and radio item
    int saveFilterIndex;     // in the save dialog's filter
    const char* defaultExt;  // added by the save dialog
};

inline constexpr std::array<LanguageFacts, 3> kLanguages = { {
    { DocumentLanguage::Html, "HTML Syntax style", 1, "html" },
    { DocumentLanguage::Java, "Java Syntax style", 2, "java" },
    { DocumentLanguage::Perl, "Perl Syntax style", 3, "pl" },
} };

inline const LanguageFacts& factsOf(DocumentLanguage language) { return kLanguages[static_cast<std::size_t>(language)]; }
