#include "BuildReport.h"

namespace statdesk::dataset {

std::vector<std::string> BuildReport::lines() const {
    std::vector<std::string> out;
    for (const auto& [line, rows] : m_rows)
        out.push_back(rows == 1 ? line : line + " (" + std::to_string(rows) + " rows)");
    return out;
}

} // namespace statdesk::dataset
