/*
 * Reads a file up to a size limit and writes one in place, reporting failures as text for the
 * caller to show. The reader opens first and inspects the open descriptor afterwards, then
 * collects chunks until the end of the file or one byte past the limit. The writer loops over
 * partial writes and also takes the result of close into account.
 */
#include "platform/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// Uses the largest unit that divides evenly, so nothing is rounded: 1048576 gives "1 MB", 2048
// gives "2 kB" and 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " kB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t limit) {
    BoundedRead r;
    // Clears the text too, so a read that breaks off halfway does not hand out partial content.
    auto fail = [&](BoundedRead::Status status, std::string why) {
        r.status = status;
        r.error = std::move(why);
        r.text.clear();
        return r;
    };
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // The status starts as Absent with no error text, which is the full answer for a missing
        // file.
        if (errno == ENOENT) return r;
        // Saved first because the stat call below may overwrite errno.
        int e = errno;
        // A folder cannot even be opened on some systems; say what it is rather than why.
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return fail(BoundedRead::Status::NotRegular, "is not a regular file");
        return fail(BoundedRead::Status::Unreadable,
                    std::string("cannot be read (") + std::strerror(e) + ")");
    }
    struct stat st {};
    // Asking the descriptor rather than the path checks the very file that will be read, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        return fail(BoundedRead::Status::Unreadable,
                    std::string("cannot be read (") + std::strerror(e) + ")");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(BoundedRead::Status::NotRegular, "is not a regular file");
    }
    r.status = BoundedRead::Status::Ok;
    // The reported size is only a hint for the allocation, capped by the limit; the loop below
    // decides how much is really read.
    r.text.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit) + 1);
    char buf[16384];
    for (;;) {
        // One byte past the limit tells a file of exactly `limit` bytes from a longer one.
        std::size_t want = std::min(sizeof buf, limit + 1 - r.text.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            return fail(BoundedRead::Status::Unreadable,
                        std::string("cannot be read (") + std::strerror(e) + ")");
        }
        if (n == 0) break;
        r.text.append(buf, static_cast<std::size_t>(n));
        // With a limit of 10, a 10-byte file yields 10 bytes, then a read of 0, and stays Ok; an
        // 11-byte file yields 11, is cut to 10 and becomes TooLarge.
        if (r.text.size() > limit) {
            r.text.resize(limit);
            r.status = BoundedRead::Status::TooLarge;
            r.error = "is larger than " + SizeText(limit);
            break;
        }
    }
    ::close(fd);
    return r;
}

// The old content is gone as soon as the open succeeds, so an error later on leaves a partly
// written file.
std::string WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string why;
    std::size_t done = 0;
    while (done < bytes.size() && why.empty()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            why = std::strerror(errno);
        else
            done += static_cast<std::size_t>(n);
    }
    // Some file systems report a full disk only here.
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

}  // namespace platform
