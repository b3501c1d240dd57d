#pragma once
// Which built-in bot plays the headless attempts: the one that plays perfectly (tests, soak runs)
// or the one that plays like a person.
namespace Gulpa::App {

enum class BotKind { Perfect, Player };

}  // namespace Gulpa::App
