// The file system's limit for a batch rename: a plain loop of renameat2
// calls (no replace) from OLD000001.txt ... to NEW000001.txt ..., the same
// names quillon-cli is asked to give, with nothing else around them.
#include <fcntl.h>
#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_rename_loop FOLDER OLD_PREFIX NEW_PREFIX COUNT\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const long count = std::atol(argv[4]);
    char number[32];
    long failed = 0;
    for (long i = 1; i <= count; ++i) {
        std::snprintf(number, sizeof number, "%06ld.txt", i);
        const std::string from = folder + argv[2] + number;
        const std::string to = folder + argv[3] + number;
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
            ++failed;
        }
    }
    if (failed) std::fprintf(stderr, "%ld renames failed\n", failed);
    return failed ? 1 : 0;
}
