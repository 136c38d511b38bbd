// Runs the tests of one binary inside a fresh temporary directory, so that the
// log and diagnostic files the library writes never land in the source tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// fontconfig keeps process-wide caches (filled when cairo picks a font by family
// name) that it never frees; they are not ours to report under LeakSanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    char tmpl[] = "/tmp/zmdual-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr || chdir(dir) != 0) {
        std::perror("temporary working directory");
        return 2;
    }
    int rc = RUN_ALL_TESTS();
    if (std::getenv("ZMDUAL_KEEP_TMP") == nullptr) {
        std::string cmd = std::string("rm -rf '") + dir + "'";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", dir);
        }
    }
    return rc;
}
