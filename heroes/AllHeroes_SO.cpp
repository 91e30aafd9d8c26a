/*
 * Describes the hero pool list so that authored assets can fill it.
 */
#include "heroes/AllHeroes_SO.h"

#include "heroes/SuperHeroPooling_SO.h"

HG_ASSET(My::Scriptables::AllHeroes_SO) {
    t.Field("allHeroes", &My::Scriptables::AllHeroes_SO::allHeroes);
}
