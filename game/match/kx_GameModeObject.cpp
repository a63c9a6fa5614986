// kx_GameModeObject: keeps a scene object only in rooms that play one game mode.
#include "game/match/kx_GameModeObject.h"

#include "engine/GameObject.h"

void kx_GameModeObject::Awake() {
    kx_NetHelper::Awake();
    // Outside a room there is no mode to match, so the object is left out rather than guessed in.
    const bool keep = isRoomReady() && GetGameMode() == m_GameMode;
    if (!keep) gameObject()->SetActive(false);
}
