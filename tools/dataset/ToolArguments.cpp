/*
 * Walks the arguments once, filling `paths` from each "--raw", "--out" and, when allowed, "--db"
 * that has a value after it. An empty database path means no "--db" was given.
 */
#include "ToolArguments.h"

#include <iostream>
#include <string>

namespace statdesk {

std::optional<int> readRawAndOut(int argc, char** argv, std::string_view tool, std::string_view usage,
                                 RawAndOut& paths, bool takesDatabase) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
        // A flag given last with no value after it fails this test and falls through to the
        // unknown-argument error, exit code 2.
        if ((arg == "--raw" || arg == "--out") && i + 1 < argc) {
            (arg == "--raw" ? paths.raw : paths.out) = argv[++i];
            continue;
        }
        if (takesDatabase && arg == "--db" && i + 1 < argc) {
            paths.database = argv[++i];
            continue;
        }
        std::cerr << tool << ": unknown argument " << arg << "\n" << usage;
        return 2;
    }
    // Only raw and out are required. A repeated flag simply overwrites the earlier path.
    if (paths.raw.empty() || paths.out.empty()) {
        std::cerr << usage;
        return 2;
    }
    return std::nullopt;
}

} // namespace statdesk
