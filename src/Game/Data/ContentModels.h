#pragma once
// Designer records of the things the game builds from primitives, one family per header: the
// primitives themselves, the collectable templates of the eleven kinds, the projectiles of the
// boss fight with the shooter table, and the boss. Later turned into engine templates with
// physics; here typed records read from JSON (ContentModels.cpp).
#include "Game/Data/BossModel.h"
#include "Game/Data/CollectableModels.h"
#include "Game/Data/PrimitiveModels.h"
#include "Game/Data/ShooterModels.h"
