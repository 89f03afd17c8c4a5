#include "PerlSyn.h"

#include "PerlTables.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kLanguageName = "Perl";
constexpr const char* kDefaultFilter = "Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi";

// Every control character and the space, but NUL, LF and CR, which have routines of their own.
constexpr ByteTable kBlankChars = makeByteTable([](int c) { return c >= 1 && c <= 32 && c != '\n' && c != '\r'; });

// What may follow "$" in a two-character punctuation variable such as "$_",
// "$1" or "$@". Not the comma: "$," is "$" and ",".
constexpr ByteTable kPunctuationVariableChars = makeByteTable([](int c) {
    return (c >= '!' && c <= '+') || (c >= '-' && c <= '@') || (c >= '[' && c <= ']') || c == '_' || c == '`' || c == '|'
        || c == '~';
});

// The letters of the "$^X" variables the scanner knows.
constexpr ByteTable kCaretVariableChars
    = makeByteTable([](int c) { return std::string_view("ADFILPTWX").find(static_cast<char>(c)) != std::string_view::npos; });

// Hex digits, "x" and "X" for 0x, "_" for 1_000, "." and "-" for 3.14 and 1e-5.
constexpr ByteTable kNumberChars = makeByteTable([](int c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'X' || c == 'x' || c == '_' || c == '.' || c == '-';
});

constexpr bool endsLine(unsigned char c) { return c == '\0' || c == '\n' || c == '\r'; }

// An operator and the characters that may follow it, each making a longer one.
struct Operator {
    std::string_view text;
    std::string_view followers;
};

// The operators that grow. An operator is the longest that the line holds,
// grown one character at a time: "<", "<=", "<=>". The characters that start
// these go to scanOperator; the other punctuation stands alone.
// clang-format off
constexpr Operator kOperators[] = {
    { "!", "=~" }, { "&", "&=" }, { "&&", "=" }, { "*", "*=" }, { "**", "=" }, { "+", "+=" }, { "-", "-=>" },
    { ".", ".=" }, { "..", "." }, { "/", "=" }, { ":", ":" }, { "<", "<=" }, { "<<", "=" }, { "<=", ">" },
    { "=", "=>~" }, { ">", ">=" }, { ">>", "=" }, { "^", "=" }, { "|", "|=" }, { "||", "=" },
};
// clang-format on

constexpr std::size_t kOperatorCount = std::size(kOperators);

// The entry of `text` in kOperators; kOperatorCount for an operator that grows no further.
constexpr std::size_t operatorEntry(std::string_view text)
{
    for (std::size_t i = 0; i < kOperatorCount; ++i)
        if (kOperators[i].text == text)
            return i;
    return kOperatorCount;
}

// The entry that each byte starts; kOperatorCount where it starts none.
constexpr ByteTable kOperatorStart = makeByteTable([](int c) {
    const char text[] = { static_cast<char>(c) };
    return operatorEntry(std::string_view(text, 1));
});

constexpr std::uint8_t kEnds = 255;

// For each entry and byte, the entry that the operator grows into with the
// byte, or kEnds where the byte does not follow it: one look per character.
constexpr auto kOperatorGrowth = [] {
    std::array<ByteTable, kOperatorCount> growth {};
    for (std::size_t i = 0; i < kOperatorCount; ++i) {
        const Operator& op = kOperators[i];
        growth[i].fill(kEnds);
        for (const char follower : op.followers) {
            char grown[3] = {};
            if (op.text.size() >= std::size(grown))
                throw "operator too long to grow";
            std::copy(op.text.begin(), op.text.end(), grown);
            grown[op.text.size()] = follower;
            growth[i][static_cast<unsigned char>(follower)]
                = static_cast<std::uint8_t>(operatorEntry(std::string_view(grown, op.text.size() + 1)));
        }
    }
    return growth;
}();

} // namespace

