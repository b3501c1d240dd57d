// Checks the samples a run of the game wrote through SDL's disk audio driver
// (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE): 32-bit float samples in the machine's byte order,
// as the game opens its audio device. Prints the peak level; exit 0 when it reaches the minimum
// (default 0.01), 1 when the file is silent, missing or empty, 2 on a bad command line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: gulpa_sound_check FILE [MIN_PEAK]" << std::endl;
        return 2;
    }
    double minimum = 0.01;
    if (argc == 3) {
        char* end = nullptr;
        minimum = std::strtod(argv[2], &end);
        if (end == argv[2] || *end != '\0' || !(minimum > 0.0)) {
            std::cerr << "sound check: MIN_PEAK must be a number above 0, not '" << argv[2] << "'"
                      << std::endl;
            return 2;
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "sound check: cannot read " << argv[1] << std::endl;
        return 1;
    }
    std::size_t samples = 0, audible = 0;
    double peak = 0.0;
    for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
        ++samples;
        const double level = std::isfinite(sample) ? std::fabs(sample) : 0.0;
        audible += level >= minimum;
        peak = std::max(peak, level);
    }
    const bool passed = samples > 0 && peak >= minimum;
    std::cout << "sound check: " << (passed ? "passed" : "failed") << " (" << samples
              << " samples, " << audible << " at or above " << minimum << ", peak " << peak << ")"
              << std::endl;
    return passed ? 0 : 1;
}
