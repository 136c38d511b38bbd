// zmdual-cardsim: a simulated LED controller card for development without
// hardware. Serves TCP on loopback, a pseudo-terminal, or connects out to a
// relay server; logs one line per request. Faults given on the command line
// let a host try its error paths.
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <poll.h>
#include <unistd.h>

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/DynamicAreas.h"
#include "cardsim/FaultPlan.h"
#include "cardsim/FileStores.h"
#include "cardsim/Io.h"
#include "cardsim/ProgramFiles.h"
#include "cardsim/PtyEndpoint.h"
#include "cardsim/RelayClient.h"
#include "cardsim/TcpServer.h"

#ifndef ZMDUAL_CARDSIM_VERSION
#define ZMDUAL_CARDSIM_VERSION "unknown"
#endif

using namespace cardsim;

namespace {

// A volatile sig_atomic_t may be written from a signal handler; main() tests it on every pass of
// its loop.
volatile sig_atomic_t g_stop = 0;
// Write end of the pipe made in main(); -1 until then, which makes onSignal() skip the write.
int g_stopPipe = -1;

// Sets the flag and writes one byte to the pipe, which wakes the poll in main() at once instead of
// after its timeout. Only calls that are async-signal-safe, as write() is, belong here; printf or
// a lock could hang the program.
void onSignal(int) {
    g_stop = 1;
    if (g_stopPipe >= 0) {
        const char c = 1;
        ssize_t n = write(g_stopPipe, &c, 1);
        (void)n;
    }
}

// Everything the command line sets.
struct Settings {
    // More than one may be set; main() then starts each of them on the same simulator.
    bool useTcp = false, useSerial = false, useRelay = false;
    TcpServer::Options tcp;
    RelayClient::Options relay;
    bool bindGiven = false;
    bool typeGiven = false, barcodeGiven = false, quiet = false;
    // Used only when typeGiven is set; otherwise main() takes Identity::gen6() as it is.
    uint16_t type = 0x0062;
    std::string barcode;
    std::string storeDir;
    std::string showDir;
    ShowMoment moment;
    ScreenFormat programScreen;
    bool screenGiven = false;  // else colour 2, the type's pixel mode, dual pixel 1
    // -1 means not given, which keeps 0 usable as a value; main() overrides the identity only from
    // 0 upwards.
    int byte5 = -1, byte9 = -1, frameVersion = -1;
    bool heartbeatGiven = false, telOnConnect = false, echo = false;
    FaultPlan faults;
    // Set by the options that are faults themselves but not by --fault-at, so that
    // checkCombinations() can refuse a --fault-at standing alone.
    bool faultGiven = false;
};

// Strict number: the whole text (decimal, 0x hex or 0 octal) within [min, max].
// "" when fine, else what was wanted.
std::string number(const char* s, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    // Base 0 picks the notation from the prefix: "0x51" gives 81, "010" gives 8 and "10" gives 10.
    const long v = std::strtol(s, &end, 0);
    // The test of the first character turns away what strtol would let pass: empty text, leading
    // blanks and a sign. "80x" fails because end stops at the x, and a value too big for long
    // shows up as ERANGE.
    if (*s < '0' || *s > '9' || *end != '\0' || errno == ERANGE || v < min || v > max)
        return "wants a number from " + std::to_string(min) + " to " + std::to_string(max);
    // Reached only for a good number. After a failure the caller's 0 stays and may still be stored
    // in the settings, which has no effect because parse() ends the program on any error text.
    out = v;
    return "";
}

// One row of the option table. Parsing and the help list both read it, so a new option normally
// needs no more than a new entry. apply is a plain function pointer: its lambda cannot capture
// anything and has to leave its result in the Settings.
struct OptionSpec {
    const char* name;
    const char* value;  // nullptr: a flag without a value
    const char* help;
    // "" when taken, else why not (printed after the option and its value).
    std::string (*apply)(Settings& s, const char* value);
};

// One entry per option; --help prints them in this order.
const OptionSpec kOptions[] = {
    {"--tcp", "PORT", "listen on TCP PORT (0: the system picks)",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 0, 65535, n);
         // Port 0 is a valid request, so a separate flag and not the port number tells whether TCP
         // was asked for.
         s.useTcp = e.empty();
         s.tcp.port = static_cast<uint16_t>(n);
         return e;
     }},
    {"--bind", "ADDR", "dotted IPv4 address to listen on (default 127.0.0.1)",
     [](Settings& s, const char* v) -> std::string {
         in_addr a{};
         // inet_pton takes numeric addresses only, so a host name such as localhost is refused
         // here.
         if (inet_pton(AF_INET, v, &a) != 1) return "wants a dotted IPv4 address";
         s.tcp.address = v;
         s.bindGiven = true;
         return "";
     }},
    {"--type", "WORD", "card type word, e.g. 0x0051 (generation 5) or 0x0062 (generation 6)",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 0, 0xFFFF, n);
         s.type = static_cast<uint16_t>(n);
         s.typeGiven = true;
         return e;
     }},
    {"--barcode", "TEXT", "the card's barcode (generation 6: up to 16 characters, 5: up to 12)",
     [](Settings& s, const char* v) {
         // The length is not checked yet: the limit depends on the card type, and --type may still
         // follow on the command line.
         s.barcode = v;
         s.barcodeGiven = true;
         return std::string();
     }},
    {"--byte5", "N", "answer header byte 5 (0 to 255)",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 0, 255, n);
         s.byte5 = static_cast<int>(n);
         return e;
     }},
    {"--byte9", "N", "answer header byte 9, generation 6 (0 to 255)",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 0, 255, n);
         s.byte9 = static_cast<int>(n);
         return e;
     }},
    {"--frame-version", "N", "answer in version N whatever the family says (0 to 255)",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 0, 255, n);
         s.frameVersion = static_cast<int>(n);
         return e;
     }},
    {"--serial", nullptr, "serve a pseudo-terminal (its slave path is printed)",
     [](Settings& s, const char*) {
         s.useSerial = true;
         return std::string();
     }},
    {"--relay", "HOST:PORT", "connect out to a relay server as this card",
     [](Settings& s, const char* v) -> std::string {
         const std::string hp = v;
         // Splits at the last colon, so earlier ones stay in the host: "::1:5000" gives host "::1"
         // and port 5000. A colon in first place would leave the host empty and is refused.
         const size_t colon = hp.rfind(':');
         if (colon == std::string::npos || colon == 0) return "wants HOST:PORT";
         long n = 0;
         std::string e = number(hp.c_str() + colon + 1, 1, 65535, n);
         // An empty port, as in "host:", also ends here, because number() does not accept empty
         // text.
         if (!e.empty()) return "wants HOST:PORT with a port from 1 to 65535";
         s.relay.host = hp.substr(0, colon);
         s.relay.port = static_cast<uint16_t>(n);
         s.useRelay = true;
         return "";
     }},
    {"--tel", "ID", "with --relay: announce \"tel\" + ID (1 to 11 bytes) instead of the search answer",
     [](Settings& s, const char* v) -> std::string {
         // Counted in bytes, so a UTF-8 letter outside ASCII uses up two or more of the 11.
         const size_t n = std::strlen(v);
         if (n == 0 || n > 11) return "wants an id of 1 to 11 bytes";
         s.relay.telId = v;
         return "";
     }},
    {"--tel-on-connect", nullptr, "with --tel: send the announcement right after connecting",
     [](Settings& s, const char*) {
         s.telOnConnect = true;
         return std::string();
     }},
    {"--heartbeat", "MS", "with --relay: a heartbeat frame every MS milliseconds (1 to 3600000)",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 1, 3600000, n);
         s.relay.heartbeatEvery = Millis(n);
         s.heartbeatGiven = true;
         return e;
     }},
    {"--echo", nullptr, "with --relay: echo client bytes once identified",
     [](Settings& s, const char*) {
         s.echo = true;
         return std::string();
     }},
    {"--store", "DIR", "keep the file stores in DIR/ofs and DIR/conf across runs (created)",
     [](Settings& s, const char* v) -> std::string {
         if (*v == '\0') return "wants a folder";
         s.storeDir = v;
         return "";
     }},
    {"--screen", "C,P,D", "read program files for colour mode C (1-4), pixel mode or controller type P, dual pixel D (default 2,TYPE,1: the card type's pixel mode)",
     [](Settings& s, const char* v) -> std::string {
         auto f = parseScreen(v);
         if (!f) return "wants C,P,D: colour mode 1-4, a pixel mode or controller type, a dual-pixel value";
         s.programScreen = *f;
         s.screenGiven = true;
         return "";
     }},
    {"--show", "DIR", "draw each program file stored as PNGs under DIR/NAME/ and each dynamic area's pages as DIR/dyn-<id>-<k>.png (generation 6: also DIR/dyn-screen.png)",
     [](Settings& s, const char* v) -> std::string {
         if (*v == '\0') return "wants a folder";
         s.showDir = v;
         return "";
     }},
    {"--clock-time", "TIME", "clocks in the --show pictures at \"YYYY-MM-DD HH:MM:SS\" (default 2024-06-01 09:05:07)",
     [](Settings& s, const char* v) -> std::string {
         return parseClockTime(v, s.moment) ? "" : "wants \"YYYY-MM-DD HH:MM:SS\"";
     }},
    {"--counter", "SECONDS", "counters in the --show pictures at SECONDS (default 0)",
     [](Settings& s, const char* v) -> std::string {
         long n = 0;
         // The upper limit is 999 days of 86400 seconds, 86313600 in all.
         const std::string e = number(v, 0, 999 * 86400L, n);
         if (e.empty()) s.moment.counterSeconds = n;
         return e;
     }},
    {"--sensor-value", "VALUE", "sensors in the --show pictures read VALUE (default 23.5)",
     [](Settings& s, const char* v) -> std::string {
         char* end = nullptr;
         const double d = std::strtod(v, &end);
         // The range is written as a negated test so that "nan", which strtod accepts, fails as
         // well; every comparison with NaN is false. "inf" falls outside the bounds, and the
         // bounds themselves are excluded.
         if (*v == '\0' || *end != '\0' || !(d > -1e6 && d < 1e6)) return "wants a number";
         s.moment.sensorValue = d;
         return "";
     }},
    {"--quiet", nullptr, "no request log",
     [](Settings& s, const char*) {
         s.quiet = true;
         return std::string();
     }},
    {"--silent", nullptr, "fault: read the request, answer nothing",
     [](Settings& s, const char*) {
         s.faults.fault.noAnswer = true;
         s.faultGiven = true;
         return std::string();
     }},
    {"--delay", "MS", "fault: wait MS milliseconds (0 to 600000) before answering",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 0, 600000, n);
         s.faults.fault.delay = Millis(n);
         s.faultGiven = true;
         return e;
     }},
    {"--refuse", "CODE", "fault: refuse with card error CODE (1 to 65535) in place of the answer",
     [](Settings& s, const char* v) {
         long n = 0;
         std::string e = number(v, 1, 65535, n);
         s.faults.refuse = static_cast<uint16_t>(n);
         s.faultGiven = true;
         return e;
     }},
    {"--close", nullptr, "fault: close the connection in place of the answer",
     [](Settings& s, const char*) {
         s.faults.fault.closeBefore = true;
         s.faultGiven = true;
         return std::string();
     }},
    {"--bad-crc", nullptr, "fault: answer with a wrong CRC-16 (the header XOR kept right)",
     [](Settings& s, const char*) {
         s.faults.fault.badCrc = true;
         s.faultGiven = true;
         return std::string();
     }},
    {"--fault-at", "N", "the faults hit only the Nth request (1: the first; logged as #N-1)",
     [](Settings& s, const char* v) {
         long n = 0;
         // Starts at 1 because checkCombinations() takes 0 to mean that no --fault-at was given.
         std::string e = number(v, 1, INT_MAX, n);
         s.faults.at = static_cast<size_t>(n);
         return e;
     }},
};

