// kx_GameFinish: the match results screen's collection, pay-out, display and return to the lobby.
#include "game/match/kx_GameFinish.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/bots/ZarnBotProperties.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PrefsKeys.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/match/kx_RescueHostages.h"

namespace {

// A label that is not assigned is skipped, so a screen may leave out any of its texts.
void Print(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(value);
}

// The bot eliminations are stored as a float count; any number is read as the number it is, anything
// else counts as none.
float StoredBotKills() {
    net::Value value;
    // A missing entry gives 0, the same result as an entry that is not a number.
    if (!kx_RoomSettings::TryGetMatchPersistData(std::string(kBotKillDataKey), value)) return 0;
    float asFloat = 0;
    int asInt = 0;
    double asDouble = 0;
    if (value.TryGet(asFloat)) return asFloat;
    if (value.TryGet(asInt)) return static_cast<float>(asInt);
    if (value.TryGet(asDouble)) return static_cast<float>(asDouble);
    return 0;
}

}  // namespace

void kx_GameFinish::OnEnable() {
    EventHub::MatchDataReset().Add(this, &kx_GameFinish::OnMatchDataReset);
}

void kx_GameFinish::OnDisable() {
    EventHub::MatchDataReset().Remove(this, &kx_GameFinish::OnMatchDataReset);
}

// The baselines and the paid amounts must change together. Each paid amount belongs to figures
// measured from these baselines, so resetting one without the other would pay a round twice or too
// little.
void kx_GameFinish::OnMatchDataReset() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    roundStartPlayed_ = manager ? manager->PlayedTime() : 0;
    roundStartHeadshots_ = manager ? manager->Headshots() : 0;
    coinsPaid_ = 0;
    scoreAdded_ = 0;
}

// Without a manager or game data, the fields they would fill keep the defaults of
// MatchResultsInput, so the results can still be computed.
MatchResultsInput kx_GameFinish::ReadInput() const {
    MatchResultsInput in;
    const net::Player* local = LocalPlayer();
    in.kills = PlayerPropertyExtensions::GetKills(local);
    in.deaths = PlayerPropertyExtensions::GetDeaths(local);
    in.score = PlayerPropertyExtensions::GetScore(local);
    if (const kx_GameManager* manager = kx_GameManager::Instance()) {
        // The manager's count runs on through the match: 9 head shots now against a baseline of 6
        // gives 3 for this round. A count below the baseline gives 0, not a negative number.
        in.headshots = std::max(0, manager->Headshots() - roundStartHeadshots_);
        in.playedSeconds = manager->PlayedTime() - roundStartPlayed_;
        in.won = manager->isLocalPlayerWinner();
    }
    in.botKills = StoredBotKills();
    if (const kx_GameData* data = kx_GameData::Instance()) {
        in.botRule = data->howConsiderBotsEliminations;
        in.rewards = data->ScoreReward;
        in.coinScoreValue = data->VirtualCoins.CoinScoreValue;
    }
    return in;
}

void kx_GameFinish::CollectData() {
    // Everything below, LastResults() included, reads this one result, so the printed figures and
    // the amounts paid agree.
    last_ = MatchResults::Compute(ReadInput());
    Print(PlayerNameText, kx_NetSession::NickName());
    Print(KillsText, last_.killsText);
    Print(DeathsText, last_.deathsText);
    Print(ScoreText, last_.scoreText);
    Print(WinScoreText, last_.winScoreText);
    Print(KDRText, last_.kdrText);
    Print(TimePlayedText, last_.timePlayedText);
    Print(HeadshotsText, last_.headshotsText);
    Print(TotalScoreText, last_.totalScoreText);
    Print(CoinsText, last_.coinsText);

    const kx_RescueHostages* rescue = kx_RescueHostages::Instance();
    // The hostage line is switched on only when the rescue mode is registered; otherwise its text
    // and active state stay as they were.
    if (rescue && rescue->registered) {
        Print(RescuedHostagesText,
              MatchResults::RescuedHostagesText(rescue->rescuedHostagesCount, rescue->hostagesToRescue));
        if (engine::ui::Text* text = RescuedHostagesText.Get()) text->gameObject()->SetActive(true);
    }

    const std::string player = kx_NetSession::NickName();
    // Only a rise is paid. After 40 coins, a second collection at 55 adds 15; a later one at 50
    // adds nothing and coinsPaid_ stays 55.
    if (last_.coins > coinsPaid_) {
        if (kx_GameData* data = kx_GameData::Instance())
            data->AddVirtualCoins(last_.coins - coinsPaid_, player);
        coinsPaid_ = last_.coins;
    }
    // Unlike the coins, the score is corrected both ways: a total of 100 followed by one of 80
    // takes 20 back from the stored sum.
    if (last_.total != scoreAdded_) {
        engine::Preferences& prefs = engine::World::Require().prefs();
        const std::string key = PrefsKeys::UserKey(kTotalScorePrefsKey, player);
        // The first operand is widened, so the whole sum is done in 64 bits. A stored 2147483600
        // plus 100 would overflow an int; here it is clamped to 2147483647 on the next line.
        const long long sum = static_cast<long long>(prefs.GetInt(key, 0)) + last_.total - scoreAdded_;
        prefs.SetInt(key, static_cast<int>(std::clamp(sum, -2147483648LL, 2147483647LL)));
        scoreAdded_ = last_.total;
    }
}

void kx_GameFinish::Show() {
    if (engine::GameObject* content = Content.Get()) content->SetActive(true);
    // Showing the screen again restarts the wait instead of leaving two returns pending.
    CancelInvoke(kGoToLobbyInvokeName);
    Invoke(kGoToLobbyInvokeName, kGoToLobbyDelay, [this] { GoToLobby(); });
}

void kx_GameFinish::GoToLobby() {
    // GoToLobby can also be called before the delay ends; the cancel keeps the timer from running
    // it a second time.
    CancelInvoke(kGoToLobbyInvokeName);
    // Inside a room this only asks to leave and loads no scene itself. The scene is loaded below
    // only when there is no room to leave.
    if (kx_NetSession::IsConnected() && kx_NetSession::InRoom()) {
        kx_NetSession::LeaveRoom();
        return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    engine::SceneManager& scenes = engine::World::Require().scenes();
    if (!data || !scenes.HasScene(data->MainMenuScene)) {
        engine::Log::Warning(kResultsUnknownSceneLog);
        return;
    }
    scenes.LoadScene(data->MainMenuScene);
}
