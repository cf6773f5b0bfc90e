#include "NotRecorded.h"

#include "ColumnCatalogue.h"
#include "NumberText.h"

namespace statdesk {

bool isNotRecorded(Family family, int column, std::string_view line) {
    // Every marker is negative or holds "-999"; most lines hold no "-" at all.
    if (line.find('-') == std::string_view::npos)
        return false;
    switch (columnInfo(family, column).data.kind) {
    case CellKind::Int:
        return isMissingWhole(family, static_cast<double>(readWholeNumber(line)));
    case CellKind::Real:
    case CellKind::Fraction:
    case CellKind::PerGame:
        return isMissingReal(family, readRealNumber(line));
    case CellKind::Height:
        return isMissingHeight(line);
    case CellKind::Division:
        return isMissingDivision(line);
    case CellKind::SignedReal:
    case CellKind::Blank:
    case CellKind::Text:
        return false;
    }
    return false;
}

} // namespace statdesk
