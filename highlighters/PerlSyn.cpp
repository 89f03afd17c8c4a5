#include "PerlSyn.h"

#include <cstring>

namespace {

using enum PerlTokenKind;

// Every control character and the space, but NUL, LF and CR, which have routines of their own.
constexpr ByteTable blankChars = makeByteTable([](int c) { return c >= 1 && c <= 32 && c != '\n' && c != '\r'; });

// What may follow "$" in a two-character punctuation variable such as "$_",
// "$1" or "$@". Not the comma: "$," is "$" and ",".
constexpr ByteTable punctuationVariableChars = makeByteTable([](int c) {
    return (c >= '!' && c <= '+') || (c >= '-' && c <= '@') || (c >= '[' && c <= ']') || c == '_' || c == '`' || c == '|'
        || c == '~';
});

// The letters of the "$^X" variables the scanner knows.
constexpr ByteTable caretVariableChars
    = makeByteTable([](int c) { return std::string_view("ADFILPTWX").find(static_cast<char>(c)) != std::string_view::npos; });

// Hex digits, "x" and "X" for 0x, "_" for 1_000, "." and "-" for 3.14 and 1e-5.
constexpr ByteTable numberChars = makeByteTable([](int c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'X' || c == 'x' || c == '_' || c == '.' || c == '-';
});

constexpr bool endsLine(unsigned char c) { return c == '\0' || c == '\n' || c == '\r'; }

} // namespace

constexpr TPerlSyn::RoutineTable TPerlSyn::makeRoutines()
{
    constexpr RoutineRange<Routine> ranges[] = {
        { 0, 0, &TPerlSyn::scanLineEnd },
        { 1, 9, &TPerlSyn::scanBlanks },
        { '\n', '\n', &TPerlSyn::scanLineFeed },
        { 11, 12, &TPerlSyn::scanBlanks },
        { '\r', '\r', &TPerlSyn::scanCarriageReturn },
        { 14, 32, &TPerlSyn::scanBlanks },
        { '!', '!', &TPerlSyn::scanBang },
        { '"', '"', &TPerlSyn::scanDoubleQuoted },
        { '#', '#', &TPerlSyn::scanComment },
        { '$', '$', &TPerlSyn::scanDollar },
        { '%', '%', &TPerlSyn::scanPercentOrX },
        { '&', '&', &TPerlSyn::scanDoubledAssign },
        { '\'', '\'', &TPerlSyn::scanSingleQuoted },
        { '(', ')', &TPerlSyn::scanSingleSymbol },
        { '*', '*', &TPerlSyn::scanDoubledAssign },
        { '+', '+', &TPerlSyn::scanPlus },
        { ',', ',', &TPerlSyn::scanSingleSymbol },
        { '-', '-', &TPerlSyn::scanMinus },
        { '.', '.', &TPerlSyn::scanNumber },
        { '/', '/', &TPerlSyn::scanAssignable },
        { '0', '9', &TPerlSyn::scanNumber },
        { ':', ':', &TPerlSyn::scanColon },
        { ';', ';', &TPerlSyn::scanSingleSymbol },
        { '<', '<', &TPerlSyn::scanLess },
        { '=', '=', &TPerlSyn::scanEquals },
        { '>', '>', &TPerlSyn::scanDoubledAssign },
        { '?', '?', &TPerlSyn::scanSingleSymbol },
        { '@', 'Z', &TPerlSyn::scanWord },
        { '[', ']', &TPerlSyn::scanSingleSymbol },
        { '^', '^', &TPerlSyn::scanAssignable },
        { '_', '_', &TPerlSyn::scanWord },
        { '`', '`', &TPerlSyn::scanInvalid },
        { 'a', 'w', &TPerlSyn::scanWord },
        { 'x', 'x', &TPerlSyn::scanPercentOrX },
        { 'y', 'z', &TPerlSyn::scanWord },
        { '{', '{', &TPerlSyn::scanSingleSymbol },
        { '|', '|', &TPerlSyn::scanDoubledAssign },
        { '}', '~', &TPerlSyn::scanSingleSymbol },
        { 127, 255, &TPerlSyn::scanInvalid },
    };
    return makeRoutineTable(ranges);
}

constexpr TPerlSyn::RoutineTable TPerlSyn::routines_ = makeRoutines();

TPerlSyn::TPerlSyn()
    : LineScanner(perlTokenKindNames)
{
    commentAttri_ = addAttribute("Comment", { fsItalic });
    identifierAttri_ = addAttribute("Identifier");
    invalidAttri_ = addAttribute("Illegal char");
    keyAttri_ = addAttribute("Reserved word", { fsBold });
    numberAttri_ = addAttribute("Number");
    operatorAttri_ = addAttribute("Operator");
    pragmaAttri_ = addAttribute("Pragma", { fsBold });
    // Blanks are drawn in the background colour.
    spaceAttri_ = addAttribute("Space", {}, clWindow);
    stringAttri_ = addAttribute("String");
    symbolAttri_ = addAttribute("Symbol");
    variableAttri_ = addAttribute("Variable", { fsBold });
    InstallChangeHandler();

    const auto attributeOf = [this](PerlTokenKind kind) -> THighlightAttributes*& {
        return attributeOf_[static_cast<std::size_t>(kind)];
    };
    attributeOf(Comment) = commentAttri_;
    attributeOf(Identifier) = identifierAttri_;
    attributeOf(Key) = keyAttri_;
    attributeOf(LineEnd) = nullptr;
    attributeOf(Number) = numberAttri_;
    attributeOf(Operator) = operatorAttri_;
    attributeOf(Pragma) = pragmaAttri_;
    attributeOf(Space) = spaceAttri_;
    attributeOf(String) = stringAttri_;
    attributeOf(Symbol) = symbolAttri_;
    attributeOf(Invalid) = invalidAttri_;
    attributeOf(Variable) = variableAttri_;

    SetDefaultFilter("Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi");
}

