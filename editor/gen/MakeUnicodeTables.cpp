// Writes the editor's Unicode tables, as sorted ranges, from the Unicode
// Character Database that the system ships, so that no list is typed by hand.
// Usage: make-unicode-tables EastAsianWidth.txt DerivedGeneralCategory.txt CaseFolding.txt OUT
// Every input line is "FIRST[..LAST] ; FIELD [; FIELD...] # comment".

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One past the last code point, U+10FFFF.
constexpr char32_t kCodeSpace = 0x110000;

// Both ends are inclusive. The code point column is not among the fields, so fields[0] is the
// first property after it.
struct Entry {
    char32_t first;
    char32_t last;
    std::vector<std::string> fields;
};

std::string trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t");
    // Without this, substr would throw on a blank text, as npos is past its end.
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Turns "0041..005A ; Lu # note" into first 0x41, last 0x5A and the one field "Lu". A malformed
// number throws from stoul, which ends the run in main.
std::vector<Entry> readEntries(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path + " (Debian's unicode-data package has it)");
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        // With no '#', find gives npos and the whole line is kept; a line that is all comment
        // becomes empty and is skipped.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        // A line that is not empty gives at least one field, so front() below is valid. A closing
        // ';' adds no empty field at the end.
        for (std::string field; std::getline(parts, field, ';');)
            fields.push_back(trimmed(field));
        const std::string& codes = fields.front();
        const auto dots = codes.find("..");
        const auto first = static_cast<char32_t>(std::stoul(codes.substr(0, dots), nullptr, 16));
        const auto last = dots == std::string::npos ? first : static_cast<char32_t>(std::stoul(codes.substr(dots + 2), nullptr, 16));
        // The upper bound also keeps codeSet's indexing inside its vector.
        if (first > last || last >= kCodeSpace)
            throw std::runtime_error(path + ": no range of code points: " + codes); // NOLINT(performance-inefficient-string-concatenation): once, on failure
        fields.erase(fields.begin());
        entries.push_back({ first, last, std::move(fields) });
    }
    return entries;
}

// The code points whose entries `pick` takes.
std::vector<bool> codeSet(const std::vector<Entry>& entries, const std::function<bool(const Entry&)>& pick)
{
    // One flag for each code point, so the order of the entries doesn't matter and overlapping
    // ones merge.
    std::vector<bool> set(kCodeSpace);
    for (const Entry& entry : entries) {
        if (pick(entry)) {
            for (char32_t code = entry.first; code <= entry.last; ++code)
                set[code] = true;
        }
    }
    return set;
}

// Pads to four digits and grows beyond them: 0x41 gives 0x0041, 0x1F600 stays five digits long.
std::string hex(char32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04lX", static_cast<unsigned long>(code));
    return text;
}

void writeRanges(std::ostream& out, const char* name, const std::vector<bool>& set)
{
    out << "inline constexpr CodeRange " << name << "[] = {\n";
    for (char32_t code = 0; code < kCodeSpace; ++code) {
        if (!set[code])
            continue;
        const char32_t first = code;
        // Stops on the last member of the range; the outer loop then steps past it.
        while (code + 1 < kCodeSpace && set[code + 1])
            ++code;
        out << "    { " << hex(first) << ", " << hex(code) << " },\n";
    }
    out << "};\n";
}

struct Fold {
    char32_t from;
    char32_t to;
};

