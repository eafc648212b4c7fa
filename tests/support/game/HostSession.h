// The whole game as `brimvale --headless --script` runs it, for tests that play through the
// driver: a GameHost on a data folder of the test's own, fed script text, its dumps parsed.
// Quit ends the run as closing the game would (the save is closed, the globals stay as the
// process left them); a new session on the same folder is the next launch.
#pragma once

#include "app/CommandLine.h"
#include "app/GameHost.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

class HostSession {
public:
    // `dataDir` is the save folder; `adjust` may change the options before the host starts
    // (headless and the data folder are set already). Every global starts from launch values
    // (GameplayFixture::ResetGlobals), the ad network from its defaults, the log empty (what the
    // start-up logs never reaches a dump: look for it with engine::Debug::Contains).
    explicit HostSession(const std::string& dataDir, const std::function<void(app::Options&)>& adjust = {});
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    bool started() const { return started_; }
    // Runs the script's lines; returns the driver's exit code. Dumps and errors accumulate.
    int Run(const std::string& script);
    // The dumps printed since the last call, oldest first.
    std::vector<nlohmann::json> TakeDumps();
    std::string errors() const { return err_.str(); }

    // Ends the run without any further frame, as a killed or closed game would.
    void Quit();
    app::GameHost& host() { return *host_; }

private:
    std::unique_ptr<app::GameHost> host_;
    std::ostringstream out_, err_;
    size_t read_ = 0;
    bool started_ = false;
};

}  // namespace testing_support
