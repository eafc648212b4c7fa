#include "engine/core/Log.h"

#include "engine/core/Assert.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
constexpr size_t kCapacity = 4096;

struct Ring {
    std::array<std::string, kCapacity> lines;
    uint64_t count = 0;  // lines ever logged
    bool echo = true;
};

Ring& ring() {
    static Ring r;
    return r;
}
}  // namespace

void Debug::Log(std::string_view line) {
    Ring& r = ring();
    r.lines[r.count % kCapacity] = std::string(line);
    ++r.count;
    if (r.echo) {
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }
}

uint64_t Debug::LastLineNumber() { return ring().count; }

std::vector<std::string> Debug::LinesSince(uint64_t lineNumber) {
    Ring& r = ring();
    std::vector<std::string> out;
    uint64_t first = r.count > kCapacity ? r.count - kCapacity : 0;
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
    r.count = 0;
}

void Debug::SetEcho(bool printToStderr) { ring().echo = printToStderr; }

void detail::AssertFailed(const char* expr, const char* message, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", message, expr, file, line);
    std::abort();
}

}  // namespace engine
