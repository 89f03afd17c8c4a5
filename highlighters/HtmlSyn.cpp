#include "HtmlSyn.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

constexpr const char* kLanguageName = "HTML Document";
constexpr const char* kDefaultFilter = "HTML Document (*.htm,*.html)|*.htm;*.html";

// Character classes that bound the runs of the scanning routines.
enum CharClass : std::uint8_t {
    BlankRun = 1,        // goes on a run of blanks (not a tab, LF, CR or NUL)
    TextStop = 2,        // ends a text run or needs a look: below 32, "<", "&"
    StringStop = 4,      // NUL, LF, CR, double quote
    ValueStop = 8,       // 32 or less, ">"
    IdentifierStop = 16, // 32 or less, double quote, "=", ">"
    BlockStop = 32,      // NUL, LF, CR, ">"
    WordStart = 64,      // what the word routine takes: not a control character, blank, quote, "&", "<", "=", ">"
};

constexpr bool endsLine(int c) { return c == 0 || c == '\n' || c == '\r'; }

constexpr ByteTable kCharClasses = makeByteTable([](int c) {
    int classes = 0;
    if ((c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 32))
        classes |= BlankRun;
    if (c < 32 || c == '<' || c == '&')
        classes |= TextStop;
    if (endsLine(c) || c == '"')
        classes |= StringStop;
    if (c <= 32 || c == '>')
        classes |= ValueStop;
    if (c <= 32 || c == '"' || c == '=' || c == '>')
        classes |= IdentifierStop;
    if (endsLine(c) || c == '>')
        classes |= BlockStop;
    if (c > 32 && c != '"' && c != '&' && c != '<' && c != '=' && c != '>')
        classes |= WordStart;
    return classes;
});

constexpr bool is(unsigned char c, CharClass cls) { return (kCharClasses[c] & cls) != 0; }

// The first position from `at` on whose character is of class `cls`. Both
// skips run on a copy of the position, so that it stays in a register.
inline std::int32_t skipTo(const unsigned char* line, std::int32_t at, CharClass cls)
{
    while (!is(line[at], cls))
        ++at;
    return at;
}

// The first position from `at` on whose character is not of class `cls`.
inline std::int32_t skipOver(const unsigned char* line, std::int32_t at, CharClass cls)
{
    while (is(line[at], cls))
        ++at;
    return at;
}

} // namespace

constexpr std::array<THtmlSyn::Routine, 256> THtmlSyn::makeRoutines()
{
    constexpr RoutineRange<Routine> kRanges[] = {
        { 0, 0, &THtmlSyn::scanLineEnd },
        { 1, 9, &THtmlSyn::scanBlanks },
        { '\n', '\n', &THtmlSyn::scanLineFeed },
        { 11, 12, &THtmlSyn::scanBlanks },
        { '\r', '\r', &THtmlSyn::scanCarriageReturn },
        { 14, 32, &THtmlSyn::scanBlanks },
        { '!', '!', &THtmlSyn::scanWord },
        { '"', '"', &THtmlSyn::scanString },
        { '#', '%', &THtmlSyn::scanWord },
        { '&', '&', &THtmlSyn::scanEntity },
        { '\'', ';', &THtmlSyn::scanWord },
        { '<', '<', &THtmlSyn::scanTagOpen },
        { '=', '=', &THtmlSyn::scanEquals },
        { '>', '>', &THtmlSyn::scanTagClose },
        { '?', 255, &THtmlSyn::scanWord },
    };
    return makeRoutineTable(kRanges);
}

constexpr std::array<THtmlSyn::Routine, 256> THtmlSyn::routines_ = THtmlSyn::makeRoutines();

THtmlSyn::THtmlSyn()
    : LineScanner(kHtmlTokenKindNames)
    , aspAttri_(addAttribute("Asp", {}, clBlack, clYellow))
    , commentAttri_(addAttribute("Comment"))
    , identifierAttri_(addAttribute("Identifier", { fsBold }))
    , keyAttri_(addAttribute("Reserved word", { fsBold }, 0x00FF0080))
    , spaceAttri_(addAttribute("Space"))
    , symbolAttri_(addAttribute("Symbol", { fsBold }))
    , textAttri_(addAttribute("Text"))
    , undefKeyAttri_(addAttribute("Unknown word", { fsBold }, clRed))
    , valueAttri_(addAttribute("Value", {}, 0x00FF8000))
    , andAttri_(addAttribute("Escape ampersand", { fsBold }, clLime))
{
    InstallChangeHandler();
    bindKinds({
        { Kind::And, andAttri_ },
        { Kind::Asp, aspAttri_ },
        { Kind::Comment, commentAttri_ },
        { Kind::Identifier, identifierAttri_ },
        { Kind::Key, keyAttri_ },
        { Kind::Space, spaceAttri_ },
        { Kind::String, valueAttri_ },
        { Kind::Symbol, symbolAttri_ },
        { Kind::Text, textAttri_ },
        { Kind::UndefKey, undefKeyAttri_ },
        { Kind::Value, valueAttri_ },
    });
    setRange(Range::Text);
    SetDefaultFilter(kDefaultFilter);
}

