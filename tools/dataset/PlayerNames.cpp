#include "PlayerNames.h"

#include <QString>
#include <QStringList>

#include <map>

namespace statdesk::dataset {
namespace {

// Source name -> reference name: given names written out or respelled, later changes of name. Checked by hand
// against each player's seasons and teams; used only where the team's roster has no player of the source's
// name.
const std::map<std::string, std::string> kAliases = {
    {"Alfred McGuire", "Al McGuire"},
    {"Andrew Anderson", "Andy Anderson"},
    {"Arthur Becker", "Art Becker"},
    {"Barry Liebowitz", "Barry Leibowitz"},
    {"Bill McGill", "Billy McGill"},
    {"Charles Beasley", "Charlie Beasley"},
    {"Charles Hentz", "Charlie Hentz"},
    {"Charles Parks", "Charley Parks"},
    {"Charles Williams", "Charlie Williams"},
    {"Cincinnatus Powell", "Cincy Powell"},
    {"Daniel Sparks", "Dan Sparks"},
    {"Darrell Brown", "Darrel Brown"},
    {"David Gaines", "Smokey Gaines"},
    {"David Lee", "Dave Lee"},
    {"Donald Sidle", "Don Sidle"},
    {"Donald Washington", "Don Washington"},
    {"Efthimis Rentzias", "Efthimios Rentzias"},
    {"Enes Kanter", "Enes Freedom"},
    {"Herm Klotz", "Red Klotz"},
    {"James Phelan", "Jim Phelan"},
    {"Jeffrey Congdon", "Jeff Congdon"},
    {"Juan Hernangómez", "Juancho Hernangómez"},
    {"Kenneth Gardner", "Ken Gardner"},
    {"Lester Selvage", "Les Selvage"},
    {"Marlbert Pradd", "Mal Pradd"},
    {"Matthew Aitch", "Matt Aitch"},
    {"Mervin Jackson", "Merv Jackson"},
    {"Micheal Ray Richardson", "Michael Ray Richardson"},
    {"Nathaniel Barnett", "Nate Barnett"},
    {"Nicolas Claxton", "Nic Claxton"},
    {"Oliver Taylor", "Ollie Taylor"},
    {"Orbie Bowling", "Orb Bowling"},
    {"Patrick McFarland", "Pat McFarland"},
    {"Phillip Wagner", "Phil Wagner"},
    {"Randolph Mahaffey", "Randy Mahaffey"},
    {"Richard Clark", "Dick Clark"},
    {"Richard Fisher", "Rick Fisher"},
    {"Richard Moore", "Richie Moore"},
    {"Richard Parks", "Rich Parks"},
    {"Roderick McDonald", "Rod McDonald"},
    {"Ronald Franz", "Ron Franz"},
    {"Ronald Kozlicki", "Ron Kozlicki"},
    {"Ronald Taylor", "Ron Taylor"},
    {"Ronald Thomas", "Ron Thomas"},
    {"Russell Critchfield", "Russ Critchfield"},
    {"Samuel Little", "Sammy Little"},
    {"Samuel Robinson", "Sam Robinson"},
    {"Samuel Watts", "Sam Watts"},
    {"Stephen Chubin", "Steve Chubin"},
    {"Stephen Previs", "Steve Previs"},
    {"Stephen Vacendak", "Steve Vacendak"},
    {"Stephen Wilson", "Steve Wilson"},
    {"Steven Kramer", "Steve Kramer"},
    {"Sviatoslav Mykhailiuk", "Svi Mykhailiuk"},
    {"Walter Byrd", "Walt Byrd"},
    {"Walter Piatkowski", "Walt Piatkowski"},
    {"Walter Simon", "Walt Simon"},
    {"Wayne Englestad", "Wayne Engelstad"},
    {"Wesley Bialosuknia", "Wes Bialosuknia"},
    {"Wesley Iwundu", "Wes Iwundu"},
    {"Wilbert Robinson", "Wil Robinson"},
    {"William Franklin", "Bill Franklin"},
    // The old playoff dump: names under which it files another player of the team's playoff roster.
    {"Bob Harris", "Bob Harrison"},
    {"Don Smith", "Zaid Abdul-Aziz"},
    {"Jack Stephens", "Stephen Jackson"},
    {"Jake Jones", "Jimmy Jones"},
    {"Jaren Jackson", "Jim Jackson"},
    {"Maybyner Hilario", "Nenê"},
    {"Michael Williams", "Micheal Williams"},
    {"Robert Smith", "Bingo Smith"},
    {"Roland Taylor", "Fatty Taylor"},
    {"Wil Robinson", "Bill Robinzine"},
    {"Zhizhi Wang", "Wang Zhizhi"},
};

bool isSuffixWord(const QString& word) {
    return word == u"jr" || word == u"sr" || word == u"ii" || word == u"iii" || word == u"iv";
}

// Lower-case ASCII words of a name, suffixes dropped.
QStringList comparableWords(std::string_view utf8) {
    const QString decomposed = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                                   .normalized(QString::NormalizationForm_KD)
                                   .toLower();
    QString words;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            words += c;
        else if (c.isSpace() || c == u'-')
            words += u' ';
    }
    QStringList kept = words.split(u' ', Qt::SkipEmptyParts);
    kept.removeIf(isSuffixWord);
    return kept;
}

} // namespace

std::string comparableName(std::string_view utf8) {
    return comparableWords(utf8).join(QString()).toStdString();
}

std::string comparableSurname(std::string_view utf8) {
    const QStringList words = comparableWords(utf8);
    return words.isEmpty() ? std::string() : words.back().toStdString();
}

std::optional<std::string> referenceAlias(const std::string& sourceName) {
    const auto it = kAliases.find(sourceName);
    return it == kAliases.end() ? std::nullopt : std::optional(it->second);
}

} // namespace statdesk::dataset