TCharSet TPerlSyn::IdentChars() const
{
    TCharSet chars;
    for (int c = 0; c < 256; ++c)
        chars[static_cast<std::size_t>(c)] = perlWordChars[static_cast<std::size_t>(c)] != 0;
    return chars;
}

std::string TPerlSyn::LanguageName() const { return "Perl"; }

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
    kind_ = LineEnd;
}

bool TPerlSyn::take(unsigned char c)
{
    if (line_[pos_] != c)
        return false;
    ++pos_;
    return true;
}

void TPerlSyn::scanBlanks()
{
    do
        ++pos_;
    while (blankChars[line_[pos_]]);
    kind_ = Space;
}

void TPerlSyn::scanComment()
{
    do
        ++pos_;
    while (!endsLine(line_[pos_]));
    kind_ = Comment;
}

// No string runs on to the next line: an unclosed one ends with its line,
// taking the LF or CR that stopped it.
void TPerlSyn::scanDoubleQuoted()
{
    kind_ = String;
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
    kind_ = String;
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
    if (punctuationVariableChars[second])
        length = 2;
    else if (second == '^') {
        const unsigned char third = line_[pos_ + 2];
        if (caretVariableChars[third])
            length = 3;
        else if (endsLine(third))
            length = 2;
    }
    if (length == 0)
        return false;
    pos_ += length;
    kind_ = Variable;
    return true;
}

// "%" and "x" are operators when "=" follows or the line ends; otherwise they
// start a word such as "%hash" or "xor".
void TPerlSyn::scanPercentOrX()
{
    const unsigned char next = line_[pos_ + 1];
    if (next == '=' || endsLine(next)) {
        pos_ += next == '=' ? 2 : 1;
        kind_ = Symbol;
    } else
        scanWord();
}

void TPerlSyn::scanWord()
{
    const PerlWord word = lookupPerlWord(line_ + pos_);
    pos_ += word.length;
    kind_ = word.kind;
}

// A "." before ".", "=", a letter or "_" is a symbol ("..", "...", ".=",
// ".foo"); any other "." starts a number, so even a lone "." is one.
void TPerlSyn::scanNumber()
{
    if (line_[pos_] == '.') {
        const unsigned char next = line_[pos_ + 1];
        if (next == '.' || next == '=') {
            pos_ += 2;
            if (next == '.')
                take('.');
            kind_ = Symbol;
            return;
        }
        if (isLetter(next) || next == '_') {
            ++pos_;
            kind_ = Symbol;
            return;
        }
    }
    kind_ = Number;
    ++pos_;
    for (unsigned char c = line_[pos_]; numberChars[c]; c = line_[++pos_]) {
        // "1..10" is a range, and "-" only continues an exponent: "1-e5" is one number, "1e-5" is not.
        const unsigned char after = line_[pos_ + 1];
        if ((c == '.' && after == '.') || (c == '-' && after != 'e' && after != 'E'))
            break;
    }
}

void TPerlSyn::scanInvalid()
{
    ++pos_;
    kind_ = Invalid;
}

void TPerlSyn::scanBang()
{
    ++pos_;
    if (!take('='))
        take('~');
    kind_ = Symbol;
}

// "&", "*", ">" and "|": the character, doubled or not, then an optional "=".
void TPerlSyn::scanDoubledAssign()
{
    const unsigned char c = line_[pos_++];
    take(c);
    take('=');
    kind_ = Symbol;
}

void TPerlSyn::scanPlus()
{
    ++pos_;
    if (!take('+'))
        take('=');
    kind_ = Symbol;
}

void TPerlSyn::scanMinus()
{
    ++pos_;
    if (!take('-') && !take('='))
        take('>');
    kind_ = Symbol;
}

// "/" and "^", with an optional "=".
void TPerlSyn::scanAssignable()
{
    ++pos_;
    take('=');
    kind_ = Symbol;
}

void TPerlSyn::scanColon()
{
    ++pos_;
    take(':');
    kind_ = Symbol;
}

// "<<=", "<<", "<=>", "<=" or "<".
void TPerlSyn::scanLess()
{
    ++pos_;
    if (take('<'))
        take('=');
    else if (take('='))
        take('>');
    kind_ = Symbol;
}

void TPerlSyn::scanEquals()
{
    ++pos_;
    if (!take('=') && !take('>'))
        take('~');
    kind_ = Symbol;
}

void TPerlSyn::scanSingleSymbol()
{
    ++pos_;
    kind_ = Symbol;
}
