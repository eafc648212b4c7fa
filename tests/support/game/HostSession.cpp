/*
 * Feeds driver scripts to a headless host and gathers their output in string streams that grow
 * across runs. Process-wide state is reset before the host starts, and TakeDumps reads only what
 * was added since its last call. After Quit there is no host, so Run and host() must not be used.
 */
#include "support/game/HostSession.h"

#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/storage/Prefs.h"
#include "support/game/GameplayFixture.h"

namespace testing_support {

HostSession::HostSession(const std::string& dataDir, const std::function<void(app::Options&)>& adjust) {
    GameplayFixture::ResetGlobals();
    engine::AdNetwork::Reset();
    engine::Debug::Clear();
    app::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = 7;
    if (adjust) adjust(o);
    host_ = std::make_unique<app::GameHost>(o);
    started_ = host_->Start();
}

HostSession::~HostSession() { Quit(); }

int HostSession::Run(const std::string& script) {
    app::ScriptParse parsed = app::ParseScript(script);
    if (!parsed.error.empty()) {
        err_ << parsed.error << "\n";
        // A script that does not parse runs none of its commands.
        return 2;
    }
    return app::RunScript(parsed.commands, host_->MakeDriverHooks(), out_, err_);
}

std::vector<nlohmann::json> HostSession::TakeDumps() {
    std::vector<nlohmann::json> dumps;
    const std::string text = out_.str();
    std::istringstream in(text.substr(read_));
    // If read_ was 100 and the text is now 140 long, the last 40 characters are scanned and read_
    // becomes 140.
    read_ = text.size();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
    }
    return dumps;
}

void HostSession::Quit() {
    // Makes a second call harmless: without it, destroying a session that had already quit would
    // close the prefs under a newer one.
    if (!host_) return;
    host_.reset();
    engine::Prefs::Close();
    engine::AdNetwork::Reset();
}

}  // namespace testing_support
