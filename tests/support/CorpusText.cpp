/*
 * Reads a language's corpus file whole, as bytes, and then cuts it to the configured size.
 */
#include "CorpusText.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::optional<std::string> corpusText(const std::string& language)
{
    const char* dir = std::getenv("TINTPAD_CORPUS_DIR");
    if (!dir)
        return std::nullopt;
    const std::string path = std::string(dir) + "/" + language + (language == "perl" ? ".pl" : "." + language);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // strtoull gives 0 for text that is no number, which leaves an empty string, not nullopt; a
    // limit above the size changes nothing.
    if (const char* limit = std::getenv("TINTPAD_CORPUS_BYTES"))
        text.resize(std::min<std::size_t>(text.size(), std::strtoull(limit, nullptr, 10)));
    return text;
}