// Compares whole names, so neither a shortened name nor the form --name=value is found. The result
// points into the static table and stays valid; null means the name is unknown.
const OptionSpec* findOption(const std::string& name) {
    for (const OptionSpec& o : kOptions) {
        if (name == o.name) return &o;
    }
    return nullptr;
}

void usage() {
    std::printf("usage: zmdual-cardsim [options]\n");
    for (const OptionSpec& o : kOptions) {
        // Name and value are padded to 19 columns. A longer pair is not cut but pushes its help
        // text to the right, as "--sensor-value VALUE" does with its 20 characters.
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        std::printf("  %-19s %s\n", left.c_str(), o.help);
    }
    std::printf("  %-19s %s\n", "--version", "print the version and end");
    std::printf("  %-19s %s\n", "--help", "print this list and end");
    std::printf("At least one of --tcp, --serial and --relay must be given. Faults combine;\n"
                "requests count from 1 across all connections, the identification search included.\n");
}

// Ends with status 2 for a command line that cannot be used, while main() returns 1 when something
// fails to start. Because it never returns, callers can go on without an else branch, as parse()
// does after its null test.
[[noreturn]] void refuse(const std::string& line) {
    std::fprintf(stderr, "zmdual-cardsim: %s\n", line.c_str());
    std::exit(2);
}

