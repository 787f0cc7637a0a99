// Replays files through a fuzz target's entry point, so that a corpus of
// awkward inputs runs as an ordinary test in builds without libFuzzer.
// Arguments are files or folders (whose regular files are replayed).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int
replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "can't read %s\n", file.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}

int
main(int argc, char** argv)
{
    int failures = 0, count = 0;
    for (int i = 1; i < argc; i++) {
        // Absolute, since a target may change the working directory.
        std::filesystem::path p = std::filesystem::absolute(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (auto& entry : std::filesystem::recursive_directory_iterator(p))
                if (entry.is_regular_file()) {
                    failures += replay(entry.path());
                    count++;
                }
        } else {
            failures += replay(p);
            count++;
        }
    }
    // An empty input is always worth one run.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %d inputs\n", count);
    return failures ? 1 : 0;
}
