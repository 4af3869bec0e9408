#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// Closes the descriptor on every way out of readTextFile.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string sizeText(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

void appendEscaped(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
        out += c;
        return;
    }
    switch (c) {
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
}

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    const std::string& name = file.native();
    if (name.empty()) {
        error = "is an empty path";
        return false;
    }
    // The system would stop at the NUL and open a different file.
    if (name.find('\0') != std::string::npos) {
        error = "is not a usable path (it holds a NUL character)";
        return false;
    }
    // Non-blocking, so a FIFO opens at once (and is then refused) instead
    // of waiting for a writer; it changes nothing for a regular file.
    FileDescriptor in{::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (in.fd < 0) {
        error = std::string("cannot open the file (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file (a device, FIFO or socket)";
        return false;
    }
    const auto tooLarge = [&] {
        error = "is larger than the limit of " + sizeText(maxBytes);
        text.clear();
        return false;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    // Read until the end, not just st_size bytes: the file may grow meanwhile.
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    for (;;) {
        if (have == text.size()) {
            if (text.size() > maxBytes) return tooLarge();
            text.resize(text.size() + 4096);
        }
        const ssize_t got = ::read(in.fd, text.data() + have, text.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot be read (") + std::strerror(errno) + ")";
            text.clear();
            return false;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    text.resize(have);
    if (have > maxBytes) return tooLarge();
    return true;
}

std::string printablePath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : file.native()) appendEscaped(out, c);
    return out;
}

std::string excerpt(std::string_view text, std::size_t maxChars) {
    std::string out;
    for (const char c : text) {
        // Never cut inside a UTF-8 character (continuation bytes are 10xxxxxx).
        if (out.size() >= maxChars && (static_cast<unsigned char>(c) & 0xc0) != 0x80) {
            out += "...";
            break;
        }
        appendEscaped(out, c);
    }
    return out;
}

}  // namespace eng
