#pragma once
// The VCL's filter text for file dialogs, "HTML|*.html;*.htm|Java|*.java":
// description and pattern pairs separated by "|", patterns by ";".

#include <QString>
#include <QStringList>

// Qt's name filters for `filter`: {"HTML (*.html *.htm)", "Java (*.java)"}.
// A description without its pattern part is left out.
QStringList toNameFilters(const QString& filter);

// The 1-based index in `filter` of the name filter a file dialog reports as
// chosen, with its patterns or (when it hides them) without; 0 for none.
int filterIndexOf(const QString& filter, const QString& chosen);
