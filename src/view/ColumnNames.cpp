#include "ColumnNames.h"

#include "CellFormats.h"
#include "ColumnCatalogue.h"

namespace statdesk {

QString columnTitle(Family family, int column) {
    return QString(headerText(family, column, 0) + QLatin1Char(' ') + headerText(family, column, 1))
        .simplified();
}

QString columnLongText(Family family, int column) {
    const std::string_view name = columnLongName(family, column);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).trimmed();
}

QString columnHeading(Family family, int column) {
    return columnLongText(family, column).simplified();
}

} // namespace statdesk
