#include "EventLog.h"

#include "UtcNow.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace statdesk::server {
namespace {

// The line is stored as sent, except bytes that would split one record into several.
std::string oneRecord(std::string_view text) {
    std::string record(text);
    for (char& c : record) {
        if (c == '\r' || c == '\n' || c == '\t' || c == '\0')
            c = ' ';
    }
    return record;
}

} // namespace

EventLog::EventLog(std::string path) : m_path(std::move(path)) {}

void EventLog::append(std::string_view peer, std::string_view line, std::string_view) {
    const std::string record =
        utcNow(UtcForm::Seconds) + "\t" + oneRecord(peer) + "\t" + oneRecord(line) + "\n";
    const std::lock_guard lock(m_mutex);
    const int file = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0)
        throw std::runtime_error("cannot write the usage event file " + m_path + ": " + std::strerror(errno));
    struct stat before {};
    if (::fstat(file, &before) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(file);
        throw std::runtime_error("cannot write the usage event file " + m_path + ": " + reason);
    }
    std::string_view left = record;
    while (!left.empty()) {
        const ssize_t part = ::write(file, left.data(), left.size());
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        left.remove_prefix(static_cast<size_t>(part));
    }
    if (!left.empty()) {
        const std::string reason = std::strerror(errno);
        // A record cut by a full disk would run into the next one: the file goes back to what it was.
        [[maybe_unused]] const int cut = ::ftruncate(file, before.st_size);
        ::close(file);
        throw std::runtime_error("cannot write the usage event file " + m_path + ": " + reason);
    }
    ::close(file);
}

} // namespace statdesk::server
