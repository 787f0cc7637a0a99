// bench_chain: reading a scene whose axles follow each other in one long
// chain, each the one before it.  Prints, for chains of 500, 1000 and 2000
// axles (or the lengths given), the time to read the file, to link the
// scene into the world (the start-up after reading), and to write it.

#include "WorldInfo.h"
#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string
chain(int axles)
{
    std::string text = "#Inventor V2.1 ascii\nSeparator {\nDEF a0 Axle { origin 0 1 0 }\n";
    char line[160];
    for (int i = 1; i < axles; i++) {
        std::snprintf(line, sizeof line, "DEF a%d Axle { origin 0 1 %g leadingAxle USE a%d }\n",
                      i, i * 0.01, i - 1);
        text += line;
    }
    return text + "}\n";
}

double
seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int
main(int argc, char** argv)
{
    initZembrelClasses();
    std::vector<int> lengths;
    for (int i = 1; i < argc; i++)
        lengths.push_back(std::atoi(argv[i]));
    if (lengths.empty())
        lengths = {500, 1000, 2000};

    std::printf("%8s %10s %10s %10s\n", "axles", "read s", "link s", "write s");
    for (int n : lengths) {
        const std::string text = chain(n);
        auto t = std::chrono::steady_clock::now();
        SoInput in;
        in.setBuffer(text.data(), text.size());
        SoSeparator* scene = SoDB::readAll(&in);
        const double read = seconds(t);
        if (!scene)
            return 1;
        WorldInfo* world = new WorldInfo;
        t = std::chrono::steady_clock::now();
        world->setScene(scene);
        const double link = seconds(t);
        t = std::chrono::steady_clock::now();
        SoOutput out;
        out.setBuffer(std::malloc(1 << 16), 1 << 16, std::realloc);
        SoWriteAction write(&out);
        write.apply(world->getScene());
        const double written = seconds(t);
        void* buffer = nullptr;
        size_t size = 0;
        out.getBuffer(buffer, size);
        std::free(buffer);
        std::printf("%8d %10.3f %10.3f %10.3f\n", n, read, link, written);
        delete world;
    }
    return 0;
}
