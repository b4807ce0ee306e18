#include "app/SoundWarmUp.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/BandLimited.h"

namespace kegloop {

namespace fs = std::filesystem;

SoundWarmUp::SoundWarmUp(engine::Scene&) {
    // The first oscillator read builds the tables (a thread-safe static), so the main
    // thread finds them made, or waits for them when it needs them first.
    tables_ = std::async(std::launch::async, [] { engine::BandLimited::Saw(0.25, 440, 44100); });
}

SoundWarmUp::~SoundWarmUp() { TablesReady(true); }

bool SoundWarmUp::TablesReady(bool wait) {
    if (!tables_.valid()) return true;
    if (!wait && tables_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    tables_.get();
    return true;
}

void SoundWarmUp::Add(const std::string& folder) {
    const std::string& root = engine::AudioClips::ContentRoot();
    std::error_code ec;
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(fs::path(root) / folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        if (ext != ".json" && ext != ".wav" && ext != ".ogg") continue;
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        if (!ec && !rel.empty()) found.push_back(rel);
    }
    std::sort(found.begin(), found.end());  // the same order on every machine
    queue_.insert(queue_.end(), found.begin(), found.end());
}

void SoundWarmUp::Finish() {
    // A level started before the first frame (--level) would hold the first picture back
    // by every sound: they are finished in the next frame instead, behind the start freeze.
    if (framesRun_ == 0) {
        finishPending_ = true;
        return;
    }
    finishPending_ = false;
    TablesReady(true);
    while (!queue_.empty()) {
        engine::AudioClips::Get(queue_.front());
        queue_.pop_front();
    }
}

void SoundWarmUp::LateAdvance(float, float) {
    // The first frame makes none: its picture needs no sound.
    if (framesRun_++ == 0) return;
    if (finishPending_) Finish();
    if (queue_.empty() || !TablesReady(false)) return;
    auto start = std::chrono::steady_clock::now();
    while (!queue_.empty()) {
        engine::AudioClips::Get(queue_.front());
        queue_.pop_front();
        if (std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs) break;
    }
}

}  // namespace kegloop
