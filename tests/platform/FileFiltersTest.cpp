// The VCL's filter text turned into Qt's name filters, and a chosen filter back
// into its index.

#include "FileFilters.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* filter;
    QStringList nameFilters;
};

// clang-format off
const FilterCase kFilterCases[] = {
    {"", {}},
    {"HTML|*.html;*.htm|Java|*.java", {"HTML (*.html *.htm)", "Java (*.java)"}},
    {"Perl | *.pl ; *.pm;", {"Perl (*.pl *.pm)"}},
    {"All files|*.*", {"All files (*)"}},
    {"Text files (*.txt)|*.txt", {"Text files (*.txt) (*.txt)"}},
    {"Text|*.txt|No patterns", {"Text (*.txt)"}},
};
// clang-format on

TEST(FileFilters, BecomeQtNameFilters)
{
    for (const FilterCase& c : kFilterCases)
        EXPECT_EQ(toNameFilters(QString::fromUtf8(c.filter)), c.nameFilters) << c.filter;
}

TEST(FileFilters, ChosenFilterFindsItsIndexWithOrWithoutPatterns)
{
    const QString filter = QStringLiteral("HTML|*.html;*.htm|Java|*.java|Text files (*.txt)|*.txt");
    // clang-format off
    const struct {
        const char* chosen;
        int index;
    } cases[] = {
        {"HTML (*.html *.htm)", 1},
        {"Java", 2},
        {"Text files (*.txt)", 3},
        {"Text files (*.txt) (*.txt)", 3},
        {"Perl", 0},
        {"", 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(filterIndexOf(filter, QString::fromUtf8(c.chosen)), c.index) << c.chosen;
}

} // namespace
