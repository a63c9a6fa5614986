// OfflineRoomFixture: one world whose client sits in an offline room, where every call answers at once.
#pragma once

#include <string>

#include "net/Net.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {

class OfflineRoomTest : public EngineTest {
protected:
    net::NetworkClient& Client() { return world().Service<net::NetworkClient>(); }
    const net::Player* Local() { return Client().LocalPlayer(); }
    const net::Room* Room() { return Client().CurrentRoom(); }

    // Offline mode, nickname and a room with these properties; asserts that the room was entered.
    void EnterRoom(const net::Table& roomProperties = {}, const std::string& nickName = "YOU") {
        Client().SetNickName(nickName);
        ASSERT_TRUE(Client().SetOfflineMode(true));
        net::RoomOptions options;
        options.customRoomProperties = roomProperties;
        ASSERT_TRUE(Client().CreateRoom("Offline Room", options));
        ASSERT_TRUE(Client().InRoom());
    }
};

}  // namespace zarn::test
