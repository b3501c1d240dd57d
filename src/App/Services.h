#pragma once
// The start and the end of a run, the same for the window and headless runs.
namespace Gulpa::App {

// Opens the game in the current world (main thread, data folder and preferences set): registers
// the scenes and loads the loading scene, whose build creates the objects that live for the whole
// run (analytics and advertisements, see Scenes/PersistentObjects). The loading scene loads the
// gameplay scene when it is done.
void StartGame();
// Reports the session's end (application quit) and waits until every event log is written.
void StopServices();

}  // namespace Gulpa::App
