/*
 * Checks which addresses OpenUrl passes on, which it refuses, and what it records and logs for
 * each. Most tests replace the handler with one that collects addresses, so nothing is really
 * opened. The last test goes through the system path instead, with a script in place of xdg-open,
 * and compares what arrives byte for byte. OpenUrl is process-wide state and is reset around each
 * test.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

using namespace engine;
using platformtest::ScratchDir;

namespace {

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenUrl::Reset();
        // Returning true tells OpenUrl that the address was opened; a false return is covered by
        // its own test below.
        OpenUrl::SetHandler([this](const std::string& a) {
            handed.push_back(a);
            return true;
        });
    }
    void TearDown() override { OpenUrl::Reset(); }
    std::vector<std::string> handed;
};

class OpenUrlAllowed : public OpenUrlTest, public ::testing::WithParamInterface<const char*> {};
// The parameter is std::string, not const char*, because one of the refused addresses contains a
// NUL byte, at which a C string would end.
class OpenUrlRefused : public OpenUrlTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(OpenUrlAllowed, IsHandedOnAsItIs) {
    EXPECT_TRUE(OpenUrl::Open(GetParam()));
    EXPECT_EQ(handed, (std::vector<std::string>{GetParam()}));
    EXPECT_EQ(OpenUrl::LastOpened(), GetParam());
    EXPECT_EQ(OpenUrl::OpenedCount(), 1u);
    // The logged address keeps its spelling, capitals and percent escapes included.
    EXPECT_TRUE(Debug::Contains(std::string("opened address ") + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrlAllowed,
    ::testing::Values("https://play.google.com/store/apps/details?id=com.example.brimvale",
                      "http://example.com/", "HTTPS://EXAMPLE.COM/Path", "https://x.com/intent/tweet?text=Check+out+%22A%22",
                      "mailto:feedback@example.com?subject=Feedback%20%22BRIMVALE%22%20V1.0.0&body=Model%3a%20PC",
                      "MailTo:someone@example.com"));

TEST_P(OpenUrlRefused, IsRefusedAndLogged) {
    // LinesSince(mark) covers this call alone, so exactly one line must be written even for the
    // address with a line break.
    uint64_t mark = Debug::LastLineNumber();
    EXPECT_FALSE(OpenUrl::Open(GetParam()));
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(OpenUrl::LastRefused(), GetParam());
    EXPECT_TRUE(OpenUrl::LastOpened().empty());
    auto lines = Debug::LinesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("refused to open address ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "one line, whatever the address holds";
}

// Some are refused for their form and not their scheme: the one starting with "-e" could be read
// as an option, and others have no host, a space or a line break. The last needs its length
// spelled out: 20 characters, the NUL and 4 more make 25.
INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrlRefused,
                         ::testing::Values("Game_Links", "", "file:///etc/passwd", "javascript:alert(1)",
                                           "ftp://example.com/", "-e https://example.com", "https://", "mailto:",
                                           "http://a b.com/", "https://example.com/\n--help", "sms:123",
                                           "intent://scan/#Intent;scheme=zxing;end", "/usr/bin/xterm",
                                           std::string("https://example.com/\0evil", 25)));

TEST_F(OpenUrlTest, AHandlerThatFailsIsReported) {
    OpenUrl::SetHandler([](const std::string&) { return false; });
    EXPECT_FALSE(OpenUrl::Open("https://example.com/"));
    // An address that passed the check but could not be opened does not count as opened.
    EXPECT_EQ(OpenUrl::OpenedCount(), 0u);
    EXPECT_TRUE(Debug::Contains("could not open address"));
}

// The real system path: SDL hands the address to xdg-open as one argument. A stand-in
// xdg-open first on PATH writes what it got into a pipe the test reads.
TEST(OpenUrlSystem, AddressReachesTheHandlerAsOneArgumentWithoutAShell) {
    ScratchDir dir;
    const std::string fifo = dir.file("got");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = dir.file("xdg-open");
    {
        std::ofstream out(script);
        // The script writes its argument count, a bar and its first argument, so an address split
        // in two would show as a count other than 1.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << fifo << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put in front of the old PATH, so the script is found before any installed xdg-open while
    // other programs stay reachable.
    setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);

    // The read end has to be open before the script runs, because opening a FIFO for writing
    // blocks until there is a reader. O_NONBLOCK keeps this open from waiting for a writer in
    // turn.
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    OpenUrl::Reset();
    // A shell would expand or split at these characters, so the text arrives intact only if no
    // shell parses it.
    const std::string address = "https://example.com/a?b=$(touch%20x)&c=`id`;d='e'";
    bool opened = OpenUrl::Open(address);
    // Restored before the assertion, since a failing ASSERT_TRUE leaves the test at once and would
    // carry the changed PATH into later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);

    std::string got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Waits up to 10 seconds for the script to write. Reading without this wait could return 0
        // before any writer had opened the pipe, which looks the same as its end.
        if (poll(&p, 1, 10000) <= 0) break;
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        // Zero means that the script has closed its end, so the text is complete.
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    close(fd);
    EXPECT_EQ(got, "1|" + address);
    EXPECT_EQ(OpenUrl::LastOpened(), address);
    OpenUrl::Reset();
}

}  // namespace