constexpr TPerlSyn::RoutineTable TPerlSyn::makeRoutines()
{
    constexpr RoutineRange<Routine> kRanges[] = {
        { 0, 0, &TPerlSyn::scanLineEnd },
        { 1, 9, &TPerlSyn::scanBlanks },
        { '\n', '\n', &TPerlSyn::scanLineFeed },
        { 11, 12, &TPerlSyn::scanBlanks },
        { '\r', '\r', &TPerlSyn::scanCarriageReturn },
        { 14, 32, &TPerlSyn::scanBlanks },
        { '!', '!', &TPerlSyn::scanOperator },
        { '"', '"', &TPerlSyn::scanDoubleQuoted },
        { '#', '#', &TPerlSyn::scanComment },
        { '$', '$', &TPerlSyn::scanDollar },
        { '%', '%', &TPerlSyn::scanPercentOrX },
        { '&', '&', &TPerlSyn::scanOperator },
        { '\'', '\'', &TPerlSyn::scanSingleQuoted },
        { '(', ')', &TPerlSyn::scanSingleSymbol },
        { '*', '+', &TPerlSyn::scanOperator },
        { ',', ',', &TPerlSyn::scanSingleSymbol },
        { '-', '-', &TPerlSyn::scanOperator },
        { '.', '.', &TPerlSyn::scanNumber },
        { '/', '/', &TPerlSyn::scanOperator },
        { '0', '9', &TPerlSyn::scanNumber },
        { ':', ':', &TPerlSyn::scanOperator },
        { ';', ';', &TPerlSyn::scanSingleSymbol },
        { '<', '>', &TPerlSyn::scanOperator },
        { '?', '?', &TPerlSyn::scanSingleSymbol },
        { '@', 'Z', &TPerlSyn::scanWord },
        { '[', ']', &TPerlSyn::scanSingleSymbol },
        { '^', '^', &TPerlSyn::scanOperator },
        { '_', '_', &TPerlSyn::scanWord },
        { '`', '`', &TPerlSyn::scanInvalid },
        { 'a', 'w', &TPerlSyn::scanWord },
        { 'x', 'x', &TPerlSyn::scanPercentOrX },
        { 'y', 'z', &TPerlSyn::scanWord },
        { '{', '{', &TPerlSyn::scanSingleSymbol },
        { '|', '|', &TPerlSyn::scanOperator },
        { '}', '~', &TPerlSyn::scanSingleSymbol },
        { 127, 255, &TPerlSyn::scanInvalid },
    };
    return makeRoutineTable(kRanges);
}

constexpr TPerlSyn::RoutineTable TPerlSyn::routines_ = makeRoutines();

TPerlSyn::TPerlSyn()
    : LineScanner(kPerlTokenKindNames)
    , commentAttri_(addAttribute("Comment", { fsItalic }))
    , identifierAttri_(addAttribute("Identifier"))
    , invalidAttri_(addAttribute("Illegal char"))
    , keyAttri_(addAttribute("Reserved word", { fsBold }))
    , numberAttri_(addAttribute("Number"))
    , operatorAttri_(addAttribute("Operator"))
    , pragmaAttri_(addAttribute("Pragma", { fsBold }))
    // Blanks are drawn in the background colour.
    , spaceAttri_(addAttribute("Space", {}, clWindow))
    , stringAttri_(addAttribute("String"))
    , symbolAttri_(addAttribute("Symbol"))
    , variableAttri_(addAttribute("Variable", { fsBold }))
{
    InstallChangeHandler();
    bindKinds({
        { Kind::Comment, commentAttri_ },
        { Kind::Identifier, identifierAttri_ },
        { Kind::Key, keyAttri_ },
        { Kind::Number, numberAttri_ },
        { Kind::Operator, operatorAttri_ },
        { Kind::Pragma, pragmaAttri_ },
        { Kind::Space, spaceAttri_ },
        { Kind::String, stringAttri_ },
        { Kind::Symbol, symbolAttri_ },
        { Kind::Invalid, invalidAttri_ },
        { Kind::Variable, variableAttri_ },
    });
    SetDefaultFilter(kDefaultFilter);
}

TCharSet TPerlSyn::IdentChars() const
{
    TCharSet chars;
    for (int c = 0; c < 256; ++c)
        chars[static_cast<std::size_t>(c)] = perl::kWordChars[static_cast<std::size_t>(c)] != 0;
    return chars;
}

std::string TPerlSyn::LanguageName() const { return kLanguageName; }

void TPerlSyn::NextToken() { next(); }

void TPerlSyn::BeginLine(const char* text, int /*lineIndex*/)
{
    startLine(text);
    next();
}

void TPerlSyn::ResetRangeState() { range_ = 0; }

// No token changes the range state, so the range pass only has to reach the NUL.
void TPerlSyn::ScanToLineEnd()
{
    pos_ += static_cast<std::int32_t>(std::strlen(reinterpret_cast<const char*>(line_) + pos_));
    tokenStart_ = pos_;
    kind_ = Kind::LineEnd;
}

