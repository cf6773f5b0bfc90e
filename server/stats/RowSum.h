#pragma once

#include "DerivedValues.h"

#include <cstdint>
#include <map>
#include <vector>

namespace statdesk::stats {

// The sum of rows of one family, as a totals line or a season played for several teams reads it:
// each counting statistic summed over the rows that recorded it, and each derived value computed
// from the sums over the rows that recorded every input it needs. A field goal percentage over
// seasons with and without made field goals thus divides the made by the tried of the same seasons.
class RowSum {
  public:
    explicit RowSum(Family family);

    // A row's numbers in reply field order (fieldCount(family) of them, sentinels where missing).
    void add(const double* values);
    // Texts empty; every number missing where no added row recorded what it needs.
    StatRow total() const;

  private:
    Family m_family;
    std::vector<int> m_counting; // the counting fields, by bit number
    // Sums of the counting fields by the set of them a row recorded (a bit each): rows of one era
    // share a set, so there are few.
    std::map<uint64_t, std::vector<double>> m_sums;
};

} // namespace statdesk::stats
