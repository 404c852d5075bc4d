// datagen --data <repo data folder> --out <application directory>
// Builds the graphics, fonts, sounds and music of the data pack from the manifest.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "Generator.h"

int main(int argc, char** argv) {
    datagen::Options o;
    // Arguments are read in pairs. An unknown key is skipped together with its value, and a last
    // key with no value is ignored, which leads to the usage message if its folder stays empty.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--data")
            o.dataDir = argv[i + 1];
        else if (key == "--out")
            o.appDir = argv[i + 1];
    }
    if (o.dataDir.empty() || o.appDir.empty()) {
        std::fprintf(stderr, "usage: datagen --data <data folder> --out <application directory>\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Prints the time since the previous lap; `last` lives inside the lambda, which is why it is
    // mutable.
    auto lap = [last = start](const char* what) mutable {
        const auto now = Clock::now();
        std::printf("datagen: %-9s %6.2f s\n", what, std::chrono::duration<double>(now - last).count());
        last = now;
    };
    // The first exception ends the run with code 1, and files written by earlier steps stay on
    // disk. Code 2 is kept for bad arguments.
    try {
        const auto manifest = datagen::loadManifest(o.dataDir);
        datagen::writeGraphics(manifest, o);
        lap("graphics");
        datagen::writePictures(manifest, o);
        lap("pictures");
        datagen::writeFonts(manifest, o);
        lap("fonts");
        datagen::writeSounds(manifest, o);
        lap("sounds");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    std::printf("datagen: total     %6.2f s\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}
