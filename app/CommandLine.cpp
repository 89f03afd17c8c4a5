/*
 * Turns the program's arguments into a CommandLine and keeps no state between calls. The arguments
 * go through QCommandLineParser as Latin-1 text; a parse error, help or version ends the work
 * early. Otherwise the positional arguments are walked in order: a "+LINE" is remembered for the
 * next file, and everything else is a file whose possible readings are tried against the file
 * system through `exists`.
 */
#include "CommandLine.h"

#include "ProductVersion.h"

#include <QCommandLineParser>
#include <QStringList>

#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

const char* const kUsage = "Usage: tintpad [--help] [--version] [--new-instance] [+LINE] FILE[:LINE[:COL]]...\n"
                           "Opens each FILE, a new document where it does not exist yet, with the caret on\n"
                           "LINE and COL when given.\n"
                           "  --help          shows this text\n"
                           "  --version       shows the version\n"
                           "  --new-instance  starts a program of its own, even where one is running\n"
                           "  +LINE           the line of the FILE after it\n";
const std::string kVersionLine = std::string("Tintpad ") + kProductVersion + '\n';

namespace {

const char* const kLineForNoFile = "%1 is not followed by a file";

// The number of a run of digits, as large as it may be.
std::optional<int> numberOf(std::string_view digits)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int number = 0;
    // The text is known to be digits here, so the one failure left is a number too large for int.
    // It becomes INT_MAX, so "a.txt:99999999999" still splits into a file and a line.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc())
        return INT_MAX;
    return number;
}

// `argument` without a ":NUMBER" at its end, and that number.
std::optional<std::pair<std::string, int>> splitNumber(const std::string& argument)
{
    const std::size_t colon = argument.rfind(':');
    // A colon at the front would leave an empty path, so ":12" stays a file name.
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    const std::optional<int> number = numberOf(std::string_view(argument).substr(colon + 1));
    if (!number)
        return std::nullopt;
    return std::pair { argument.substr(0, colon), *number };
}

// The readings of `argument`, the plainest first: FILE, FILE:LINE, FILE:LINE:COL.
std::vector<FileToOpen> readingsOf(const std::string& argument)
{
    std::vector<FileToOpen> readings { FileToOpen(argument) };
    if (const auto line = splitNumber(argument)) {
        readings.emplace_back(line->first, line->second);
        if (const auto column = splitNumber(line->first))
            readings.emplace_back(column->first, column->second, line->second);
    }
    return readings;
}

// The reading whose file exists; where none does, the one that reads the most numbers.
FileToOpen fileOf(const std::string& argument, const PathExists& exists)
{
    const std::vector<FileToOpen> readings = readingsOf(argument);
    for (const FileToOpen& reading : readings)
        if (exists(reading.path))
            return reading;
    return readings.back();
}

// The line of a "+LINE" argument.
std::optional<int> lineOf(std::string_view argument)
{
    // "+" alone or "+x" holds no number and is then taken as a file name.
    return argument.starts_with('+') ? numberOf(argument.substr(1)) : std::nullopt;
}

CommandLine requested(CommandLine::Request request)
{
    CommandLine line;
    line.request = request;
    return line;
}

CommandLine wrong(const QString& problem)
{
    CommandLine line = requested(CommandLine::Request::Wrong);
    // The message may quote an argument, whose Latin-1 characters turn back into the bytes they
    // came from.
    line.problem = problem.toLatin1().toStdString();
    return line;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, const PathExists& exists)
{
    // The parser takes the first entry as the program's name and skips it.
    QStringList list { QStringLiteral("tintpad") };
    for (const std::string& argument : arguments)
        list << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption newInstance(QStringLiteral("new-instance"));
    QCommandLineParser parser;
    parser.addOptions({ help, version, newInstance });
    // parse() hands errors back, where process() would print them and end the program itself.
    if (!parser.parse(list))
        return wrong(parser.errorText());
    if (parser.isSet(help))
        return requested(CommandLine::Request::Help);
    if (parser.isSet(version))
        return requested(CommandLine::Request::Version);

    CommandLine line = requested(CommandLine::Request::Start);
    line.newInstance = parser.isSet(newInstance);
    int nextLine = 0;
    QString lineForNoFile; // a "+LINE" whose file has not come yet
    for (const QString& positional : parser.positionalArguments()) {
        const std::string argument = positional.toLatin1().toStdString();
        // Tested before the file system is asked, so a file named "+12" has to be given as
        // "./+12".
        if (const std::optional<int> given = lineOf(argument)) {
            // A second "+LINE" before a file replaces the first.
            nextLine = *given;
            lineForNoFile = positional;
            continue;
        }
        FileToOpen file = fileOf(argument, exists);
        // The file's own line wins: "+5 a.txt:9" opens at 9. A 0 counts as not given, so "+5
        // a.txt:0" opens at 5.
        if (file.line == 0)
            file.line = nextLine;
        // The line is used up even when the file had its own, so a later file does not inherit it.
        nextLine = 0;
        lineForNoFile.clear();
        line.files.push_back(std::move(file));
    }
    if (!lineForNoFile.isEmpty())
        return wrong(QString::fromLatin1(kLineForNoFile).arg(lineForNoFile));
    return line;
}
