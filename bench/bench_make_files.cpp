// Creates COUNT empty files PREFIX000001.txt ... in FOLDER (made when
// missing), for the rename benchmarks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_make_files FOLDER PREFIX COUNT\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string prefix = argv[2];
    const long count = std::atol(argv[3]);
    mkdir(folder.c_str(), 0755);
    char name[64];
    for (long i = 1; i <= count; ++i) {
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
