// The debug log: short fixed lines, printed to stderr and kept in a ring buffer that tests
// and the scripted driver read back. There are no levels: a line is a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace Debug {
void Log(std::string_view line);

// Lines are numbered from 1 in the order they were logged; `LinesSince(n)` returns every
// line numbered above n that is still in the buffer.
uint64_t LastLineNumber();
std::vector<std::string> LinesSince(uint64_t lineNumber);
bool Contains(std::string_view text);  // any buffered line containing `text`
void Clear();
void SetEcho(bool printToStderr);  // tests and the driver keep stderr quiet
// Also writes every line to the file at `path` (created afresh; "" stops). False, with the
// reason in `error`, when the file cannot be written; logging then goes on without it.
bool SetLogFile(const std::string& path, std::string* error = nullptr);
const std::string& logFile();
}  // namespace Debug

}  // namespace engine
