// kx_GameFinish: the match results screen: prints the local player's figures when a round ends,
// pays the coins and the lifetime score once, and returns to the lobby after its time.
#pragma once

#include <string_view>

#include "engine/Object.h"
#include "game/match/IGameFinishScreen.h"
#include "game/match/kx_MatchResults.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

inline constexpr std::string_view kGoToLobbyInvokeName = "GoToLobby";
inline constexpr float kGoToLobbyDelay = 60.0f;
inline constexpr std::string_view kResultsUnknownSceneLog =
    "Match results: the main menu scene is not known; the player stays on this screen.";

// Play time and head shots run for the whole match on the match manager, while the room's reset
// between rounds zeroes the counters they go with: the screen measures them from the last reset,
// so a round's figures never mix with the last round's. The coins and the lifetime score are paid
// as the difference to what was already paid since that reset, so collecting twice pays once.
class kx_GameFinish : public kx_GameFinishBase {
public:
    engine::Ref<engine::ui::Text> PlayerNameText, KillsText, DeathsText, ScoreText, KDRText, TimePlayedText,
        WinScoreText, HeadshotsText, TotalScoreText, CoinsText, RescuedHostagesText;
    engine::Ref<engine::GameObject> Content;

    void OnEnable() override;
    void OnDisable() override;

    void CollectData() override;
    void Show() override;
    void GoToLobby();

    // What the last CollectData computed.
    const MatchResults& LastResults() const { return last_; }

private:
    void OnMatchDataReset();
    MatchResultsInput ReadInput() const;

    MatchResults last_;
    float roundStartPlayed_ = 0;
    int roundStartHeadshots_ = 0;
    int coinsPaid_ = 0;
    int scoreAdded_ = 0;
};
