/*
 * Finds the kind of a Perl word without searching the whole list. The list is indexed at compile
 * time, each entry going into the slot numbered by wordSum(). lookupWord() adds up the same byte
 * values while it measures a run, then compares the run only with the words of that slot. Both
 * sums must stay the same function, or listed words could come back as Identifier. kKeywordCount
 * must match the entries (208 + 11 + 9 + 54 = 282), since a shorter list would be padded with
 * empty words of kind Comment.
 */
#include "PerlTables.h"

namespace perl {

namespace {

using enum PerlTokenKind;

// clang-format off
constexpr std::array<Keyword, kKeywordCount> kKeywords = { {
    // Reserved words (208)
    { "abs", Key }, { "accept", Key }, { "alarm", Key }, { "atan2", Key }, { "bind", Key }, { "binmode", Key },
    { "bless", Key }, { "caller", Key }, { "chdir", Key }, { "chmod", Key }, { "chomp", Key }, { "chop", Key },
    { "chown", Key }, { "chr", Key }, { "chroot", Key }, { "close", Key }, { "closedir", Key }, { "connect", Key },
    { "cos", Key }, { "crypt", Key }, { "dbmclose", Key }, { "dbmopen", Key }, { "defined", Key }, { "delete", Key },
    { "die", Key }, { "do", Key }, { "dump", Key }, { "each", Key }, { "else", Key }, { "elsif", Key },
    { "endgrent", Key }, { "endhostent", Key }, { "endnetent", Key }, { "endprotoent", Key }, { "endpwent", Key },
    { "endservent", Key }, { "eof", Key }, { "eval", Key }, { "exec", Key }, { "exists", Key }, { "exit", Key },
    { "exp", Key }, { "fcntl", Key }, { "fileno", Key }, { "flock", Key }, { "for", Key }, { "foreach", Key },
    { "fork", Key }, { "format", Key }, { "formline", Key }, { "getc", Key }, { "getgrent", Key },
    { "getgrgid", Key }, { "getgrnam", Key }, { "gethostbyaddr", Key }, { "gethostbyname", Key },
    { "gethostent", Key }, { "getlogin", Key }, { "getnetbyaddr", Key }, { "getnetbyname", Key },
    { "getnetent", Key }, { "getpeername", Key }, { "getpgrp", Key }, { "getppid", Key }, { "getpriority", Key },
    { "getprotobyname", Key }, { "getprotobynumber", Key }, { "getprotoent", Key }, { "getpwent", Key },
    { "getpwnam", Key }, { "getpwuid", Key }, { "getservbyname", Key }, { "getservbyport", Key },
    { "getservent", Key }, { "getsockname", Key }, { "getsockopt", Key }, { "glob", Key }, { "gmtime", Key },
    { "goto", Key }, { "grep", Key }, { "hex", Key }, { "if", Key }, { "import", Key }, { "index", Key },
    { "int", Key }, { "ioctl", Key }, { "join", Key }, { "keys", Key }, { "kill", Key }, { "last", Key },
    { "lc", Key }, { "lcfirst", Key }, { "length", Key }, { "link", Key }, { "listen", Key }, { "local", Key },
    { "localtime", Key }, { "log", Key }, { "lstat", Key }, { "m", Key }, { "map", Key }, { "mkdir", Key },
    { "msgctl", Key }, { "msgget", Key }, { "msgrcv", Key }, { "msgsnd", Key }, { "my", Key }, { "next", Key },
    { "no", Key }, { "oct", Key }, { "open", Key }, { "opendir", Key }, { "ord", Key }, { "pack", Key },
    { "package", Key }, { "pipe", Key }, { "pop", Key }, { "pos", Key }, { "print", Key }, { "push", Key },
    { "q", Key }, { "qq", Key }, { "quotemeta", Key }, { "qw", Key }, { "qx", Key }, { "rand", Key }, { "read", Key },
    { "readdir", Key }, { "readlink", Key }, { "recv", Key }, { "redo", Key }, { "ref", Key }, { "rename", Key },
    { "require", Key }, { "reset", Key }, { "return", Key }, { "reverse", Key }, { "rewinddir", Key },
    { "rindex", Key }, { "rmdir", Key }, { "scalar", Key }, { "seek", Key }, { "seekdir", Key }, { "select", Key },
    { "semctl", Key }, { "semget", Key }, { "semop", Key }, { "send", Key }, { "setgrent", Key },
    { "sethostent", Key }, { "setnetent", Key }, { "setpgrp", Key }, { "setpriority", Key }, { "setprotoent", Key },
    { "setpwent", Key }, { "setservent", Key }, { "setsockopt", Key }, { "shift", Key }, { "shmctl", Key },
    { "shmget", Key }, { "shmread", Key }, { "shmwrite", Key }, { "shutdown", Key }, { "sin", Key }, { "sleep", Key },
    { "socket", Key }, { "socketpair", Key }, { "sort", Key }, { "splice", Key }, { "split", Key },
    { "sprintf", Key }, { "sqrt", Key }, { "srand", Key }, { "stat", Key }, { "study", Key }, { "sub", Key },
    { "substr", Key }, { "symlink", Key }, { "syscall", Key }, { "sysread", Key }, { "system", Key },
    { "syswrite", Key }, { "tell", Key }, { "telldir", Key }, { "tie", Key }, { "time", Key }, { "times", Key },
    { "tr", Key }, { "truncate", Key }, { "uc", Key }, { "ucfirst", Key }, { "umask", Key }, { "undef", Key },
    { "unless", Key }, { "unlink", Key }, { "unpack", Key }, { "unshift", Key }, { "untie", Key }, { "use", Key },
    { "utime", Key }, { "values", Key }, { "vec", Key }, { "wait", Key }, { "waitpid", Key }, { "wantarray", Key },
    { "warn", Key }, { "while", Key }, { "write", Key },
    // Word operators (11)
    { "and", Operator }, { "cmp", Operator }, { "eq", Operator }, { "ge", Operator }, { "gt", Operator },
    { "le", Operator }, { "lt", Operator }, { "ne", Operator }, { "not", Operator }, { "or", Operator },
    { "xor", Operator },
    // Pragmas (9)
    { "constant", Pragma }, { "diagnostics", Pragma }, { "integer", Pragma }, { "less", Pragma },
    { "locale", Pragma }, { "sigtrap", Pragma }, { "strict", Pragma }, { "subs", Pragma }, { "vars", Pragma },
    // Named variables, sigil included (54)
    { "$ACCUMULATOR", Variable }, { "$ARG", Variable }, { "$ARGV", Variable }, { "@ARGV", Variable },
    { "$BASETIME", Variable }, { "$CHILD_ERROR", Variable }, { "$DEBUGGING", Variable },
    { "$EFFECTIVE_GROUP_ID", Variable }, { "$EFFECTIVE_USER_ID", Variable }, { "$EGID", Variable },
    { "$ENV", Variable }, { "$ERRNO", Variable }, { "$EUID", Variable }, { "$EVAL_ERROR", Variable },
    { "$EXECUTABLE_NAME", Variable }, { "$FORMAT_FORMFEED", Variable }, { "$FORMAT_LINE_BREAK_CHARACTERS", Variable },
    { "$FORMAT_LINES_LEFT", Variable }, { "$FORMAT_LINES_PER_PAGE", Variable }, { "$FORMAT_NAME", Variable },
    { "$FORMAT_PAGE_NUMBER", Variable }, { "$FORMAT_TOP_NAME", Variable }, { "$GID", Variable }, { "%INC", Variable },
    { "@INC", Variable }, { "$INPLACE_EDIT", Variable }, { "$INPUT_LINE_NUMBER", Variable },
    { "$INPUT_RECORD_SEPARATOR", Variable }, { "$LAST_PAREN_MATCH", Variable }, { "$LIST_SEPARATOR", Variable },
    { "$MATCH", Variable }, { "$MULTILINE_MATCHING", Variable }, { "$NR", Variable }, { "$OFMT", Variable },
    { "$ORS", Variable }, { "$OS_ERROR", Variable }, { "$OUTPUT_AUTOFLUSH", Variable },
    { "$OUTPUT_FIELD_SEPARATOR", Variable }, { "$PERL_VERSION", Variable }, { "$PERLDB", Variable },
    { "$PID", Variable }, { "$POSTMATCH", Variable }, { "$PREMATCH", Variable }, { "$PROCESS_ID", Variable },
    { "$PROGRAM_NAME", Variable }, { "$REAL_GROUP_ID", Variable }, { "$REAL_USER_ID", Variable }, { "$RS", Variable },
    { "$SIG", Variable }, { "$SUBSCRIPT_SEPARATOR", Variable }, { "$SUBSEP", Variable },
    { "$SYSTEM_FD_MAX", Variable }, { "$UID", Variable }, { "$WARNING", Variable },
} };
// clang-format on

constexpr KeywordSlotTable kSlots = placeKeywords<kKeywordSlotCount, kKeywordCount>(
    [](std::size_t i) { return wordSum(kKeywords[i].word); });

} // namespace

// The span views a constant array that lives as long as the program, so callers may keep it. An
// entry's position here is the index that keywordSlots() stores for it.
std::span<const Keyword, kKeywordCount> keywords() { return kKeywords; }

// Computed from kKeywords by the compiler, so reordering the list renumbers the slots with it.
// kKeywordSlotCount has to stay above the largest sum: "$FORMAT_LINE_BREAK_CHARACTERS" adds up to
// 2167, the last of the 2168 slots.
const KeywordSlotTable& keywordSlots() { return kSlots; }

// Measures and sums the run in one pass, then settles its kind by comparing text, because a sum
// alone does not identify a word. For "ne" the sum is 110 + 101 = 211, which is also the sum of
// "do" (100 + 111); the comparison picks "ne" and returns length 2 and Operator, not Key.
Word lookupWord(const unsigned char* text)
{
    // The sum stops growing once it is past the table, so no word length can
    // overflow it; such a word is no keyword.
    std::size_t sum = 0;
    // Serves as the index of the byte being tested too, so it ends as the length of the run: for
    // "my $x" it stops at 2, on the blank.
    std::int32_t length = 0;
    // Only the adding stops at the limit, not the counting. For twenty "z" (122 each) the sum
    // stays at 2196 after the eighteenth, while the length still reaches 20, so the whole run
    // becomes one token.
    for (unsigned char c = text[0]; kWordChars[c]; c = text[++length])
        if (sum < kKeywordSlotCount)
            sum += c;
    // Has to come before Slot(), which has slots only for sums 0 to 2167.
    if (sum >= kKeywordSlotCount)
        return { length, Identifier };
    // A view of the caller's bytes, cut at the end of the run; nothing is copied for the
    // comparison.
    const std::string_view word(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    // The slot holds indexes into kKeywords, not words. "$ARGV" (340) and "@ARGV" (368) lie in
    // different slots, as the sigil counts in the sum.
    for (std::uint16_t i : kSlots.Slot(sum))
        if (kKeywords[i].word == word)
            return { length, kKeywords[i].kind };
    // Reached when the slot is empty or holds only other words: "en" also sums to 211 but is
    // neither "ne" nor "do". Text that starts with no word character ends here too, with length 0,
    // so a caller that advances by the length would not move.
    return { length, Identifier };
}

} // namespace perl
