// BotCharacter: the bot's object tree and the references wired between its parts.
#include "game/bots/BotCharacter.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/kx_AIShooterAgent.h"
#include "game/bots/kx_AIShooterAttack.h"
#include "game/bots/kx_AIShooterHealth.h"
#include "game/bots/kx_AIShooterNetwork.h"
#include "game/bots/kx_AIShooterReferences.h"
#include "game/bots/kx_AIWeapon.h"
#include "game/player/CharacterParts.h"
#include "game/player/kx_HitBoxManager.h"
#include "net/NetworkView.h"

namespace Zarn::Content {

namespace {
// Builds the bot's object tree in code: a root carrying the components, with children for the aim
// point, hit boxes, weapon and grenade point. Each part is created before anything refers to it,
// so the order of the steps follows the links between them. The references component is filled at
// the end, once all its targets exist, and the finished root goes back to the caller.
constexpr std::string_view kBotName = "Bot";
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.4f;
constexpr float kAimHeight = 1.3f;
constexpr int kRifleGunID = 0;  // M4A1
// In front of the body, so a bot's own hit boxes never stop its bullets.
const engine::Vec3 kFirePoint{0.0f, 1.45f, 0.6f};
const engine::Vec3 kGrenadeFirePoint{0.3f, 1.6f, 0.4f};

}  // namespace

engine::GameObject* BuildBotCharacter(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject(std::string(kBotName));
    root->SetTag(std::string(kBotTag));
    engine::Transform* t = root->transform();
    auto* view = root->AddComponent<net::NetworkView>();
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(kRadius);
    agent->SetHeight(kHeight);
    agent->SetUpdateRotation(false);  // the agent turns the body itself
    agent->SetEnabled(false);         // only the master enables it (Init)

    // A child of the root, so it follows the body: 1.3 up on an agent 1.8 tall. The agent and the
    // references component both get this same transform below.
    engine::GameObject* aim = CreateChild(world, kBotAimTargetName, t, {0.0f, kAimHeight, 0.0f});

    engine::Transform* hitBoxes = BuildHitBoxes(world, t);

    engine::Transform* weapons = CreateChild(world, kBotWeaponsName, t)->transform();
    engine::GameObject* rifle = CreateChild(world, "M4A1", weapons);
    auto* weapon = rifle->AddComponent<Zarn::Runtime::AI::kx_AIWeapon>();
    weapon->GunID = kRifleGunID;
    // The offset is local to the rifle, so moving the rifle or its parent also moves the point
    // shots leave from. The grenade point hangs from the root and stays put.
    weapon->FirePoint.Reset(
        CreateChild(world, kBotFirePointName, rifle->transform(), kFirePoint)->transform());
    engine::GameObject* grenadePoint = CreateChild(world, "GrenadeFirePoint", t, kGrenadeFirePoint);

    auto* references = root->AddComponent<kx_AIShooterReferences>();
    auto* health = root->AddComponent<kx_AIShooterHealth>();
    auto* hitBoxManager = root->AddComponent<kx_HitBoxManager>();
    // The hit box manager needs the health component, which is why health is added before it.
    hitBoxManager->healthManager.Reset(health);
    RegisterHitBoxes(*hitBoxManager, hitBoxes);
    auto* attack = root->AddComponent<kx_AIShooterAttack>();
    attack->aiWeapons.emplace_back(weapon);
    attack->Grenade = std::string(kBotGrenadeTemplate);
    attack->GrenadeFirePoint.Reset(grenadePoint->transform());
    auto* shooter = root->AddComponent<kx_AIShooterAgent>();
    // Each call makes new settings objects with the class defaults, such as Casual accuracy and 10
    // seconds of cover; no authored content is read here.
    shooter->behaviorSettings = std::make_shared<Zarn::Runtime::AI::kx_AIBehaviorSettings>();
    shooter->soldierSettings = std::make_shared<Zarn::Runtime::AI::kx_AISoldierSettings>();
    shooter->aimTarget.Reset(aim->transform());
    // Network last: it reads the name and team into the agent and starts replicas when it wakes.
    auto* network = root->AddComponent<kx_AIShooterNetwork>();
    view->AddObserved(network);

    references->aiShooter.Reset(shooter);
    references->shooterHealth.Reset(health);
    references->shooterNetwork.Reset(network);
    // This is the attack component on the root, not the kx_AIWeapon on the rifle, which is reached
    // through the attack's aiWeapons list.
    references->shooterWeapon.Reset(attack);
    references->hitBoxManager.Reset(hitBoxManager);
    references->Agent.Reset(agent);
    references->m_botAimTarget.Reset(aim->transform());
    return root;
}

}  // namespace Zarn::Content
