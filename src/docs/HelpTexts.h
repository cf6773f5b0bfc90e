#pragma once

#include <QString>
#include <QStringList>

// The built-in help texts of the help text window: each is a title line, an empty line and the
// body, written into the window line by line.
namespace statdesk {

enum class HelpText { PlayerDefinitions, TeamDefinitions, DataSources };

// The window caption the text is shown under.
QString helpCaption(HelpText text);

// The lines of the text, title first.
QStringList helpTextLines(HelpText text);

// The file the build writes beside the program with the seasons and columns each table holds.
inline constexpr const char* kCoverageFileName = "COVERAGE.TXT";

QStringList playerDefinitionsText();
QStringList teamDefinitionsText();
// The sources and their licences, then the coverage file of the working folder (or a line that it is
// missing).
QStringList dataSourcesText();

} // namespace statdesk
