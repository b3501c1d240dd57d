#pragma once

namespace Gulpa::App {

// The program: reads the command line, sets up logging and the data folder, runs the game.
int Main(int argc, char** argv);

}  // namespace Gulpa::App
