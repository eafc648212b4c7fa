// A write whose SetInt returned survives the process being killed at any moment.
#include "engine/storage/Prefs.h"

#include "engine/storage/Database.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace engine;
using storagetest::ScratchDir;

namespace {

struct Confirmed {
    int round;
    int index;
};

// The writer: after each returned SetInt pair it tells the parent which index made it.
[[noreturn]] void WriterChild(const std::string& dir, int round, int out) {
    Prefs::Open(dir);
    for (int i = 1; i <= 1000000; ++i) {
        const std::string key = "r" + std::to_string(round) + "k" + std::to_string(i);
        Prefs::SetInt(key, i * 7 + round);
        Prefs::SetInt("counter" + std::to_string(round), i);
        Confirmed c{round, i};
        if (write(out, &c, sizeof c) != sizeof c) break;
    }
    _exit(0);
}

TEST(PrefsDurability, KilledWriterLosesNothingWhoseSetIntReturned) {
    ScratchDir dir;
    Prefs::Close();
    // Kill at a different point each round, each round writing on top of the last one's file.
    const int killAfter[] = {150, 433, 901};
    std::vector<int> lastConfirmed;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(dir.path(), round, fds[1]);
        }
        close(fds[1]);
        int last = 0;
        Confirmed c{};
        bool killed = false;
        while (read(fds[0], &c, sizeof c) == sizeof c) {
            ASSERT_EQ(c.round, round);
            ASSERT_EQ(c.index, last + 1);
            last = c.index;
            if (!killed && last >= killAfter[round]) {
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed mid-way";
        ASSERT_GE(last, killAfter[round]);
        lastConfirmed.push_back(last);

        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
        EXPECT_EQ(Prefs::SharedDatabase().QueryText("PRAGMA integrity_check"), "ok");
        for (int r = 0; r <= round; ++r) {
            for (int i = 1; i <= lastConfirmed[r]; ++i) {
                const std::string key = "r" + std::to_string(r) + "k" + std::to_string(i);
                ASSERT_EQ(Prefs::GetInt(key, -1), i * 7 + r) << key << " was lost";
            }
            // The counter may be one ahead: that write returned but was not confirmed yet.
            int counter = Prefs::GetInt("counter" + std::to_string(r), -1);
            EXPECT_GE(counter, lastConfirmed[r]);
            EXPECT_LE(counter, lastConfirmed[r] + 1);
        }
        Prefs::Close();
    }
}

}  // namespace
