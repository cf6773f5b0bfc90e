#pragma once

#include <map>
#include <string>
#include <vector>

// What the build corrected or could not do, printed by the tool: each distinct line once, with the number of
// rows it stands for.
namespace statdesk::dataset {

class BuildReport {
  public:
    void note(const std::string& line) { ++m_rows[line]; }
    // "line" or "line (N rows)", sorted.
    std::vector<std::string> lines() const;

  private:
    std::map<std::string, int> m_rows;
};

} // namespace statdesk::dataset
