/*
 * Passes the command line to the application and returns its exit code.
 */
#include "App/GulpaMain.h"

int main(int argc, char** argv) {
    return Gulpa::App::Main(argc, argv);
}