void TPerlSyn::scanBlanks()
{
    do
        ++pos_;
    while (kBlankChars[line_[pos_]]);
    kind_ = Kind::Space;
}

void TPerlSyn::scanComment()
{
    do
        ++pos_;
    while (!endsLine(line_[pos_]));
    kind_ = Kind::Comment;
}

// No string runs on to the next line: an unclosed one ends with its line,
// taking the LF or CR that stopped it.
void TPerlSyn::scanDoubleQuoted()
{
    kind_ = Kind::String;
    // '"""' opens a string at its third quote, so '""' stays one empty string.
    if (line_[pos_ + 1] == '"' && line_[pos_ + 2] == '"')
        pos_ += 2;
    while (!endsLine(line_[pos_])) {
        // Only a backslash right before a quote escapes; "\\" has no meaning of its own.
        if (line_[pos_] == '\\' && line_[pos_ + 1] == '"')
            ++pos_;
        ++pos_;
        if (line_[pos_] == '"')
            break;
    }
    if (line_[pos_] != '\0')
        ++pos_;
}

// There is no escape in single quotes.
void TPerlSyn::scanSingleQuoted()
{
    kind_ = Kind::String;
    while (!endsLine(line_[pos_])) {
        ++pos_;
        if (line_[pos_] == '\'')
            break;
    }
    if (line_[pos_] != '\0')
        ++pos_;
}

void TPerlSyn::scanDollar()
{
    if (!scanPunctuationVariable())
        scanWord();
}

// "$" and a punctuation character or digit, or "$^" and a control letter; "$^"
// alone at the end of the line counts too.
bool TPerlSyn::scanPunctuationVariable()
{
    const unsigned char second = line_[pos_ + 1];
    std::int32_t length = 0;
    if (kPunctuationVariableChars[second])
        length = 2;
    else if (second == '^') {
        const unsigned char third = line_[pos_ + 2];
        if (kCaretVariableChars[third])
            length = 3;
        else if (endsLine(third))
            length = 2;
    }
    if (length == 0)
        return false;
    pos_ += length;
    kind_ = Kind::Variable;
    return true;
}

// "%" and "x" are operators when "=" follows or the line ends; otherwise they
// start a word such as "%hash" or "xor".
void TPerlSyn::scanPercentOrX()
{
    const unsigned char second = line_[pos_ + 1];
    if (second == '=' || endsLine(second)) {
        pos_ += second == '=' ? 2 : 1;
        kind_ = Kind::Symbol;
    } else
        scanWord();
}

void TPerlSyn::scanWord()
{
    const perl::Word word = perl::lookupWord(line_ + pos_);
    pos_ += word.length;
    kind_ = word.kind;
}

// A "." before ".", "=", a letter or "_" is a symbol ("..", "...", ".=",
// ".foo"); any other "." starts a number, so even a lone "." is one.
void TPerlSyn::scanNumber()
{
    if (line_[pos_] == '.') {
        const unsigned char second = line_[pos_ + 1];
        if (second == '.' || second == '=' || isLetter(second) || second == '_') {
            scanOperator();
            return;
        }
    }
    kind_ = Kind::Number;
    ++pos_;
    for (unsigned char c = line_[pos_]; kNumberChars[c]; c = line_[++pos_]) {
        // "1..10" is a range, and "-" only continues an exponent: "1-e5" is one number, "1e-5" is not.
        const unsigned char after = line_[pos_ + 1];
        if ((c == '.' && after == '.') || (c == '-' && after != 'e' && after != 'E'))
            break;
    }
}

void TPerlSyn::scanInvalid()
{
    ++pos_;
    kind_ = Kind::Invalid;
}

// The longest operator of kOperators at the position.
void TPerlSyn::scanOperator()
{
    std::size_t entry = kOperatorStart[line_[pos_]];
    ++pos_;
    while (entry < kOperatorCount) {
        const std::uint8_t grown = kOperatorGrowth[entry][line_[pos_]];
        if (grown == kEnds)
            break;
        ++pos_;
        entry = grown;
    }
    kind_ = Kind::Symbol;
}

// Punctuation that no character grows into an operator.
void TPerlSyn::scanSingleSymbol()
{
    ++pos_;
    kind_ = Kind::Symbol;
}
