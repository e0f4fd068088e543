// Creates COUNT empty files PREFIX000001.txt ... in FOLDER (made when
// missing), for the rename benchmarks; with --tree, FOLDERS folders
// ROOT/d00001 ... each holding FILES files PREFIX01.txt ... (as many digits
// as FILES has).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Makes ROOT, ignoring failure so an existing ROOT is accepted, but every folder under it must be
// new: mkdir on an existing d00001 fails and stops the run with status 1 before any file is made
// there.
int MakeTree(const std::string& root, long folders, long files, const std::string& prefix) {
    mkdir(root.c_str(), 0755);
    int width = 1;
    // Counts the decimal digits of FILES so that names sort in number order: FILES 250 gives width
    // 3, so PREFIX001.txt through PREFIX250.txt.
    for (long n = files; n >= 10; n /= 10) ++width;
    char name[64];
    for (long f = 1; f <= folders; ++f) {
        std::snprintf(name, sizeof name, "/d%05ld", f);
        const std::string folder = root + name;
        if (mkdir(folder.c_str(), 0755) != 0) {
            std::perror(folder.c_str());
            return 1;
        }
        for (long i = 1; i <= files; ++i) {
            const int size =
                std::snprintf(name, sizeof name, "/%s%0*ld.txt", prefix.c_str(), width, i);
            // A name that does not fit the 64-byte buffer stops the run rather than being created
            // shortened.
            if (size < 0 || size >= int{sizeof name}) {
                std::fprintf(stderr, "name too long: %s...\n", prefix.c_str());
                return 1;
            }
            const std::string path = folder + name;
            // O_EXCL makes an existing file an error, so running twice over the same folder stops
            // at the first file.
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0) {
                std::perror(path.c_str());
                return 1;
            }
            close(fd);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 6 && std::string(argv[1]) == "--tree")
        return MakeTree(argv[2], std::atol(argv[3]), std::atol(argv[4]), argv[5]);
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: bench_make_files FOLDER PREFIX COUNT\n"
                     "       bench_make_files --tree ROOT FOLDERS FILES PREFIX\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string prefix = argv[2];
    const long count = std::atol(argv[3]);
    // The result is ignored, so an existing FOLDER is fine; a file already in it with the same
    // name still fails at open below.
    mkdir(folder.c_str(), 0755);
    char name[64];
    for (long i = 1; i <= count; ++i) {
        // Numbers are padded to six digits, and a count above 999999 just gives longer numbers.
        std::snprintf(name, sizeof name, "%06ld.txt", i);
        const std::string path = folder + "/" + prefix + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            std::perror(path.c_str());
            return 1;
        }
        close(fd);
    }
    return 0;
}
