/*
 * Replaces a file in one step by filling a temporary sibling and renaming it over the target. From
 * the first write on, an empty `why` means success so far: each later step checks it, so the first
 * failure is the one reported and the target stays untouched.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, bool durable, std::string& why) {
    fs::path dir = file.parent_path();
    std::error_code ec;
    // An error here is not examined, because a missing folder makes the creation of the temporary
    // file fail below.
    if (!dir.empty()) fs::create_directories(dir, ec);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string tmp =
        (dir.empty() ? fs::path(".") : dir).string() + "/." + file.filename().string() + ".tmp-XXXXXX";
    // Exclusive creation: a link planted under the temporary name is never followed.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    why.clear();
    for (size_t done = 0; done < bytes.size() && why.empty();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            why = n == 0 ? "nothing written" : std::strerror(errno);
        else
            done += static_cast<size_t>(n);
    }
    // The data is synced before the rename, so that after a power loss the new name does not lead
    // to unwritten content.
    if (why.empty() && (::fchmod(fd, 0600) != 0 || (durable && ::fsync(fd) != 0))) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && ::rename(tmp.c_str(), file.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (durable) {
        // Make the rename itself durable.
        if (int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

}  // namespace platform
