#include "ReplyLayout.h"

#include <array>

namespace statdesk {
namespace {
#include "ReplyFieldTables.inc"
} // namespace

std::span<const ReplyField> replyFields(Family family) {
    if (family == Family::Players)
        return kPlayerFields;
    return kTeamFields;
}

int fieldCount(Family family) {
    return family == Family::Players ? kPlayerFieldCount : kTeamFieldCount;
}

bool isMissingWhole(Family family, double value) {
    return family == Family::Players ? value == kPlayerMissing : value < 0;
}

bool isMissingReal(Family family, double value) {
    return value == (family == Family::Players ? double(kPlayerMissing) : kTeamMissingReal);
}

bool isMissingHeight(std::string_view text) {
    return text.find("-999") != std::string_view::npos;
}

bool isMissingDivision(std::string_view text) {
    return text.starts_with('-');
}

bool isMissingValue(Family family, int field, double value) {
    if (family == Family::Players)
        return isMissingWhole(family, value);
    if (field == kTeamPointDifferenceField)
        return false;
    if (kTeamFields[static_cast<size_t>(field)].type == FieldType::Real)
        return isMissingReal(family, value);
    return isMissingWhole(family, value);
}

} // namespace statdesk
