/*
 * Writes the shipped reference files from the raw data. It loads the shared readers once and hands
 * them to each writer. It then deletes any season-summary (.SUM) or playoff (.PL1) file in `out`
 * that this run did not name. Finally, it adds the coverage file when a database is given. The
 * returned count is the fixed files plus the names returned by the writers.
 */
#include "ReferenceDocuments.h"

#include "AwardLists.h"
#include "CoachRecords.h"
#include "CoverageDocument.h"
#include "Directory.h"
#include "FixedTexts.h"
#include "Leaders.h"
#include "PlayoffResults.h"
#include "SeasonSummaries.h"
#include "TeamCodes.h"

#include <set>
#include <stdexcept>

namespace statdesk::shipped {
namespace fs = std::filesystem;
namespace {

constexpr int kFixedFiles = 12; // eight award lists, coaches, teams, instructions, order form

// Stale paths are collected first and removed afterward, so no entry is deleted while the
// directory is being iterated.
void removeStale(const fs::path& out, const std::set<std::string>& written) {
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string ext = entry.path().extension().string();
        if ((ext == ".SUM" || ext == ".PL1") && !written.contains(entry.path().filename().string()))
            stale.push_back(entry.path());
    }
    for (const auto& file : stale)
        fs::remove(file);
}

} // namespace

int writeReferenceDocuments(const fs::path& raw, const fs::path& out, const fs::path& database) {
    if (!fs::is_directory(raw))
        throw std::runtime_error("raw data folder not found: " + raw.string());
    fs::create_directories(out);

    const dataset::Directory directory(raw);
    const TeamSeasons teams(raw);
    const PlayerTeams playerTeams(raw);
    const Leaders leaders(raw, teams);
    const auto series = readPlayoffSeries(raw, directory, teams);
    const auto awards = readAwardWinners(raw);

    writeAwardLists(raw, out, playerTeams, awards);
    writeCoachRecords(raw, out);
    writeTeamCodes(teams, out);
    writeFixedTexts(out);
    const auto summaries =
        writeSeasonSummaries({teams, directory, leaders, series, awards, playerTeams}, out);
    const auto playoffs = writePlayoffResults(series, teams, out);

    std::set<std::string> written(summaries.begin(), summaries.end());
    written.insert(playoffs.begin(), playoffs.end());
    removeStale(out, written);
    if (!database.empty())
        writeCoverage(countDatabase(database), out);
    // For example, with 40 season and playoff files and a database, this returns 12 + 40 + 1 = 53.
    return kFixedFiles + static_cast<int>(written.size()) + (database.empty() ? 0 : 1);
}

} // namespace statdesk::shipped
