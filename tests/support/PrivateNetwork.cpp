#include "PrivateNetwork.h"

#include <dirent.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

extern char** environ;

namespace privnet {
namespace {

std::string Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    std::string line;
    for (const std::string& a : args) line += a + " ";
    if (rc != 0) return "cannot run " + line + ": " + std::strerror(rc);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "failed: " + line;
    return "";
}

std::set<std::string> InterfaceNames() {
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return names;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_name != nullptr) names.insert(it->ifa_name);
    }
    freeifaddrs(list);
    return names;
}

// Threads of this process, or -1 when they cannot be counted.
int ThreadCount() {
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return -1;
    int n = 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.') ++n;
    }
    closedir(dir);
    return n;
}

std::string Build() {
    // unshare moves only the calling thread; any other thread would stay on the host network.
    if (ThreadCount() != 1) {
        return "other threads already exist (or cannot be counted); they would stay on the host "
               "network, so no private network is made";
    }
    if (unshare(CLONE_NEWNET) != 0) {
        return std::string("cannot create a network namespace (unshare: ") + std::strerror(errno) +
               "); these tests need root or CAP_SYS_ADMIN and never run on the host network";
    }
    const std::set<std::string> fresh = InterfaceNames();
    if (fresh != std::set<std::string>{"lo"}) {
        return "the new network namespace is not empty; refusing to go on";
    }
    const std::vector<std::vector<std::string>> steps = {
        {"ip", "link", "set", "lo", "up"},
        {"ip", "link", "add", "veth0", "type", "veth", "peer", "name", "veth1"},
        {"ip", "addr", "add", std::string(kLibraryAddress) + "/24", "dev", "veth0"},
        {"ip", "link", "set", "veth0", "up"},
        {"ip", "link", "set", "veth1", "up"},
        {"ip", "addr", "add", std::string(kCardAddress) + "/32", "dev", "lo"},
        {"ip", "addr", "add", std::string(kModuleAddress) + "/32", "dev", "lo"},
        {"ip", "addr", "add", std::string(kAccessPointAddress) + "/32", "dev", "lo"},
    };
    for (const auto& step : steps) {
        std::string err = Run(step);
        if (!err.empty()) return err;
    }
    return "";
}

}  // namespace

std::string Enter() {
    static const std::string result = Build();
    return result;
}

}  // namespace privnet
