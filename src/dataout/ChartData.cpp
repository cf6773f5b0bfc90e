#include "ChartData.h"

#include "ColumnCatalogue.h"
#include "NotRecorded.h"
#include "NumberText.h"
#include "RowSum.h"
#include "Windows1252.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace statdesk {
namespace {

// Two-digit years from here on are of the 1900s: the first season is 1946-47.
constexpr int kFirstCenturyYear = 46;

int seasonOf(std::string_view year) {
    if (year.size() < 4 ||
        !std::all_of(year.begin(), year.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int first = (year[0] - '0') * 10 + (year[1] - '0');
    const int second = (year[2] - '0') * 10 + (year[3] - '0');
    if ((first + 1) % 100 != second)
        return 0;
    return first >= kFirstCenturyYear ? 1900 + first : 2000 + first;
}

// The rows of one player's season summed as a totals line sums them.
ChartRow sumOf(Family family, const std::vector<ChartRow>& rows, const std::vector<size_t>& parts) {
    stats::RowSum summed(family);
    for (size_t part : parts)
        summed.add(rows[part].fields.data());
    const stats::StatRow sum = summed.total();
    ChartRow row = rows[parts.front()];
    QStringList teams;
    for (size_t part : parts)
        teams.append(rows[part].teams);
    row.teams = teams.join(QStringLiteral(", "));
    row.fields = sum.value;
    for (int column = 0; column < columnCount(family); ++column) {
        const auto field = static_cast<size_t>(replyFieldOfColumn(family, column));
        const bool known = isNumericColumn(family, column) &&
                           !isMissingValue(family, static_cast<int>(field), sum.value[field]);
        row.values[static_cast<size_t>(column)] =
            known ? sum.value[field] : std::numeric_limits<double>::quiet_NaN();
    }
    return row;
}

bool heightKnown(const QString& height) {
    return !height.isEmpty() && height != QLatin1String("-999");
}

// A row without a height belongs to the player of its name whose height is known, when only one
// such player is in the rows.
void fillUnknownHeights(std::vector<ChartRow>& rows) {
    QHash<QString, QString> heightOfName; // empty where a name has several heights
    for (const ChartRow& row : rows) {
        if (!heightKnown(row.height))
            continue;
        const auto found = heightOfName.constFind(row.name);
        if (found == heightOfName.cend())
            heightOfName.insert(row.name, row.height);
        else if (*found != row.height)
            heightOfName[row.name].clear();
    }
    for (ChartRow& row : rows) {
        const QString height = heightOfName.value(row.name);
        if (!heightKnown(row.height) && !height.isEmpty())
            row.height = height;
    }
}

} // namespace

ChartRow chartRow(Family family, std::span<const std::string_view> fields) {
    ChartRow row;
    const bool players = family == Family::Players;
    row.name = fromWindows1252(fields[players ? kPlayerNameField : kTeamNameField]).trimmed();
    if (players) {
        row.height = fromWindows1252(fields[kPlayerHeightField]).trimmed();
        row.teams = fromWindows1252(fields[kPlayerTeamField]).trimmed();
    }
    row.season = seasonOf(fields[kSeasonYearField]);
    const auto layout = replyFields(family);
    row.fields.assign(layout.size(), std::numeric_limits<double>::quiet_NaN());
    for (size_t field = 0; field < layout.size(); ++field) {
        if (layout[field].type == FieldType::Integer)
            row.fields[field] = static_cast<double>(readWholeNumber(fields[field]));
        else if (layout[field].type == FieldType::Real)
            row.fields[field] = readRealNumber(fields[field]);
    }
    const int count = columnCount(family);
    row.values.assign(static_cast<size_t>(count), std::numeric_limits<double>::quiet_NaN());
    for (int column = 0; column < count; ++column) {
        if (!isNumericColumn(family, column))
            continue;
        const auto field = static_cast<size_t>(replyFieldOfColumn(family, column));
        if (!isNotRecorded(family, column, fields[field]))
            row.values[static_cast<size_t>(column)] = row.fields[field];
    }
    return row;
}

std::vector<ChartRow> combineSeasons(Family family, std::vector<ChartRow> rows) {
    fillUnknownHeights(rows);
    std::vector<ChartRow> combined;
    std::vector<std::vector<size_t>> parts;
    QHash<QString, size_t> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ChartRow& row = rows[i];
        const QString key = QStringLiteral("%1\n%2\n%3").arg(row.name, row.height).arg(row.season);
        const auto found = row.season == 0 ? seen.cend() : seen.constFind(key);
        if (found == seen.cend()) {
            seen.insert(key, combined.size());
            combined.push_back(row);
            parts.push_back({i});
        } else {
            parts[*found].push_back(i);
        }
    }
    for (size_t c = 0; c < combined.size(); ++c) {
        if (parts[c].size() > 1)
            combined[c] = sumOf(family, rows, parts[c]);
    }
    return combined;
}

QString seasonLabel(int season) {
    return QStringLiteral("%1-%2").arg(season).arg((season + 1) % 100, 2, 10, QLatin1Char('0'));
}

ChartPlan planChart(const std::vector<ChartRow>& rows, int column) {
    ChartPlan plan;
    // Players are told apart by name and height; a name shared by two of them gets the height too.
    std::vector<std::pair<QString, QString>> players;
    for (const ChartRow& row : rows)
        if (std::find(players.begin(), players.end(), std::pair{row.name, row.height}) == players.end())
            players.emplace_back(row.name, row.height);
    plan.lines = static_cast<int>(players.size()) <= ChartPlan::kMostLines;

    std::vector<ChartPoint> points;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double value = column >= 0 && static_cast<size_t>(column) < rows[i].values.size()
                                 ? rows[i].values[static_cast<size_t>(column)]
                                 : std::numeric_limits<double>::quiet_NaN();
        if (rows[i].season != 0 && !std::isnan(value))
            points.push_back({double(rows[i].season), value, static_cast<int>(i)});
    }
    if (!plan.lines) {
        plan.scatter = std::move(points);
        return plan;
    }
    for (const auto& [name, height] : players) {
        const bool shared = std::count_if(players.begin(), players.end(),
                                          [&](const auto& other) { return other.first == name; }) > 1;
        ChartLine line{shared ? QStringLiteral("%1 (%2)").arg(name, height) : name, {}};
        std::vector<ChartPoint> own;
        for (const ChartPoint& point : points) {
            const ChartRow& row = rows[static_cast<size_t>(point.row)];
            if (row.name == name && row.height == height)
                own.push_back(point);
        }
        std::stable_sort(own.begin(), own.end(),
                         [](const ChartPoint& a, const ChartPoint& b) { return a.season < b.season; });
        for (const ChartPoint& point : own) {
            if (line.pieces.empty() || point.season - line.pieces.back().back().season > 1)
                line.pieces.emplace_back();
            line.pieces.back().push_back(point);
        }
        plan.byName.push_back(std::move(line));
    }
    return plan;
}

} // namespace statdesk
