/*
 * Keeps the latest log lines in a fixed ring and copies each new one to stderr and an optional
 * file. All functions share one Ring, whose running count gives both the next slot and the line
 * numbers. Nothing here locks, so calls from several threads need outside ordering.
 */
#include "engine/core/Log.h"

#include "engine/core/Assert.h"

#include <array>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
constexpr size_t kCapacity = 4096;

struct Ring {
    std::array<std::string, kCapacity> lines;
    uint64_t count = 0;  // lines ever logged
    bool echo = true;
    std::FILE* file = nullptr;
    std::string filePath;
};

Ring& ring() {
    // Built on first use, so logging also works while other static objects are being constructed.
    static Ring r;
    return r;
}
}  // namespace

void Debug::Log(std::string_view line) {
    Ring& r = ring();
    // Once the ring is full this overwrites the oldest line: with count at 4096 the new line goes
    // to slot 0.
    r.lines[r.count % kCapacity] = std::string(line);
    ++r.count;
    if (r.echo) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }
    if (r.file) {
        std::fprintf(r.file, "%.*s\n", int(line.size()), line.data());
        // Flushed at once, so the file holds everything up to a crash.
        std::fflush(r.file);
    }
}

uint64_t Debug::LastLineNumber() { return ring().count; }

std::vector<std::string> Debug::LinesSince(uint64_t lineNumber) {
    Ring& r = ring();
    std::vector<std::string> out;
    uint64_t first = r.count > kCapacity ? r.count - kCapacity : 0;
    // Line n sits at index n - 1, so starting at index lineNumber gives the line after it. With
    // 5000 lines logged, first is 904 and the oldest line returned is number 905.
    if (lineNumber > first) first = lineNumber;
    for (uint64_t i = first; i < r.count; ++i) out.push_back(r.lines[i % kCapacity]);
    return out;
}

bool Debug::Contains(std::string_view text) {
    Ring& r = ring();
    uint64_t first = r.count > kCapacity ? r.count - kCapacity : 0;
    for (uint64_t i = first; i < r.count; ++i) {
        if (r.lines[i % kCapacity].find(text) != std::string::npos) return true;
    }
    return false;
}

void Debug::Clear() {
    Ring& r = ring();
    for (auto& l : r.lines) l.clear();
    // Numbering starts again from 1, so line numbers remembered from before a Clear no longer
    // apply.
    r.count = 0;
}

void Debug::SetEcho(bool printToStderr) { ring().echo = printToStderr; }

bool Debug::SetLogFile(const std::string& path, std::string* error) {
    Ring& r = ring();
    // The old file is closed before the new one is tried, so a failed open leaves no file logging
    // at all.
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    r.filePath.clear();
    if (path.empty()) return true;
    r.file = std::fopen(path.c_str(), "w");
    if (!r.file) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    r.filePath = path;
    return true;
}

const std::string& Debug::logFile() { return ring().filePath; }

void detail::AssertFailed(const char* expr, const char* message, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", message, expr, file, line);
    std::abort();
}

}  // namespace engine
