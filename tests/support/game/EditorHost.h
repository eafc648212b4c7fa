// The editor opened in the game's host, headless, for tests: a level file, an optional driver
// script, what it printed.
#pragma once

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "editor/EditorSession.h"
#include "editor/LevelText.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "support/ScratchDir.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Binary mode keeps line endings as they are in the file. A file that cannot be opened reads as an
// empty string.
inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the text can be read back as soon
// as this returns.
inline void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

inline std::string Level(const std::string& name) { return std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels/" + name; }

class EditorHost : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    std::unique_ptr<app::GameHost> host;
    // Output of the latest script run; an Edit without a script leaves it as it was.
    std::string out;

    void TearDown() override {
        // The host goes before the preferences are closed and before `dir`, which holds its data
        // directory, is destroyed.
        host.reset();
        engine::Prefs::Close();
    }
    // Opens `file` in the editor; with a script, runs it and keeps what it printed.
    int Edit(const std::string& file, const std::string& script = "") {
        testing_support::GameplayFixture::ResetGlobals();
        engine::Input::Reset();
        app::Options o;
        o.headless = true;
        o.seed = 3;
        o.dataDir = dir.file("data");
        o.edit = file;
        if (!script.empty()) {
            Write(dir.file("script.txt"), script);
            o.script = dir.file("script.txt");
        }
        host = std::make_unique<app::GameHost>(o);
        // -1 means the host did not start. Without a script it stays open for the test to work on
        // through session().
        if (!host->Start()) return -1;
        if (script.empty()) return 0;
        ::testing::internal::CaptureStdout();
        const int rc = host->Run();
        out = ::testing::internal::GetCapturedStdout();
        return rc;
    }
    // Every dump the script printed, in order.
    std::vector<editor::Json> Dumps() const {
        std::vector<editor::Json> dumps;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            // A dump is recognised by its opening brace and must fit on one line; other output is
            // skipped.
            if (!line.empty() && line[0] == '{') dumps.push_back(editor::Json::parse(line));
        }
        return dumps;
    }
    // Gives a null Json when nothing was dumped.
    editor::Json LastDump() const {
        std::istringstream in(out);
        std::string line, last;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '{') last = line;
        }
        return last.empty() ? editor::Json() : editor::Json::parse(last);
    }
    // Valid only after an Edit that started the host, since the pointer is not checked.
    editor::EditorSession& session() { return *editor::EditorSession::current(); }
};

}  // namespace testsupport
