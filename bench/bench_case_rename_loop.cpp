// The file system's limit for a lower-casing run where neither no-replace
// renames nor hard links exist (FAT and exFAT through FUSE): a plain loop of
// rename calls from PREFIX000001.EXT ... to the same names lower-cased,
// with nothing else around them.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_case_rename_loop FOLDER PREFIX COUNT\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const long count = std::atol(argv[3]);
    char number[32];
    long failed = 0;
    for (long i = 1; i <= count; ++i) {
        std::snprintf(number, sizeof number, "%06ld.txt", i);
        const std::string name = argv[2] + std::string(number);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::rename((folder + name).c_str(), (folder + lower).c_str()) != 0) ++failed;
    }
    if (failed) std::fprintf(stderr, "%ld renames failed\n", failed);
    return failed ? 1 : 0;
}
