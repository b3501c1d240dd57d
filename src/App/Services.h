#pragma once
// The objects of the outside services that live for the whole run (advertisements and
// analytics), created once the world exists and taken down in order at the end, so that every
// event log is complete on disk after a normal quit.
namespace Gulpa::App {

void StartServices();
// Reports the session's end (application quit) and waits until every event log is written.
void StopServices();

}  // namespace Gulpa::App
