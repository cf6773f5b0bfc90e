#pragma once

#include "ReplyLayout.h"

#include <QString>

// What a column is called where it is named alone: a chart, a copy, an export, a screen reader.
namespace statdesk {

// A column's title: its two header lines joined ("EFF FG%").
QString columnTitle(Family family, int column);
// A column's long name without the blanks around it. Inside it keeps the blanks that align the names
// in a list ("G       - games"), as the chart's column list shows them.
QString columnLongText(Family family, int column);
// What a copy or an export heads a column with: its long name, single-spaced ("PRFM RAT -
// performance rating per game"). Unlike the header lines it names each column alone.
QString columnHeading(Family family, int column);

} // namespace statdesk
