// A stand-in editor for the launcher's tests, installed in the launcher's folder as QuarnFBD and QuarnLAD.
// Like an editor it takes the hand-over file at its start (read without following a link, then removed); it
// writes what it found to "<QUARN_FAKE_EDITOR_DIR>/<its name>.record": its argument count on the first line,
// then the hand-over file's bytes exactly, or nothing when there was none; it adds its name to "starts.log"
// there. With QUARN_FAKE_EDITOR_SAVED set (full paths separated by ';') it leaves a list of projects it saved
// in the hand-over folder's "recent.ini" (one path a line ending in CR LF), which the launcher must not take
// into its recent files. With QUARN_FAKE_EDITOR_WAIT set it then waits until the file "<QUARN_FAKE_EDITOR_DIR>/release" exists
// (at most two minutes), and it ends with the exit code QUARN_FAKE_EDITOR_EXIT (0 without it).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = Env("QUARN_FAKE_EDITOR_DIR");
    const std::string handOver = Env("QUARN_FAKE_HANDOVER_DIR") + "/curfile.ini";
    std::string bytes;
    const int fd = ::open(handOver.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, size_t(n));
        ::close(fd);
        ::unlink(handOver.c_str());
    }
    std::string name = argv[0];
    name = name.substr(name.find_last_of('/') + 1);
    {
        std::ofstream record(dir + "/" + name + ".record.tmp", std::ios::binary | std::ios::trunc);
        record << argc << "\n" << bytes;
    }
    std::ofstream(dir + "/starts.log", std::ios::app) << name << "\n";
    // Whole or not at all: the test may look at any moment.
    std::rename((dir + "/" + name + ".record.tmp").c_str(), (dir + "/" + name + ".record").c_str());
    if (const std::string saved = Env("QUARN_FAKE_EDITOR_SAVED"); !saved.empty()) {
        std::ofstream notes(Env("QUARN_FAKE_HANDOVER_DIR") + "/recent.ini", std::ios::binary | std::ios::app);
        for (size_t from = 0; from <= saved.size();) {
            const size_t to = std::min(saved.find(';', from), saved.size());
            notes << saved.substr(from, to - from) << "\r\n";
            from = to + 1;
        }
    }
    if (!Env("QUARN_FAKE_EDITOR_WAIT").empty()) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (::access((dir + "/release").c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::atoi(Env("QUARN_FAKE_EDITOR_EXIT").c_str());
}
