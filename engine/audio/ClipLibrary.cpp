/*
 * Keeps decoded clips by name, with one target sample rate for the library. LoadFolder replaces
 * the whole content with the WAV files of a folder, Add puts in a single clip, and ConvertTo moves
 * everything to a new rate. Clips are shared and constant: replacing or clearing an entry only
 * drops the library's own reference, so a clip somebody still holds stays intact.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {
// Ignores case, so "A.WAV" counts too. The lambda takes unsigned char because tolower is undefined
// for negative char values.
bool IsWavName(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".wav";
}
}  // namespace

ClipLibrary::LoadReport ClipLibrary::LoadFolder(const std::string& folder, int sampleRate,
                                                std::vector<std::string>* log) {
    // With a log given, lines are collected for the caller instead of being written at once, so a
    // load on a worker thread can leave the logging to whoever takes its result.
    auto say = [log](std::string line) {
        if (log) log->push_back(std::move(line));
        else Debug::Log(line);
    };
    LoadReport report;
    // The old clips go before the folder is checked, so a failed load leaves the library empty
    // rather than holding the previous folder's sounds.
    clips_.clear();
    folder_ = folder;
    sampleRate_ = sampleRate;

    std::error_code ec;
    // The error_code overload reports a missing or unreachable folder through ec instead of
    // throwing.
    const fs::file_status status = fs::status(folder, ec);
    if (ec || !fs::exists(status)) {
        say("Sfx: sound folder '" + folder +
                   "' does not exist; the game runs without sound effects. Run synth_sounds to create it "
                   "or pass the folder that holds the .wav clips");
        return report;
    }
    if (!fs::is_directory(status)) {
        say("Sfx: sound folder '" + folder + "' is not a folder; pass the folder that holds the .wav clips");
        return report;
    }
    report.folderFound = true;

    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so one file whose type cannot be read is passed over without
        // ending the listing, which stops once ec is set.
        std::error_code typeEc;
        if (it->is_regular_file(typeEc) && IsWavName(it->path())) files.push_back(it->path());
    }
    if (ec) {
        say("Sfx: cannot list sound folder '" + folder + "' (" + ec.message() +
                   "); check its permissions. Clips found so far are kept");
    }
    std::sort(files.begin(), files.end());  // deterministic: the first of two same-named clips wins

    for (const fs::path& file : files) {
        const std::string path = file.string();
        WavResult r = WavReader::Read(path, sampleRate);
        if (!r.ok()) {
            say("Sfx: cannot load '" + path + "': " + r.error +
                       "; replace it with a 16-bit PCM WAV file (synth_sounds writes them)");
            // A bad file is counted and skipped; the rest of the folder still loads.
            ++report.failed;
            continue;
        }
        // Copied, because the clip that owns this name is moved into the map below.
        const std::string name = r.clip->name;
        if (clips_.count(name) != 0) {
            say("Sfx: '" + path + "' has the same clip name as another file (\"" + name +
                       "\"); it is skipped, rename one of them");
            ++report.failed;
            continue;
        }
        clips_.emplace(name, std::make_shared<const AudioClip>(std::move(*r.clip)));
        ++report.loaded;
    }
    if (files.empty()) {
        say("Sfx: sound folder '" + folder + "' holds no .wav files; the game runs without sound effects");
    }
    return report;
}

// Unlike LoadFolder, where the first of two clips with one name stays, this replaces an existing
// clip. While the target rate is 0, the clip keeps its own rate.
void ClipLibrary::Add(AudioClip clip) {
    if (sampleRate_ > 0 && clip.sampleRate != sampleRate_) clip = clip.Resampled(sampleRate_);
    // The name is taken out first: an assignment evaluates its right side first, so by the time
    // the key is needed the clip has been moved from.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

void ClipLibrary::ConvertTo(int sampleRate) {
    sampleRate_ = sampleRate;
    for (auto& [name, clip] : clips_) {
        // Puts a new clip in the entry instead of changing the samples in place, so holders of the
        // old one can go on reading it. Each conversion starts from the clip as it is now, so
        // repeated rate changes add up their interpolation losses.
        if (clip->sampleRate != sampleRate) clip = std::make_shared<const AudioClip>(clip->Resampled(sampleRate));
    }
}

void ClipLibrary::Clear() {
    clips_.clear();
    folder_.clear();
    // With the rate back at 0, clips added later are not resampled until LoadFolder or ConvertTo
    // sets a rate.
    sampleRate_ = 0;
}

// Returns null for an unknown name. The result shares ownership, so it outlives a later Clear or
// LoadFolder.
std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace engine
