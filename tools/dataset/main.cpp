/*
 * Builds the SQLite statistics database from the raw data folder, or skips the work when the
 * fingerprint of the raw input files and of this executable matches the one stored in the existing
 * database. Otherwise it reads the team and player directory and builds the regular-season player
 * and team tables. It then sends every box score file once to both the playoff box score totals
 * and the game recaps, and builds the playoff tables from those totals. Build report lines and
 * non-reconciling seasons go to standard error, as warnings only. Then the four tables, the
 * metadata and the recaps are written together.
 */
#include "Builders.h"
#include "DatabaseWriter.h"
#include "Fingerprint.h"
#include "GameRecaps.h"
#include "RawFiles.h"
#include "Reconciliation.h"
#include "ToolArguments.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>

namespace fs = std::filesystem;
using namespace statdesk::dataset;

namespace {

const char* const kUsage =
    "Usage: statdesk-dataset --raw DIR --out FILE\n"
    "Builds the statistics database FILE (SQLite) from the raw basketball data in DIR.\n"
    "Nothing is written when FILE was built from the same inputs by the same builder.\n";

class Progress {
  public:
    void step(const std::string& what) {
        const auto seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        // Elapsed time is cut down, not rounded, to one decimal. For example, 12.37 s gives
        // int(123.7) = 123, which prints as 12.3.
        std::cerr << "statdesk-dataset: [" << static_cast<int>(seconds * 10) / 10.0 << "s] " << what
                  << std::endl;
    }

  private:
    // The clock starts when the Progress object is made, which happens after the up-to-date check,
    // so times count from the start of the real build.
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

int build(const fs::path& rawDir, const fs::path& out, const fs::path& self) {
    if (!fs::is_directory(rawDir))
        throw std::runtime_error("raw data folder not found: " + rawDir.string());
    auto inputs = raw::inputFiles(rawDir);
    inputs.push_back(self); // a changed builder rebuilds too
    const std::string print = fingerprint(inputs);
    // A matching fingerprint means the same inputs went through the same builder, so a rebuild
    // would write the same file.
    if (fs::exists(out) && readMeta(out, "input_fingerprint") == print) {
        fs::last_write_time(out,
                            fs::file_time_type::clock::now()); // so the build sees it newer than its inputs
        std::cerr << "statdesk-dataset: " << out.string() << " is up to date" << std::endl;
        return 0;
    }

    Progress progress;
    progress.step("reading team and player directories");
    const Directory directory(rawDir);
    BuildReport report;
    progress.step("players, regular season");
    const auto playersRegular = buildPlayersRegular(rawDir, directory, report);
    progress.step("teams, regular season");
    const auto teamsRegular = buildTeamsRegular(rawDir, directory);
    progress.step("box scores: playoff totals and game recaps");
    const auto playoffSeries = readPlayoffSeries(rawDir);
    PlayoffBoxScores boxScores(playoffSeries);
    GameRecaps recaps(directory, playoffSeries);
    // One pass over the box score files feeds both collectors. Each one's finish() is called
    // before its results are read: the totals by the playoff tables, the recaps by the writer.
    forEachBoxScoreFile(rawDir, [&](const BoxScoreFile& file) {
        boxScores.add(file);
        recaps.add(file);
    });
    boxScores.finish();
    recaps.addGameLogs(rawDir);
    const auto gameRecaps = recaps.finish();
    progress.step("players, playoffs");
    const auto playersPlayoffs = buildPlayersPlayoffs(rawDir, directory, boxScores, report);
    progress.step("teams, playoffs");
    const auto teamsPlayoffs =
        buildTeamsPlayoffs(rawDir, directory, boxScores, playersPlayoffs, teamsRegular);
    for (const auto& line : report.lines())
        std::cerr << "statdesk-dataset: " << line << '\n';
    // Regular-season players are checked against regular-season teams, and playoff players against
    // playoff teams. Mismatches are only printed, and the database is still written.
    for (const auto& [players, teams] :
         {std::pair(&playersRegular, &teamsRegular), std::pair(&playersPlayoffs, &teamsPlayoffs)})
        for (const auto& season : unreconciledSeasons(*players, *teams))
            std::cerr << "statdesk-dataset: does not reconcile: " << reconciliationLine(*players, season)
                      << '\n';
    progress.step("writing " + out.string());
    // The fingerprint is stored as "input_fingerprint", the key the up-to-date check reads on the
    // next run.
    writeDatabase(out, {&playersRegular, &playersPlayoffs, &teamsRegular, &teamsPlayoffs},
                  {{"input_fingerprint", print}, {"text_encoding", "windows-1252"}}, gameRecaps);
    progress.step("done: " + std::to_string(playersRegular.rows.size()) + " + " +
                  std::to_string(playersPlayoffs.rows.size()) + " player rows, " +
                  std::to_string(teamsRegular.rows.size()) + " + " +
                  std::to_string(teamsPlayoffs.rows.size()) + " team rows, " +
                  std::to_string(gameRecaps.size()) + " game recaps");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    statdesk::RawAndOut paths;
    if (const std::optional<int> exitCode =
            statdesk::readRawAndOut(argc, argv, "statdesk-dataset", kUsage, paths))
        return *exitCode;
    const fs::path& rawDir = paths.raw;
    const fs::path& out = paths.out;
    try {
        // On Linux, /proc/self/exe resolves to the running executable, so the builder's own file
        // joins the fingerprint. If it cannot be resolved, the throw becomes exit code 1.
        return build(rawDir, out, fs::canonical("/proc/self/exe"));
    } catch (const std::exception& e) {
        std::cerr << "statdesk-dataset: error: " << e.what() << std::endl;
        return 1;
    }
}