void THtmlSyn::SetSpaceAttri(THighlightAttributes& shared)
{
    spaceAttri_ = &shared;
    bindKinds({ { Kind::Space, &shared } });
}

TCharSet THtmlSyn::IdentChars() const
{
    TCharSet chars;
    for (int c = 0; c < 256; ++c)
        chars.set(static_cast<std::size_t>(c), isDigit(c) || isLetter(c));
    return chars;
}

std::string THtmlSyn::LanguageName() const { return kLanguageName; }

// Scans one token. Each token but the line's end takes a character or changes
// the range, so a line always comes to its end.
inline void THtmlSyn::next()
{
    tokenStart_ = pos_;
    [[maybe_unused]] const std::uint8_t rangeBefore = range_;
    switch (static_cast<Range>(range_)) {
    case Range::Asp:
        scanAsp();
        break;
    case Range::Comment:
        scanComment();
        break;
    case Range::Text:
        scanText();
        break;
    case Range::Entity:
        // Whatever the character: the range may have been set with no entity found.
        scanEntity();
        break;
    default:
        runRoutine();
        break;
    }
    assert(pos_ > tokenStart_ || range_ != rangeBefore || kind_ == Kind::LineEnd);
}

void THtmlSyn::NextToken() { next(); }

void THtmlSyn::BeginLine(const char* text, int)
{
    startLine(text);
    pendingEntity_ = html::kNoEntity;
    next();
}

void THtmlSyn::ResetRangeState() { setRange(Range::Text); }

// The editor's range pass runs this over every line and needs only the state it
// ends in, so the tokens that are most of a page are stepped over without their
// kinds: text up to the next "<" (no token of the text holds one), tag names
// without a keyword lookup, words, values, blanks, "=" and ">" in tags. Every
// other token is scanned as usual.
void THtmlSyn::ScanToLineEnd()
{
    while (kind_ != Kind::LineEnd)
        if (!skipForState())
            next();
}

// Steps over one token as the range pass needs it; false when the token at the
// position is left to next().
bool THtmlSyn::skipForState()
{
    const unsigned char c = line_[pos_];
    switch (static_cast<Range>(range_)) {
    case Range::Text:
        pos_ += static_cast<std::int32_t>(std::strcspn(reinterpret_cast<const char*>(line_) + pos_, "<"));
        return false;
    case Range::TagName:
        if (!is(c, WordStart))
            return false;
        pos_ += html::measureTagWord(line_ + pos_).length;
        setRange(Range::InTag);
        return true;
    case Range::InTag:
        return skipInTag();
    case Range::AfterEquals:
        if (is(c, WordStart))
            pos_ = skipTo(line_, pos_ + 1, ValueStop);
        else if (c == '"')
            skipString();
        else
            return false;
        setRange(Range::InTag);
        return true;
    default:
        return false;
    }
}

// The tokens of a tag up to its end, or up to one that next() must scan; a
// value after "=" is stepped over on the way.
bool THtmlSyn::skipInTag()
{
    for (;;) {
        const unsigned char c = line_[pos_];
        if (is(c, WordStart)) {
            pos_ = skipTo(line_, pos_ + 1, IdentifierStop);
        } else if (is(c, BlankRun)) {
            pos_ = skipOver(line_, pos_ + 1, BlankRun);
        } else if (c == '"') {
            skipString();
        } else if (c == '>') {
            ++pos_;
            setRange(Range::Text);
            return true;
        } else if (c == '=') {
            ++pos_;
            const unsigned char value = line_[pos_];
            if (is(value, WordStart))
                pos_ = skipTo(line_, pos_ + 1, ValueStop);
            else if (value == '"')
                skipString();
            else {
                setRange(Range::AfterEquals);
                return true;
            }
        } else {
            return false;
        }
    }
}

void THtmlSyn::scanBlanks()
{
    pos_ = skipOver(line_, pos_ + 1, BlankRun);
    kind_ = Kind::Space;
}

// Up to and including the closing quote; an unclosed string ends with the line.
void THtmlSyn::scanString()
{
    if (inRange(Range::AfterEquals)) {
        kind_ = Kind::Value;
        setRange(Range::InTag);
    } else {
        kind_ = Kind::String;
    }
    skipString();
}

