// kx_FreeForAll: the kill ranking, the goal check on every peer, and the round's winner.
#include "game/match/kx_FreeForAll.h"

#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/match/GameModeRound.h"
#include "game/match/kx_FreeForAllUI.h"
#include "game/match/kx_MatchTimeManagerBase.h"

namespace {

// Turns kill counts into a ranking, a goal check and a winner's name. Once the mode is registered,
// a change of kills, a change in bot statistics or a local point rebuilds the ranking, updates the
// panel and may finish the round. The winner is worked out from a fresh ranking when asked for,
// not from the stored one. A player without a kills property counts as having zero.
int KillsOf(const ZarnPlayer& player) {
    return player.GetProperty(PlayerPropertyKeys::Kills, net::Value(0)).Get<std::int32_t>(0);
}

// The best bot (by score, as the bot manager ranks them) when it has the goal's kills.
std::optional<std::string> BotAtGoal() {
    // Gives no name when there is no bot manager, no loaded goal, no active bots or no bot
    // statistics, so callers can treat an empty result as "no bot ends this round".
    const kx_AIManangerBase* bots = kx_AIManangerBase::Instance();
    const std::optional<int> goal = Zarn::GameModes::LoadedGameGoal();
    if (!bots || !goal || !bots->BotsActive() || bots->BotsStatisticsCount() <= 0) return std::nullopt;
    const kx_AIManangerBase::ZarnBotProperties best = bots->GetBotWithMoreScore();
    if (best.Kills < *goal) return std::nullopt;
    return best.Name;
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_FreeForAll::Start() {
    if (!isConnected()) return;
    registered_ = Zarn::GameModes::RegisterMode(GameMode::FFA, this, kx_FreeForAllUI::Instance());
    // An enable that comes before registration subscribes nothing, so Start does it here; later
    // enables do it themselves.
    if (registered_) Subscribe();
}

void kx_FreeForAll::OnEnable() {
    if (registered_) Subscribe();
}

void kx_FreeForAll::OnDisable() {
    Unsubscribe();
}

void kx_FreeForAll::Subscribe() {
    // Start and OnEnable can both get here; the flag keeps one pair of handlers, whose ids
    // Unsubscribe needs to remove them.
    if (subscribed_) return;
    subscribed_ = true;
    propertiesHandler_ =
        kx_NetCallbacks::PlayerPropertiesUpdate().Add(this, &kx_FreeForAll::OnPlayerPropertiesUpdate);
    botsHandler_ = kx_AIManangerBase::BotStatisticsChanged().Add(this, &kx_FreeForAll::RebuildAndCheck);
}

void kx_FreeForAll::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    kx_NetCallbacks::PlayerPropertiesUpdate().Remove(propertiesHandler_);
    kx_AIManangerBase::BotStatisticsChanged().Remove(botsHandler_);
    propertiesHandler_ = botsHandler_ = 0;
}

// ---- ranking and goal ---------------------------------------------------------------------------

void kx_FreeForAll::OnPlayerPropertiesUpdate(const net::Player& /*player*/, const net::Table& changed) {
    if (changed.Has(PlayerPropertyKeys::Kills)) RebuildAndCheck();
}

void kx_FreeForAll::OnLocalPoint(int /*points*/, Team /*team*/) {
    RebuildAndCheck();
}

std::vector<std::shared_ptr<ZarnPlayer>> kx_FreeForAll::Ranking() const {
    std::vector<std::shared_ptr<ZarnPlayer>> ranking;
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return ranking;
    // A bot whose seat went to a player has no statistics any more and only fights on until it
    // dies: it is out of the ranking.
    std::vector<std::string> kept;
    const kx_AIManangerBase* bots = kx_AIManangerBase::Instance();
    if (bots)
        for (const auto& record : bots->GetBotsStatistics()) kept.push_back(record.Name);
    for (const auto& other : manager->OthersActorsInScene) {
        if (!other) continue;
        // Bots are matched to their statistics by name. Without a bot manager there is nothing to
        // match against, so every bot stays in.
        if (!other->isRealPlayer && bots && std::find(kept.begin(), kept.end(), other->Name) == kept.end())
            continue;
        ranking.push_back(other);
    }
    if (manager->LocalActor()) ranking.push_back(manager->LocalActor());
    std::vector<std::pair<int, std::shared_ptr<ZarnPlayer>>> keyed;
    keyed.reserve(ranking.size());
    // Kills are read once per player, so the sort compares fixed numbers instead of looking
    // properties up again.
    for (auto& player : ranking) keyed.emplace_back(KillsOf(*player), std::move(player));
    // Equal kills keep the order of insertion, with the local player last. Others A with 3 and B
    // with 5 plus a local player with 3 give B, A, local.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ranking.clear();
    for (auto& [kills, player] : keyed) ranking.push_back(std::move(player));
    return ranking;
}

void kx_FreeForAll::RebuildAndCheck() {
    const std::optional<int> goal = Zarn::GameModes::LoadedGameGoal();
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // Until the room settings have been read, neither the ranking nor the panel changes.
    if (!settings || !settings->RoomInfoFetched()) return;
    FFAPlayerSort = Ranking();
    const std::shared_ptr<ZarnPlayer> leader = GetBestPlayer();
    if (!leader) return;
    if (kx_FreeForAllUI* panel = kx_FreeForAllUI::Instance()) panel->SetScores(*leader);

    // Offline, the leader's kills do not end the round, but the bot check below still can. With a
    // goal of 20 online, a leader on 19 plays on and one on 20 finishes it.
    const bool humanAtGoal = goal && !kx_NetSession::OfflineMode() && KillsOf(*leader) >= *goal;
    if (!humanAtGoal && !BotAtGoal()) return;
    const kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    // Kills can still change after time is up; the ranking and panel follow them, but the round is
    // not finished again.
    if (timer && timer->IsTimeUp()) return;
    engine::Log::Info(kFreeForAllGoalLog);
    Zarn::GameModes::FinishRoundForGoal();
}

std::shared_ptr<ZarnPlayer> kx_FreeForAll::GetBestPlayer() const {
    if (!FFAPlayerSort.empty()) return FFAPlayerSort.front();
    const kx_GameManager* manager = kx_GameManager::Instance();
    return manager ? manager->LocalActor() : nullptr;
}

// ---- winner -------------------------------------------------------------------------------------

std::string kx_FreeForAll::GetWinnerName() const {
    if (std::optional<std::string> bot = BotAtGoal()) return *bot;
    const std::vector<std::shared_ptr<ZarnPlayer>> ranking = Ranking();
    if (ranking.empty()) {
        const std::shared_ptr<ZarnPlayer> local = GetBestPlayer();
        return local ? local->Name : std::string();
    }
    // Only the top two need comparing, since the list is sorted: 7, 7, 2 has no winner, while 7,
    // 6, 6 has one. A lone entry wins whatever its kills.
    if (ranking.size() > 1 && KillsOf(*ranking[0]) == KillsOf(*ranking[1])) return {};
    return ranking.front()->Name;
}

void kx_FreeForAll::OnFinishTime(bool /*gameOver*/) {
    kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance();
    if (!screen) return;
    const std::string winner = GetWinnerName();
    // An empty name means no winner and shows the localized "no one" text; a real name is escaped
    // so that its characters are not read as markup.
    screen->Show(winner.empty() ? PlayerPropertyExtensions::Localize(UiTextKeys::NoOne)
                                : PlayerPropertyExtensions::EscapeRichText(winner));
}

bool kx_FreeForAll::isLocalPlayerWinner() const {
    const std::string winner = GetWinnerName();
    // The empty result is ruled out first, so a round without a winner cannot match a blank
    // nickname.
    return !winner.empty() && winner == kx_NetSession::NickName();
}