// Options that only make sense together, and limits that depend on others.
void checkCombinations(const Settings& s, const Identity& id) {
    // Checks stop at the first conflict, so the user is told of one problem per run.
    if (!s.useTcp && !s.useSerial && !s.useRelay) refuse("one of --tcp, --serial and --relay is needed");
    if (s.bindGiven && !s.useTcp) refuse("--bind needs --tcp");
    if (!s.useRelay) {
        if (!s.relay.telId.empty()) refuse("--tel needs --relay");
        if (s.telOnConnect) refuse("--tel-on-connect needs --relay");
        if (s.heartbeatGiven) refuse("--heartbeat needs --relay");
        if (s.echo) refuse("--echo needs --relay");
    }
    if (s.telOnConnect && s.relay.telId.empty()) refuse("--tel-on-connect needs --tel");
    if (s.faults.at != 0 && !s.faultGiven)
        refuse("--fault-at needs a fault (--silent, --delay, --refuse, --close or --bad-crc)");
    // Measures the barcode of the finished identity, so the order of --type and --barcode does not
    // matter. The same 14-character barcode passes for generation 6 and is refused for generation
    // 5.
    const size_t room = id.generation6() ? 16 : 12;
    if (id.barcode.size() > room)
        refuse("--barcode " + id.barcode + ": a generation-" + (id.generation6() ? "6" : "5") +
               " barcode has at most " + std::to_string(room) + " characters");
}

