/*
 * Command-line entry for the reference document writer. It parses --raw, --out and the optional
 * --db, runs writeReferenceDocuments, and reports the file count. Usage errors exit with 2 and
 * --help with 0, while any exception becomes an error line and exit code 1.
 */
#include "ReferenceDocuments.h"

#include "ToolArguments.h"

#include <exception>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "Usage: statdesk-documents --raw DIR --out DIR [--db FILE]\n"
    "Writes the shipped reference files (award lists, season summaries, playoff results, instructions,\n"
    "order form) from the raw basketball data in --raw into the folder --out; with --db, also the\n"
    "coverage of the statistics database FILE (COVERAGE.TXT).\n";

} // namespace

int main(int argc, char** argv) {
    statdesk::RawAndOut paths;
    // Passing true accepts "--db"; without it, paths.database stays empty and no coverage file is
    // written.
    if (const std::optional<int> exitCode =
            statdesk::readRawAndOut(argc, argv, "statdesk-documents", kUsage, paths, true))
        return *exitCode;
    const fs::path& rawDir = paths.raw;
    const fs::path& out = paths.out;
    try {
        const int files = statdesk::shipped::writeReferenceDocuments(rawDir, out, paths.database);
        std::cerr << "statdesk-documents: " << files << " reference files in " << out.string() << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "statdesk-documents: error: " << e.what() << std::endl;
        return 1;
    }
}
