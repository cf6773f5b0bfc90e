#pragma once

#include <optional>
#include <string>
#include <string_view>

// Comparing players' names across sources that spell them differently.
namespace statdesk::dataset {

// A name as compared: accents, punctuation, spaces, case and suffixes ("Jr.", "III") dropped, so that
// "A.c. Green" and "A.C. Green", "J.J. Redick" and "JJ Redick", "Juwan Howard Jr." and "Juwan Howard" meet.
std::string comparableName(std::string_view utf8);

// The last word of comparableName's form, suffixes dropped ("Juwan Howard Jr." -> "howard").
std::string comparableSurname(std::string_view utf8);

// The reference spelling of a name that a source writes too differently for comparableName to meet
// ("Micheal Ray Richardson", "Enes Kanter"); nothing for any other name. The match still needs season and
// team.
std::optional<std::string> referenceAlias(const std::string& sourceName);

} // namespace statdesk::dataset