// Walks the arguments from left to right and applies each one at once. When an option with a value
// is repeated, the last value stands. A bad option ends the program before a --help further to the
// right is reached.
Settings parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        }
        if (a == "--version") {
            std::printf("zmdual-cardsim %s\n", ZMDUAL_CARDSIM_VERSION);
            std::exit(0);
        }
        const OptionSpec* o = findOption(a);
        if (o == nullptr) refuse("unknown option " + a + " (--help lists them)");
        const char* value = nullptr;
        if (o->value) {
            if (i + 1 >= argc) refuse(a + " needs a value (" + o->value + ")");
            // The next argument is taken as the value whatever it looks like: "--store --quiet"
            // sets the store folder to "--quiet" and does not silence the log.
            value = argv[++i];
        }
        std::string err = o->apply(s, value);
        if (!err.empty()) refuse(a + (value ? std::string(" ") + value : "") + ": " + err);
    }
    // These two are kept in Settings, where checkCombinations() reads them, and handed to the
    // relay options once all arguments are in.
    s.relay.telOnConnect = s.telOnConnect;
    s.relay.echo = s.echo;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s = parse(argc, argv);
    // The type comes first because it fills in a whole identity; the single fields given on the
    // command line are then laid over it. In the other order they would be lost.
    Identity id = s.typeGiven ? Identity::forType(s.type) : Identity::gen6();
    if (s.barcodeGiven) id.barcode = s.barcode;
    if (s.byte5 >= 0) id.byte5 = static_cast<uint8_t>(s.byte5);
    if (s.byte9 >= 0) id.byte9 = static_cast<uint8_t>(s.byte9);
    if (s.frameVersion >= 0) id.frameVersion = static_cast<uint8_t>(s.frameVersion);
    // Done before the store folder is prepared and before any endpoint starts, so a refused
    // combination leaves nothing behind.
    checkCombinations(s, id);
    if (!s.storeDir.empty()) {
        const std::string why = preparePersistDir(s.storeDir);
        if (!why.empty()) refuse("--store " + s.storeDir + ": " + why);
    }

    CardSim sim(id);
    const bool quiet = s.quiet;
    installCardState(sim, s.storeDir, [quiet](const std::string& change) {
        if (quiet) return;
        std::printf("   card: %s\n", change.c_str());
        // stdout is fully buffered when it goes to a pipe or a file, so without the flush a host
        // reading the log would see the lines much later.
        std::fflush(stdout);
    });
    // A change the store folder missed is told even with --quiet.
    sim.withState([](CardState& st) {
        st.ext<FileStores>().warn = [](const std::string& line) {
            std::fprintf(stderr, "zmdual-cardsim: %s\n", line.c_str());
        };
        return 0;
    });
    if (s.screenGiven) setProgramScreen(sim, s.programScreen);
    if (!s.showDir.empty()) setShowDir(sim, s.showDir);
    setShowMoment(sim, s.moment);
    // Runs without --screen and --show too; the areas then get the default screen format and an
    // empty folder name.
    sim.withState([&s](CardState& st) {
        // Dynamic pages are checked for the screen's colour mode and dual-pixel
        // value; their pixel mode follows the card's type.
        DynamicAreas& dyn = st.ext<DynamicAreas>();
        dyn.showDir = s.showDir;
        dyn.colourMode = s.programScreen.colourMode;
        dyn.dualPixel = s.programScreen.dualPixel;
        return 0;
    });
    if (!quiet) sim.setLogger([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    // Applied before any endpoint starts, so even the first request can meet the fault, as
    // "--fault-at 1" asks.
    if (s.faultGiven) s.faults.applyTo(sim);

    sim.recorder().setLimit(256);  // a long run keeps only recent requests

    int p[2];
    if (pipe(p) != 0) return 1;
    // Stored before the handlers are installed, so that a signal they catch always finds the pipe
    // ready.
    g_stopPipe = p[1];
    struct sigaction sa{};
    // sa_flags stays 0, without SA_RESTART, so a signal can also interrupt a blocking read, which
    // then fails with EINTR.
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::printf("card type 0x%04X (version %u), barcode \"%s\"\n", id.typeWord, id.version(),
                id.barcode.c_str());
    if (s.faultGiven) std::printf("faults: %s\n", s.faults.describe().c_str());
    // All three endpoints are constructed whatever the options say; only start() puts one to work.
    // For a server that was never started, stop() returns at once.
    TcpServer tcp(sim, s.tcp);
    if (s.useTcp) {
        if (!tcp.start()) {
            std::fprintf(stderr, "tcp: %s\n", tcp.error().c_str());
            return 1;
        }
        // Prints the port that is really bound, since with --tcp 0 the one in the settings is
        // still 0.
        std::printf("tcp %s port %u\n", s.tcp.address.c_str(), tcp.port());
    }
    PtyEndpoint pty(sim);
    if (s.useSerial) {
        if (!pty.start()) {
            std::fprintf(stderr, "serial: %s\n", pty.error().c_str());
            // Returning destroys tcp as well, and its destructor stops the server if it is already
            // running.
            return 1;
        }
        std::printf("serial %s\n", pty.slavePath().c_str());
    }
    RelayClient relay(sim, s.relay);
    if (s.useRelay) {
        if (!relay.start()) {
            std::fprintf(stderr, "relay: %s\n", relay.error().c_str());
            return 1;
        }
        std::printf("relay %s:%u connected\n", s.relay.host.c_str(), s.relay.port);
    }
    // A host that launches this program may wait for the port or the pseudo-terminal path, so they
    // must be out before the loop below starts waiting.
    std::fflush(stdout);
    // Ends on the flag, on a byte in the pipe or on a relay that has closed the link. Nothing
    // wakes the poll for the relay, so its 200 ms timeout bounds how late that is noticed.
    while (!g_stop) {
        if (s.useRelay && relay.closed()) {
            std::printf("relay closed the link\n");
            break;
        }
        pollfd pf{p[0], POLLIN, 0};
        // Covers both the timeout and a poll interrupted by a signal; either way the flag and the
        // relay are tested again.
        if (poll(&pf, 1, 200) <= 0) continue;
        char c;
        ssize_t n = read(p[0], &c, 1);
        // An interrupted read goes round again, where the flag set by the handler ends the loop.
        if (n == 1 || (n < 0 && errno != EINTR)) break;
    }
    // Stopped in the reverse order of starting, while sim is still alive. sim is declared before
    // the endpoints and so is destroyed after them, which matters because the server's threads
    // work on it until they are joined.
    relay.stop();
    pty.stop();
    tcp.stop();
    std::printf("stopped\n");
    return 0;
}
