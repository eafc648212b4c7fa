// The clips the game can play, by name. Filled from a folder of WAV files (one clip per file,
// named after the file's stem) and converted once to the mixer's rate. One thread at a time.
#pragma once

#include "engine/audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClipLibrary {
public:
    struct LoadReport {
        bool folderFound = false;
        int loaded = 0;
        int failed = 0;  // files refused; each one was logged with its path and reason
    };

    // Replaces the contents with every *.wav file of `folder`, at `sampleRate`. A missing
    // folder or a bad file is logged (one line each) and skipped; the rest still loads. With
    // `log` the lines go there instead of the game's log (which is the main thread's).
    LoadReport LoadFolder(const std::string& folder, int sampleRate, std::vector<std::string>* log = nullptr);

    // Adds or replaces a clip (converted to the library's rate when it has one).
    void Add(AudioClip clip);
    // Converts every clip to `sampleRate` (the device rate can differ from the one loaded at).
    void ConvertTo(int sampleRate);
    void Clear();  // no clips, no folder, no rate

    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;  // sorted
    size_t size() const { return clips_.size(); }
    const std::string& folder() const { return folder_; }
    int sampleRate() const { return sampleRate_; }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::string folder_;
    int sampleRate_ = 0;  // 0 until loaded or converted: clips keep their own rate
};

}  // namespace engine
