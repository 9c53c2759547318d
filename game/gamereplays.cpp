/*
 * Either records every game or plays one recorded game back, chosen at construction by whether the
 * options carry a replay. The player exists from construction until its game ends; a recorder
 * exists only between GameStarts and GameEnds of a recorded game, so at most one of them is active
 * in any game. Each game goes GameStarts, then BeforeTick every tick (with ViewerLeaves first in a
 * replay) and Report as things happen, then GameEnds, which writes a recording to both files or
 * checks the replay and keeps its final state and divergence. While recording, a failure record is
 * installed so that a fault handler can write the game so far.
 */
#include "game/gamereplays.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/application.h"
#include "platform/failurerecord.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/replayplayer.h"
#include "platform/replayrecorder.h"
#include "platform/text.h"

std::optional<platform::Replay> LoadReplay(const std::filesystem::path& file,
                                           std::string_view program, std::string_view fingerprint,
                                           std::string& error) {
    const auto text = platform::ReadFile(file, error, platform::kMaxTextFileBytes);
    if (!text) {
        // The read error is wrapped; parse and mismatch errors are passed on as worded.
        error = "it cannot be read (" + error + ")";
        return std::nullopt;
    }
    auto replay = platform::ParseReplay(*text, error);
    if (!replay) {
        return std::nullopt;
    }
    if (auto mismatch = platform::ReplayMismatch(*replay, program, fingerprint)) {
        error = std::move(*mismatch);
        return std::nullopt;
    }
    return replay;
}

GameReplays::GameReplays(Options options, platform::Application& application)
    : options_(std::move(options)), application_(application) {
    if (options_.replay) {
        player_ = std::make_unique<platform::ReplayPlayer>(std::move(*options_.replay));
        // The replay now belongs to the player and is no longer held in the options.
        options_.replay.reset();
    }
    // The last game is kept only where a file can be: said at the start, once.
    std::string reason;
    if (!options_.lastGameFile.empty() && !platform::CanReplace(options_.lastGameFile, reason)) {
        std::fprintf(stderr, "Cannot keep the replay \"%s\": %s\n",
                     platform::Printable(options_.lastGameFile.string()).c_str(), reason.c_str());
        options_.lastGameFile.clear();
    }
    const auto& failureFile =
        options_.recordFile.empty() ? options_.lastGameFile : options_.recordFile;
    if (!failureFile.empty()) {
        // Written from a fault handler, which cannot follow links: resolved now.
        failureRecord_ = std::make_unique<platform::FailureRecord>(
            platform::LinkTarget(failureFile), "the game so far");
    }
}

GameReplays::~GameReplays() {
    // The global record is only cleared while it is still this one's.
    if (platform::CurrentFailureRecord() == failureRecord_.get()) {
        platform::SetFailureRecord(nullptr);
    }
}

std::optional<std::string> GameReplays::RecordedReport(std::string_view prefix) const {
    if (!player_) {
        return std::nullopt;
    }
    for (const platform::ReplayEvent& event : player_->Recorded().events) {
        // Only check events count; with prefix "score " an event "score 12" gives "12".
        if (event.kind == platform::ReplayEvent::Kind::kCheck && event.text.starts_with(prefix)) {
            return event.text.substr(prefix.size());
        }
    }
    return std::nullopt;
}

bool GameReplays::Replaying() const {
    return player_ != nullptr;
}

bool GameReplays::ReplayOver() const {
    return player_ && player_->AtEnd();
}

int GameReplays::Tick() const {
    // The recorder's count wins over the player's; a count of 3 gives tick 2, and 0 or 1 gives 0.
    const int ticks = recorder_ ? recorder_->Ticks() : player_ ? player_->Ticks() : 0;
    return std::max(ticks - 1, 0);
}

void GameReplays::GameStarts() {
    inGame_ = true;
    if (player_) {
        // No recorder is made for a replayed game, so a replay is never recorded.
        platform::SeedRandom(player_->Recorded().seed);
        return;
    }
    recorder_ = std::make_unique<platform::ReplayRecorder>(options_.program, platform::RandomSeed(),
                                                           options_.fingerprint);
    if (failureRecord_) {
        // Installed only while a game is recorded; GameEnds uninstalls it before writing.
        recorder_->PublishTo(failureRecord_.get());
        platform::SetFailureRecord(failureRecord_.get());
    }
}

bool GameReplays::ViewerLeaves(const platform::Input& input) {
    if (!player_) {
        return false;
    }
    if (input.KeyHit(kSpeedKey) > 0) {
        // The speed goes 1, 4, 16, then back to 1.
        speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kSpeeds));
        application_.SetSpeed(Speed());
    }
    return input.KeyHit(platform::key::kEscape) > 0;
}

bool GameReplays::BeforeTick(platform::Input& input) {
    if (recorder_) {
        // A recording never reports a lost focus here; FocusLost records it instead.
        recorder_->Tick(input);
        return false;
    }
    return player_ && player_->Tick(input);
}

void GameReplays::FocusLost() {
    if (recorder_) {
        recorder_->FocusLost();
    }
}

void GameReplays::Report(std::string_view what) {
    if (recorder_) {
        recorder_->Check(what);
    } else if (player_) {
        player_->Check(what);
    }
}

void GameReplays::GameEnds(const std::string& finalState, bool finished) {
    inGame_ = false;
    if (recorder_) {
        // The recorder is gone after this, so a second GameEnds writes nothing.
        const std::string text = recorder_->Finish(finalState);
        platform::SetFailureRecord(nullptr);
        recorder_.reset();
        Write(options_.lastGameFile, text);
        Write(options_.recordFile, text);
        if (options_.written) {
            options_.written();
        }
        return;
    }
    if (!player_) {
        return;
    }
    // A replay stopped early leaves the previous final state and divergence as they were.
    if (finished) {
        finalState_ = finalState;
        player_->Finish(finalState);
        // No divergence is kept as empty, which Diverged reads as none.
        divergence_ = player_->Divergence().value_or("");
        if (options_.tellEnd) {
            TellEnd();
        }
    }
    // With the player gone, Replaying is false and the next GameStarts records.
    player_.reset();
    speedIndex_ = 0;
    application_.SetSpeed(1);
}

void GameReplays::TellEnd() const {
    std::printf("%s\n", finalState_.c_str());
    std::fflush(stdout);
    if (Diverged()) {
        std::fprintf(stderr, "The replay went another way than recorded: %s\n",
                     platform::Printable(divergence_).c_str());
    }
}

void GameReplays::Write(const std::filesystem::path& file, const std::string& text) {
    if (file.empty()) {
        return;
    }
    // Through a link, never over what is not a file.
    std::string reason;
    // The check is made on the path as given and the writing on its link target; a failure is only
    // printed and the game goes on.
    if (!platform::CanReplace(file, reason) ||
        !platform::ReplaceFile(platform::LinkTarget(file), text, reason)) {
        std::fprintf(stderr, "Cannot keep the replay \"%s\": %s\n",
                     platform::Printable(file.string()).c_str(), reason.c_str());
    }
}
