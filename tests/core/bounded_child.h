#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace quillon::testing {

// A forked copy of the test program running one function, with a time
// limit: what hangs is killed and counts as failed. The child ends with
// _exit, so it runs none of the parent's exit handlers.
class BoundedChild {
  public:
    using Clock = std::chrono::steady_clock;

    explicit BoundedChild(const std::function<int()>& body) {
        pid_ = fork();
        if (pid_ == 0) _exit(body());
    }
    ~BoundedChild() { Kill(); }
    BoundedChild(const BoundedChild&) = delete;
    BoundedChild& operator=(const BoundedChild&) = delete;

    bool Started() const { return pid_ > 0; }

    // The child's exit code; -1 when it was killed at the deadline or ended
    // by a signal.
    int Wait(Clock::time_point deadline) {
        if (pid_ <= 0) return -1;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (done < 0 || Clock::now() >= deadline) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// What a program run by RunBoundedProgram wrote, and how it ended.
struct ProgramRun {
    int status = -1;  // the exit code; -1 when killed at the limit or by a signal
    QByteArray out;
    QByteArray err;
};

// Every program a test starts goes through here: a child with a time limit,
// its standard output and error kept in files (no pipe to fill up and block
// it), killed when the limit passes.
inline ProgramRun RunBoundedProgram(const QString& program, const QStringList& arguments,
                                    std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    ProgramRun run;
    QTemporaryDir capture;
    if (!capture.isValid()) return run;
    const QByteArray outPath = QFile::encodeName(capture.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(capture.filePath(QStringLiteral("err")));
    // Everything the child needs is made before the fork.
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments) storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& item : storage) argv.push_back(item.data());
    argv.push_back(nullptr);

    BoundedChild child([&] {
        const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) return 126;
        ::execv(argv[0], argv.data());
        return 127;
    });
    run.status = child.Wait(BoundedChild::Clock::now() + limit);
    for (auto [path, bytes] : {std::pair{&outPath, &run.out}, std::pair{&errPath, &run.err}}) {
        QFile file(QFile::decodeName(*path));
        if (file.open(QIODevice::ReadOnly)) *bytes = file.readAll();
    }
    return run;
}

}  // namespace quillon::testing
