#include "JavaSyn.h"

#include "JavaTables.h"

#include <cstring>

namespace {

constexpr const char* kLanguageName = "Java";
constexpr const char* kDefaultFilter = "Java files (*.java)|*.java";

constexpr std::uint8_t stateValue(JavaRangeState state) { return static_cast<std::uint8_t>(state); }
constexpr std::uint8_t kBlockComment = stateValue(JavaRangeState::BlockComment);
constexpr std::uint8_t kDocComment = stateValue(JavaRangeState::DocComment);
constexpr std::uint8_t kNormal = stateValue(JavaRangeState::Normal);

// Control characters and the space, but not the line breaks.
constexpr ByteTable kBlankChars = makeByteTable([](int c) { return c >= 1 && c <= 32 && c != '\n' && c != '\r'; });

// Where an unclosed string or character literal stops.
constexpr bool endsLine(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

} // namespace

TJavaSyn::TJavaSyn()
    : LineScanner(kJavaTokenKindNames)
    , commentAttri_(addAttribute("Comment", { fsItalic }))
    , documentAttri_(addAttribute("Documentation", { fsItalic }))
    , identifierAttri_(addAttribute("Identifier"))
    , invalidAttri_(addAttribute("Invalid symbol"))
    , keyAttri_(addAttribute("Reserved word", { fsBold }))
    , numberAttri_(addAttribute("Number"))
    , spaceAttri_(addAttribute("Space", {}, clWindow))
    , stringAttri_(addAttribute("String"))
    , symbolAttri_(addAttribute("Symbol"))
{
    InstallChangeHandler();
    bindKinds({
        { Kind::Comment, commentAttri_ },
        { Kind::Documentation, documentAttri_ },
        { Kind::Identifier, identifierAttri_ },
        { Kind::Invalid, invalidAttri_ },
        { Kind::Key, keyAttri_ },
        { Kind::Number, numberAttri_ },
        { Kind::Space, spaceAttri_ },
        { Kind::String, stringAttri_ },
        { Kind::Symbol, symbolAttri_ },
        { Kind::IllegalChar, invalidAttri_ },
    });
    range_ = kNormal;
    SetDefaultFilter(kDefaultFilter);
}

constexpr std::array<TJavaSyn::Routine, 256> TJavaSyn::makeRoutines()
{
    constexpr RoutineRange<Routine> kRanges[] = {
        { 0, 0, &TJavaSyn::scanLineEnd },
        { 1, 9, &TJavaSyn::scanBlanks },
        { '\n', '\n', &TJavaSyn::scanLineFeed },
        { 11, 12, &TJavaSyn::scanBlanks },
        { '\r', '\r', &TJavaSyn::scanCarriageReturn },
        { 14, 32, &TJavaSyn::scanBlanks },
        { '!', '!', &TJavaSyn::scanSymbolOrAssign },
        { '"', '"', &TJavaSyn::scanQuoted<'"'> },
        { '#', '#', &TJavaSyn::scanInvalid },
        { '$', '$', &TJavaSyn::scanWord },
        { '%', '%', &TJavaSyn::scanSymbolOrAssign },
        { '&', '&', &TJavaSyn::scanDoubledOrAssign },
        { '\'', '\'', &TJavaSyn::scanQuoted<'\''> },
        { '(', ')', &TJavaSyn::scanSymbol },
        { '*', '*', &TJavaSyn::scanSymbolOrAssign },
        { '+', '+', &TJavaSyn::scanDoubledOrAssign },
        { ',', ',', &TJavaSyn::scanInvalid },
        { '-', '-', &TJavaSyn::scanDoubledOrAssign },
        { '.', '.', &TJavaSyn::scanSymbol },
        { '/', '/', &TJavaSyn::scanSlash },
        { '0', '9', &TJavaSyn::scanNumber },
        { ':', ';', &TJavaSyn::scanSymbol },
        { '<', '<', &TJavaSyn::scanShift<2> },
        { '=', '=', &TJavaSyn::scanSymbolOrAssign },
        { '>', '>', &TJavaSyn::scanShift<3> },
        { '?', '?', &TJavaSyn::scanSymbol },
        { '@', '@', &TJavaSyn::scanInvalid },
        { 'A', 'Z', &TJavaSyn::scanWord },
        { '[', '[', &TJavaSyn::scanSymbol },
        { '\\', '\\', &TJavaSyn::scanIllegal },
        { ']', ']', &TJavaSyn::scanSymbol },
        { '^', '^', &TJavaSyn::scanSymbolOrAssign },
        { '_', '_', &TJavaSyn::scanWord },
        { '`', '`', &TJavaSyn::scanIllegal },
        { 'a', 'z', &TJavaSyn::scanWord },
        { '{', '{', &TJavaSyn::scanSymbol },
        { '|', '|', &TJavaSyn::scanDoubledOrAssign },
        { '}', '~', &TJavaSyn::scanSymbol },
        { 127, 255, &TJavaSyn::scanIllegal },
    };
    return makeRoutineTable(kRanges);
}

constexpr std::array<TJavaSyn::Routine, 256> TJavaSyn::routines_ = makeRoutines();

inline void TJavaSyn::next()
{
    tokenStart_ = pos_;
    if (range_ == kBlockComment || range_ == kDocComment) {
        continueComment();
        return;
    }
    range_ = kNormal;
    (this->*routines_[line_[pos_]])();
}

void TJavaSyn::NextToken() { next(); }

void TJavaSyn::BeginLine(const char* text, int)
{
    startLine(text);
    next();
}

// The editor's range pass runs this over every line and needs only the state it
// ends in. Outside comments only "/" and the quotes can change that state, and
// no other token holds one of them, so the scan may skip straight to the next.
void TJavaSyn::ScanToLineEnd()
{
    while (kind_ != Kind::LineEnd) {
        if (range_ == kNormal)
            pos_ += static_cast<std::int32_t>(std::strcspn(reinterpret_cast<const char*>(line_) + pos_, "/\"'"));
        next();
    }
}

void TJavaSyn::ResetRangeState() { range_ = kNormal; }

TCharSet TJavaSyn::IdentChars() const
{
    TCharSet chars;
    for (std::size_t c = 0; c < 256; ++c)
        chars[c] = java::kWordChars[c] != 0;
    return chars;
}

std::string TJavaSyn::LanguageName() const { return kLanguageName; }

// A line break ends the comment's token but not the comment.
void TJavaSyn::continueComment()
{
    switch (line_[pos_]) {
    case 0:
        scanLineEnd();
        return;
    case '\n':
        scanLineFeed();
        return;
    case '\r':
        scanCarriageReturn();
        return;
    }
    kind_ = range_ == kBlockComment ? Kind::Comment : Kind::Documentation;
    scanCommentClose();
}

// Up to and including "*/", which ends the comment; else up to the line break or
// the line's end. Comments are much of a Java file, hence the library search.
void TJavaSyn::scanCommentClose()
{
    const char* p = reinterpret_cast<const char*>(line_) + pos_;
    for (;;) {
        p += std::strcspn(p, "*\n\r");
        if (*p != '*')
            break;
        ++p;
        if (*p == '/') {
            ++p;
            range_ = kNormal;
            break;
        }
    }
    pos_ = static_cast<std::int32_t>(p - reinterpret_cast<const char*>(line_));
}

void TJavaSyn::scanBlanks()
{
    const unsigned char* p = line_ + pos_;
    do
        ++p;
    while (kBlankChars[*p]);
    pos_ = static_cast<std::int32_t>(p - line_);
    kind_ = Kind::Space;
}

// The hash stops growing once it reaches the slot count, where no reserved word
// lies, so a long word cannot overflow it.
void TJavaSyn::scanWord()
{
    const unsigned char* const begin = line_ + pos_;
    const unsigned char* p = begin;
    std::uint32_t hash = 0;
    do
        hash += java::kHashWeights[*p++];
    while (java::kWordChars[*p] && hash < java::kKeywordSlotCount);
    while (java::kWordChars[*p])
        ++p;
    pos_ = static_cast<std::int32_t>(p - line_);
    const std::string_view word(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(p - begin));
    kind_ = java::isReservedWord(word, hash) ? Kind::Key : Kind::Identifier;
}

// No exponent or suffix rules, just a run of number characters; a "." followed
// by another one ends it, so "1..2" keeps its two dots apart.
void TJavaSyn::scanNumber()
{
    ++pos_;
    while (java::kNumberChars[line_[pos_]] && !(line_[pos_] == '.' && line_[pos_ + 1] == '.'))
        ++pos_;
    kind_ = Kind::Number;
}

void TJavaSyn::scanSlash()
{
    switch (line_[pos_ + 1]) {
    case '/':
        kind_ = Kind::Comment;
        pos_ += 2;
        pos_ += static_cast<std::int32_t>(std::strcspn(reinterpret_cast<const char*>(line_) + pos_, "\n\r"));
        return;
    case '*':
        // The close is looked for only behind the opening, so "/**/" stays open.
        if (line_[pos_ + 2] == '*') {
            kind_ = Kind::Documentation;
            range_ = kDocComment;
            pos_ += 3;
        } else {
            kind_ = Kind::Comment;
            range_ = kBlockComment;
            pos_ += 2;
        }
        scanCommentClose();
        return;
    case '=':
        pos_ += 2;
        break;
    default:
        ++pos_;
    }
    kind_ = Kind::Symbol;
}

// A string or character literal; it ends with its line when unclosed, taking the
// CR or LF that stopped it. Only a backslash right before the quote escapes it.
template <unsigned char Quote>
void TJavaSyn::scanQuoted()
{
    kind_ = Kind::String;
    // Start at the third of three quotes, so that """ does not close at once.
    if constexpr (Quote == '"')
        if (line_[pos_ + 1] == Quote && line_[pos_ + 2] == Quote)
            pos_ += 2;
    while (!endsLine(line_[pos_])) {
        if (line_[pos_] == '\\' && line_[pos_ + 1] == Quote)
            ++pos_;
        ++pos_;
        if (line_[pos_] == Quote)
            break;
    }
    if (line_[pos_] != 0)
        ++pos_;
}

void TJavaSyn::scanInvalid()
{
    ++pos_;
    kind_ = Kind::Invalid;
}

void TJavaSyn::scanIllegal()
{
    ++pos_;
    kind_ = Kind::IllegalChar;
}

void TJavaSyn::scanSymbol()
{
    ++pos_;
    kind_ = Kind::Symbol;
}

// "!", "%", "*", "=", "^", each alone or with "=".
void TJavaSyn::scanSymbolOrAssign()
{
    ++pos_;
    if (line_[pos_] == '=')
        ++pos_;
    kind_ = Kind::Symbol;
}

// "&", "+", "-", "|", each alone, doubled or with "=".
void TJavaSyn::scanDoubledOrAssign()
{
    const unsigned char c = line_[pos_];
    ++pos_;
    if (line_[pos_] == c || line_[pos_] == '=')
        ++pos_;
    kind_ = Kind::Symbol;
}

// "<" or ">" repeated up to MaxRun times, then an optional "=": "<<=", ">>>=".
template <int MaxRun>
void TJavaSyn::scanShift()
{
    const unsigned char c = line_[pos_];
    ++pos_;
    for (int run = 1; run < MaxRun && line_[pos_] == c; ++run)
        ++pos_;
    if (line_[pos_] == '=')
        ++pos_;
    kind_ = Kind::Symbol;
}