void THtmlSyn::skipString()
{
    pos_ = skipTo(line_, pos_ + 1, StringStop);
    if (line_[pos_] == '"')
        ++pos_;
}

// The entity the text stopped at; without one, an empty token that hands the
// "&" to the text routine.
void THtmlSyn::scanEntity()
{
    if (pendingEntity_ != html::kNoEntity && pendingAt_ == pos_) {
        pos_ += static_cast<std::int32_t>(html::kEntities[static_cast<std::size_t>(pendingEntity_)].size());
        kind_ = Kind::And;
    } else if (pos_ == 0 || kind_ == Kind::LineEnd) {
        // No earlier token on this line whose kind the empty one could keep.
        kind_ = Kind::Text;
    }
    pendingEntity_ = html::kNoEntity;
    setRange(Range::Text);
}

void THtmlSyn::scanTagOpen()
{
    if (line_[pos_ + 1] == '!' && line_[pos_ + 2] == '-' && line_[pos_ + 3] == '-') {
        pos_ += 4;
        kind_ = Kind::Comment;
        setRange(Range::Comment);
    } else if (line_[pos_ + 1] == '%') {
        pos_ += 2;
        kind_ = Kind::Asp;
        setRange(Range::Asp);
    } else {
        ++pos_;
        kind_ = Kind::Symbol;
        setRange(Range::TagName);
    }
}

void THtmlSyn::scanEquals()
{
    ++pos_;
    kind_ = Kind::Symbol;
    setRange(Range::AfterEquals);
}

void THtmlSyn::scanTagClose()
{
    ++pos_;
    kind_ = Kind::Symbol;
    setRange(Range::Text);
}

void THtmlSyn::scanWord()
{
    if (inRange(Range::TagName)) {
        scanTagName();
        return;
    }
    if (inRange(Range::AfterEquals)) {
        setRange(Range::InTag);
        kind_ = Kind::Value;
        pos_ = skipTo(line_, pos_ + 1, ValueStop);
    } else {
        kind_ = Kind::Identifier;
        pos_ = skipTo(line_, pos_ + 1, IdentifierStop);
    }
}

// Exactly the tag word; empty when the character starts none, and the next
// token then takes it as a word inside the tag.
void THtmlSyn::scanTagName()
{
    setRange(Range::InTag);
    const unsigned char* word = line_ + pos_;
    const html::TagWord tag = html::measureTagWord(word);
    pos_ += tag.length;
    if (tag.length == 0)
        kind_ = Kind::UndefKey;
    else if (tag.hash >= html::kKeywordSlotCount)
        kind_ = Kind::Identifier;
    else
        kind_ = html::isTagKeyword(word, tag.length, tag.hash) ? Kind::Key : Kind::UndefKey;
}

// Text up to a control character or "<"; stops before a known entity and
// leaves it pending for the next token.
void THtmlSyn::scanText()
{
    const unsigned char first = line_[pos_];
    if (first < 32 || first == '<') {
        runRoutine();
        return;
    }
    kind_ = Kind::Text;
    for (;; ++pos_) {
        pos_ = skipTo(line_, pos_, TextStop);
        if (line_[pos_] != '&')
            return;
        const int entity = html::findEntity(line_ + pos_);
        if (entity != html::kNoEntity) {
            pendingEntity_ = entity;
            pendingAt_ = pos_;
            setRange(Range::Entity);
            return;
        }
    }
}

// Moves past the first ">" that directly follows `closer` on this line and
// answers true; false when the line or a line break comes first, before which
// the position stops. A ">" without `closer` before it is taken on.
bool THtmlSyn::scanBlockTo(std::string_view closer)
{
    const auto n = static_cast<std::int32_t>(closer.size());
    for (;; ++pos_) {
        pos_ = skipTo(line_, pos_, BlockStop);
        if (line_[pos_] != '>')
            return false;
        if (pos_ >= n && std::equal(closer.begin(), closer.end(), line_ + pos_ - n)) {
            ++pos_;
            return true;
        }
    }
}

// A comment or server-script block goes on to the ">" right after `closer`;
// a line break ends its token but not the block.
void THtmlSyn::continueBlock(Kind kind, std::string_view closer)
{
    if (endsLine(line_[pos_])) {
        runRoutine();
        return;
    }
    kind_ = kind;
    if (scanBlockTo(closer))
        setRange(Range::Text);
}

void THtmlSyn::scanAsp() { continueBlock(Kind::Asp, "%"); }

void THtmlSyn::scanComment() { continueBlock(Kind::Comment, "--"); }
