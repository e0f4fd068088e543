// The file system's limit for a batch rename, relative to the open folder: a
// plain loop of renameat2 calls (no replace) on names alone, through one
// descriptor per folder, with nothing else around them.
//
//   bench_rename_at_loop FOLDER OLD_PREFIX NEW_PREFIX COUNT
//       OLD000001.txt ... to NEW000001.txt ... in FOLDER
//   bench_rename_at_loop --tree ROOT FOLDERS FILES OLD_PREFIX NEW_PREFIX [THREADS]
//       in each ROOT/d00001 ... (as bench_make_files --tree makes them),
//       OLD01.txt ... to NEW01.txt ...; with THREADS, that many threads
//       take the folders in turn (folder f by thread f mod THREADS)
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

long RenameIn(int folder, const char* oldPrefix, const char* newPrefix, long count, int width) {
    char from[256];
    char to[256];
    long failed = 0;
    for (long i = 1; i <= count; ++i) {
        // A name that did not fit counts as a failure, never as a shorter name.
        const int fromSize = std::snprintf(from, sizeof from, "%s%0*ld.txt", oldPrefix, width, i);
        const int toSize = std::snprintf(to, sizeof to, "%s%0*ld.txt", newPrefix, width, i);
        if (fromSize < 0 || toSize < 0 || fromSize >= int{sizeof from} ||
            toSize >= int{sizeof to} ||
            renameat2(folder, from, folder, to, RENAME_NOREPLACE) != 0) {
            ++failed;
        }
    }
    return failed;
}

int Width(long count) {
    int width = 1;
    for (long n = count; n >= 10; n /= 10) ++width;
    return width;
}

// Folders first, first + step, ... of the tree.
long RenameTreePart(int root, long folders, long files, const char* oldPrefix,
                    const char* newPrefix, long first, long step) {
    long failed = 0;
    char name[32];
    for (long f = first; f <= folders; f += step) {
        std::snprintf(name, sizeof name, "d%05ld", f);
        const int folder = openat(root, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            ++failed;
            continue;
        }
        failed += RenameIn(folder, oldPrefix, newPrefix, files, Width(files));
        close(folder);
    }
    return failed;
}

}  // namespace

int main(int argc, char* argv[]) {
    long failed = 0;
    if ((argc == 7 || argc == 8) && std::strcmp(argv[1], "--tree") == 0) {
        const int root = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (root < 0) {
            std::perror(argv[2]);
            return 1;
        }
        const long folders = std::atol(argv[3]);
        const long files = std::atol(argv[4]);
        const long threads = argc == 8 ? std::max(1L, std::atol(argv[7])) : 1;
        std::vector<long> failures(static_cast<std::size_t>(threads));
        std::vector<std::thread> helpers;
        for (long t = 1; t < threads; ++t) {
            helpers.emplace_back([&, t] {
                failures[static_cast<std::size_t>(t)] =
                    RenameTreePart(root, folders, files, argv[5], argv[6], 1 + t, threads);
            });
        }
        failures[0] = RenameTreePart(root, folders, files, argv[5], argv[6], 1, threads);
        for (std::thread& helper : helpers) helper.join();
        for (const long f : failures) failed += f;
    } else if (argc == 5) {
        const int folder = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            std::perror(argv[1]);
            return 1;
        }
        failed = RenameIn(folder, argv[2], argv[3], std::atol(argv[4]), 6);
    } else {
        std::fprintf(stderr,
                     "usage: bench_rename_at_loop FOLDER OLD_PREFIX NEW_PREFIX COUNT\n"
                     "       bench_rename_at_loop --tree ROOT FOLDERS FILES OLD_PREFIX "
                     "NEW_PREFIX [THREADS]\n");
        return 2;
    }
    if (failed) std::fprintf(stderr, "%ld renames failed\n", failed);
    return failed ? 1 : 0;
}
