/*
 * Splits filter text into description and pattern pairs, for building Qt's name filters and for
 * finding the chosen one again. Both directions format a pair through nameFilter(), so a filter
 * the dialog reports back compares equal to the one it was given.
 */
#include "FileFilters.h"

#include <vector>

namespace {

struct FileFilter {
    QString description;
    QStringList patterns;
};

QStringList patternsOf(const QString& text)
{
    QStringList patterns;
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        // "*.*" means every file in the VCL; to Qt it means names with a dot.
        if (!pattern.isEmpty())
            patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return patterns;
}

std::vector<FileFilter> parse(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    std::vector<FileFilter> filters;
    // Needs a pattern part after each description: "A|*.a|B" has three parts, so the loop takes i
    // = 0 and stops at i = 2, dropping "B".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({ parts[i].trimmed(), patternsOf(parts[i + 1]) });
    return filters;
}

QString nameFilter(const FileFilter& filter)
{
    return filter.description + QStringLiteral(" (") + filter.patterns.join(u' ') + u')';
}

} // namespace

QStringList toNameFilters(const QString& filter)
{
    QStringList names;
    for (const FileFilter& each : parse(filter))
        names.append(nameFilter(each));
    return names;
}

int filterIndexOf(const QString& filter, const QString& chosen)
{
    const std::vector<FileFilter> filters = parse(filter);
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (chosen == nameFilter(filters[i]) || chosen == filters[i].description)
            return static_cast<int>(i) + 1;
    return 0;
}
