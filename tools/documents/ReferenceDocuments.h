#pragma once

#include <filesystem>

namespace statdesk::shipped {

// Writes every shipped reference file into out from the raw data in raw, and the coverage of the database
// file where one is named; returns how many files it wrote. Season and playoff files of an earlier run that
// the data no longer gives are removed.
int writeReferenceDocuments(const std::filesystem::path& raw, const std::filesystem::path& out,
                            const std::filesystem::path& database = {});

} // namespace statdesk::shipped
