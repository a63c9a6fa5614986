// The local kill notifier: kills shown one at a time from its queue, or listed newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/hud/kx_LocalKillUIBase.h"
#include "game/match/kx_LocalKillNotifier.h"
#include "tests/game/hud/HudMatchFixture.h"

namespace {

// Counts how a card is filled; the queue's card hands control back like the HUD card after its time.
class RecordingCard : public kx_LocalKillUIBase {
public:
    // The first list fills when kills are shown one at a time, the second when they are listed, so
    // a test can tell from them which way the notifier took.
    std::vector<std::string> individual;
    std::vector<std::string> multiple;
    std::vector<bool> headshotLines;
    // The card only records. It never calls LocalDisplayDone, so in these tests the queue moves on
    // when the test makes that call.
    void InitIndividual(const KillInfo& info) override { individual.push_back(info.Killed); }
    void InitMultiple(const KillInfo& info, bool headshotLine) override {
        multiple.push_back(info.Killed);
        headshotLines.push_back(headshotLine);
    }
};

constexpr const char* kCardTemplate = "Test Kill Card";

KillInfo Kill(const std::string& victim, bool headshot = false) {
    KillInfo kill;
    kill.Killer = "YOU";
    kill.Killed = victim;
    kill.KillMethod = "Rifle";
    kill.byHeadShot = headshot;
    return kill;
}

class LocalKillNotifierTest : public zarn::test::HudMatchTest {
protected:
    // Prepares what the notifier works with before a kill is raised: the mode, the single card for
    // the queue, and the panel and template for the list. Without a notifier it returns early with
    // card and panel still null, so callers must assert the result before using them.
    kx_LocalKillNotifier* Start(LocalKillDisplay mode) {
        zarn::test::HudRoom room;
        room.mode = GameMode::FFA;
        StartOffline(room);
        kx_GameData::Instance()->localKillsShowMode = mode;
        kx_LocalKillNotifier* notifier = kx_LocalKillNotifier::Instance();
        if (!notifier) return nullptr;
        card = world().CreateGameObject("Kill Card")->AddComponent<RecordingCard>();
        notifier->staticNotification.Reset(card);
        panel = world().CreateGameObject("Kill Panel")->transform();
        notifier->panelRect.Reset(panel);
        world().resources().RegisterTemplate(kCardTemplate, [](engine::World& w) {
            engine::GameObject* entry = w.CreateGameObject("Kill Entry");
            entry->AddComponent<RecordingCard>();
            // Entries leave the template inactive, so the list test can prove that the notifier
            // switches them on.
            entry->SetActive(false);
            return entry;
        });
        notifier->notificationTemplate = kCardTemplate;
        return notifier;
    }
    RecordingCard* card = nullptr;
    engine::Transform* panel = nullptr;
};

TEST_F(LocalKillNotifierTest, QueuedKillsAreShownOneAfterAnother) {
    kx_LocalKillNotifier* notifier = Start(LocalKillDisplay::Queqe);
    ASSERT_NE(notifier, nullptr);
    for (const char* victim : {"BOT 1", "BOT 2", "BOT 3"}) EventHub::RaiseLocalKillConfirmed(Kill(victim));
    EXPECT_EQ(card->individual, (std::vector<std::string>{"BOT 1"}));
    // The kill on display stays in the queue until LocalDisplayDone removes it: three are queued
    // while BOT 1 shows, two calls leave BOT 3 both shown and queued, and the third call empties
    // the queue.
    EXPECT_EQ(notifier->Queue().size(), 3u);
    notifier->LocalDisplayDone();
    notifier->LocalDisplayDone();
    EXPECT_EQ(card->individual, (std::vector<std::string>{"BOT 1", "BOT 2", "BOT 3"}));
    notifier->LocalDisplayDone();
    EXPECT_TRUE(notifier->Queue().empty());
    notifier->LocalDisplayDone();  // nothing left: nothing shown, nothing broken
    EXPECT_EQ(card->individual.size(), 3u);
    EventHub::RaiseLocalKillConfirmed(Kill("BOT 4"));  // an empty queue shows at once again
    EXPECT_EQ(card->individual.back(), "BOT 4");
    EXPECT_EQ(panel->childCount(), 0);
}

TEST_F(LocalKillNotifierTest, ListedKillsPutTheNewestFirst) {
    kx_LocalKillNotifier* notifier = Start(LocalKillDisplay::List);
    ASSERT_NE(notifier, nullptr);
    EventHub::RaiseLocalKillConfirmed(Kill("BOT 1"));
    EventHub::RaiseLocalKillConfirmed(Kill("BOT 2", true));
    ASSERT_EQ(panel->childCount(), 2);
    // BOT 2 was raised second and still has to be child 0.
    auto* newest = panel->GetChild(0)->gameObject()->GetComponent<RecordingCard>();
    auto* oldest = panel->GetChild(1)->gameObject()->GetComponent<RecordingCard>();
    ASSERT_NE(newest, nullptr);
    ASSERT_NE(oldest, nullptr);
    EXPECT_TRUE(newest->gameObject()->activeSelf());
    EXPECT_EQ(newest->multiple, (std::vector<std::string>{"BOT 2"}));
    EXPECT_EQ(newest->headshotLines, (std::vector<bool>{true}));
    EXPECT_EQ(oldest->multiple, (std::vector<std::string>{"BOT 1"}));
    // Listing leaves the queue and its card untouched, so nothing waits there for a
    // LocalDisplayDone.
    EXPECT_TRUE(card->individual.empty());
    EXPECT_TRUE(notifier->Queue().empty());
}

TEST_F(LocalKillNotifierTest, AListEntryTemplateWithoutACardIsRefusedWithAWarning) {
    kx_LocalKillNotifier* notifier = Start(LocalKillDisplay::List);
    ASSERT_NE(notifier, nullptr);
    // Start registers only kCardTemplate, so this name finds no template. The kill is then dropped
    // with a log line, and no empty entry is left in the panel.
    notifier->notificationTemplate = "No Such Template";
    EventHub::RaiseLocalKillConfirmed(Kill("BOT 1"));
    EXPECT_EQ(panel->childCount(), 0);
    EXPECT_TRUE(log().Contains(kLocalKillNoTemplateLog));
}

}  // namespace