// Runs of folds a fixed step apart that move by the same amount, such as A-Z
// (step 1) or the upper- and lower-case pairs of Latin Extended-A (step 2).
void writeFoldRuns(std::ostream& out, const std::vector<Fold>& folds)
{
    out << "inline constexpr FoldRun kFoldRuns[] = {\n";
    for (std::size_t i = 0; i < folds.size();) {
        const auto delta = [&](std::size_t at) { return static_cast<long>(folds[at].to) - static_cast<long>(folds[at].from); };
        // The next fold sets the step only if it moves by the same amount. A fold on its own gets
        // step 1, not 0, because foldCase divides by it.
        const char32_t step = i + 1 < folds.size() && delta(i + 1) == delta(i) ? folds[i + 1].from - folds[i].from : 1;
        std::size_t last = i;
        // 0x100 to 0x101 and 0x102 to 0x103 both have delta 1 and lie 2 apart, so they share a
        // run. The code 0x101 between them is off the step, and foldCase leaves it alone.
        while (last + 1 < folds.size() && delta(last + 1) == delta(i) && folds[last + 1].from - folds[last].from == step)
            ++last;
        out << "    { " << hex(folds[i].from) << ", " << hex(folds[last].from) << ", " << static_cast<unsigned long>(step) << ", " << delta(i) << " },\n";
        i = last + 1;
    }
    out << "};\n";
}

// Takes the three inputs in the order of the usage line, then the output path.
void writeTables(char** paths)
{
    const std::vector<Entry> widths = readEntries(paths[0]);
    const std::vector<Entry> categories = readEntries(paths[1]);
    const std::vector<Entry> foldings = readEntries(paths[2]);

    // Marks that combine with the character before, and format characters
    // such as U+200B ZERO WIDTH SPACE: no cell of their own.
    const std::vector<bool> zeroWidth = codeSet(categories, [](const Entry& e) {
        const std::string& category = e.fields.at(0);
        return category == "Mn" || category == "Me" || category == "Cf";
    });
    std::vector<bool> wide = codeSet(widths, [](const Entry& e) { return e.fields.at(0) == "W" || e.fields.at(0) == "F"; });
    for (char32_t code = 0; code < kCodeSpace; ++code)
        wide[code] = wide[code] && !zeroWidth[code]; // a wide combining mark still joins the cell before
    const std::vector<bool> letterOrDigit = codeSet(categories, [](const Entry& e) {
        // The first letter names the major class, so Lu, Ll and Lo all count as letters, and Nl
        // and No as digits along with Nd.
        const char kind = e.fields.at(0).at(0);
        return kind == 'L' || kind == 'N';
    });
    std::vector<Fold> folds;
    for (const Entry& entry : foldings) {
        const std::string& status = entry.fields.at(0);
        // C and S map one character to one. The full foldings (F) can give several, of which stoul
        // would read just the first, and T holds the Turkic special cases.
        if (status == "C" || status == "S")
            folds.push_back({ entry.first, static_cast<char32_t>(std::stoul(entry.fields.at(1), nullptr, 16)) });
    }
    // Ascending order keeps the differences in writeFoldRuns positive and lets foldCase search the
    // runs by their first code.
    std::sort(folds.begin(), folds.end(), [](const Fold& a, const Fold& b) { return a.from < b.from; });

    // The text is built in memory, so the output is opened only once all input has been read and
    // converted.
    std::ostringstream out;
    out << "// Made by make-unicode-tables from the Unicode Character Database; not to be edited.\n";
    writeRanges(out, "kZeroWidth", zeroWidth);
    writeRanges(out, "kWide", wide);
    writeRanges(out, "kLetterOrDigit", letterOrDigit);
    writeFoldRuns(out, folds);
    std::ofstream file(paths[3], std::ios::binary | std::ios::trunc);
    file << out.str();
    // A file that could not be opened fails here too, since the stream keeps its error state.
    if (!file.flush())
        throw std::runtime_error(std::string("cannot write ") + paths[3]);
}

} // namespace

int main(int argc, char** argv)
{
    // The program's name and four paths. Wrong usage exits with 2, a failed run with 1.
    if (argc != 5) {
        std::cerr << "usage: make-unicode-tables EastAsianWidth.txt DerivedGeneralCategory.txt CaseFolding.txt OUT\n";
        return 2;
    }
    try {
        writeTables(argv + 1);
    } catch (const std::exception& error) {
        std::cerr << "make-unicode-tables: " << error.what() << '\n';
        // Leaves no partial table behind for a build to pick up; a table from an earlier run goes
        // as well, even when an input was what failed.
        std::remove(argv[4]);
        return 1;
    }
}
