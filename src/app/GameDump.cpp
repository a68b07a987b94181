/*
 * Turns the live game into JSON for the state dump, one provider for each section. The providers
 * keep no state: each call looks up the current controller or ship and reads it anew. Game reads
 * the controller, while Player and Boss both start from the ship, whose enemy list also holds the
 * boss.
 */
#include "app/GameDump.h"

#include <nlohmann/json.hpp>

#include "audio/MusicS.h"
#include "boss/BossS.h"
#include "engine/platform/StateDump.h"
#include "game/DailyRecord.h"
#include "game/GameS.h"
#include "player/PlayerS.h"

namespace {

// Starts from an explicit array, so that a list with nothing alive gives [] and not null. A
// reference whose object is gone is skipped, so the result may be shorter than the list and its
// indexes need not match.
nlohmann::json LiveEntries(const std::vector<eng::Ref<eng::Object>>& list) {
    nlohmann::json entries = nlohmann::json::array();
    for (const eng::Ref<eng::Object>& e : list)
        if (eng::Object* o = e.get())
            entries.push_back(
                {{"name", o->Name()}, {"position", eng::StateDump::Position(o->Position())}});
    return entries;
}

}  // namespace

void GameDump::Register() {
    eng::StateDump::Register("game", &GameDump::Game);
    eng::StateDump::Register("player", &GameDump::Player);
    eng::StateDump::Register("boss", &GameDump::Boss);
}

nlohmann::json GameDump::Game() {
    GameS* g = GameS::Instance();
    // The null pointer becomes a JSON null, which marks the section as having no object behind it.
    if (!g) return nullptr;
    // Either step may come up empty: no music object, or one without a MusicS. MusicVolume is then
    // null and the other fields are still written.
    auto* music = g->Music ? g->Music->Get<MusicS>() : nullptr;
    using eng::StateDump;
    return {
        {"IsPaused", g->IsPaused},
        {"IsInGame", g->IsInGame},
        {"IsBossFight", g->IsBossFight},
        {"Level", g->Level()},
        {"Score", g->Score()},
        {"GameMode", GameS::ModeName(g->GameMode())},
        // The day of a daily run ("2027-01-04"), null for any other game.
        {"Daily", g->IsDailyRun()
                      ? nlohmann::json(DailyRecord::ChallengeOf(g->DailyRunDay()).Date())
                      : nlohmann::json()},
        {"SoundVolume", StateDump::Number(g->SoundVolume())},
        {"MusicVolume", music ? StateDump::Number(music->Volume()) : nlohmann::json()},
        {"GameMinX", StateDump::Number(g->GameMinX())},
        {"GameMaxX", StateDump::Number(g->GameMaxX())},
        {"GameMinY", StateDump::Number(g->GameMinY())},
        {"GameMaxY", StateDump::Number(g->GameMaxY())},
    };
}

nlohmann::json GameDump::Player() {
    PlayerS* p = PlayerS::Instance();
    if (!p) return nullptr;
    return {
        {"position", eng::StateDump::Position(p->GetObject().Position())},
        {"isDead", p->IsDead()},
        {"isShieldActive", p->IsShieldActive()},
        {"weaponType", WeaponBaseS::WeaponTypeName(p->CurrentWeaponType())},
        {"enemiesSpawned", p->EnemiesSpawnedCount()},
        {"enemiesOut", p->EnemiesOutCount()},
        {"levelBeginScore", p->LevelBeginScore()},
        {"enemies", LiveEntries(p->Enemies())},
        {"levelObjects", LiveEntries(p->LevelObjects())},
    };
}

nlohmann::json GameDump::Boss() {
    // The level director lists the boss among its enemies while it is in play; a boss
    // that has been hit to death this frame is already gone for the dump.
    PlayerS* p = PlayerS::Instance();
    if (!p) return nullptr;
    // Stops at the first enemy that carries a BossS, so the section describes at most one boss.
    for (const eng::Ref<eng::Object>& e : p->Enemies()) {
        eng::Object* o = e.get();
        BossS* boss = o && !o->IsDestroying() ? o->Get<BossS>() : nullptr;
        if (!boss) continue;
        return {
            {"position", eng::StateDump::Position(o->Position())},
            {"health", eng::StateDump::Number(boss->CurrentHealth())},
            {"model", boss->ModelIndex()},
        };
    }
    // No boss in the list gives the same null as no ship at all; the player section tells the two
    // apart.
    return nullptr;
}
