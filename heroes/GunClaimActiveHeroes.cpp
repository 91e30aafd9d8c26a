/*
 * On each enable, runs one routine that disables the inputs, sends the active heroes back and
 * launches the claimed ones one after another. The inputs are still disabled by this routine when
 * OnClaimEnd is raised.
 */
#include "heroes/GunClaimActiveHeroes.h"

#include "engine/core/Entity.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/AllHeroes_SO.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "ui/waves/WaveUI.h"

using My::Gameplay::Gun::GunClaimActiveHeroes;

HG_COMPONENT(My::Gameplay::Gun::GunClaimActiveHeroes) {
    t.Field("activeHerosContainer", &GunClaimActiveHeroes::activeHerosContainer);
    t.Field("inputs", &GunClaimActiveHeroes::inputs);
    t.Field("OnClaimEnd", &GunClaimActiveHeroes::OnClaimEnd);
    t.Field("material", &GunClaimActiveHeroes::material);
    t.Field("hero", &GunClaimActiveHeroes::hero);
    t.Field("allHeroes", &GunClaimActiveHeroes::allHeroes);
}

namespace My::Gameplay::Gun {

void GunClaimActiveHeroes::OnEnable() {
    StartRoutine(ShootActiveEnemiesOnStart());
}

engine::Routine GunClaimActiveHeroes::ShootActiveEnemiesOnStart() {
    inputs->Disable();
    // The heroes are put back before the container is cleared; the other order would leave
    // PutInAll nothing to work on.
    activeHerosContainer->PutInAll();
    activeHerosContainer->Clear();
    co_await engine::WaitForSecondsRealtime(1.0f);
    const auto& kinds = allHeroes->allHeroes;
    for (size_t k = 0; k < kinds.size(); ++k) {
        Scriptables::Pooling::SuperHeroPooling_SO& pool = *kinds[k];
        // Skipped before the text is set, so a player without claimed heroes never gets the
        // claiming message.
        if (pool.ClaimedCount() < 1) continue;
        UI::WaveUI::instance->SetText(CLAIMING, 9999);
        // The count is read again on every pass, so a change during the waits alters how many are
        // launched. Three heroes take about 3 * 0.31 = 0.93 s.
        for (int i = 0; i < pool.ClaimedCount(); ++i) {
            co_await engine::WaitForSecondsRealtime(0.3f);
            hero = pool.PutOff(transform().position() + engine::Vec3(0, 1, 0),
                               transform().rotation(), material.Get());
            co_await engine::WaitForSecondsRealtime(0.01f);
            hero->superHeroBullet->Launch(kClaimForce);
        }
    }
    co_await engine::WaitForSecondsRealtime(1.0f);
    OnClaimEnd.Invoke();
}

} // namespace My::Gameplay::Gun
