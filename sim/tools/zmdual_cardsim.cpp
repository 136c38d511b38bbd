// zmdual-cardsim: a simulated LED controller card for development without
// hardware. Serves TCP on loopback, a pseudo-terminal, or connects out to a
// relay server; logs one line per request.
#include <cerrno>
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
#include "cardsim/Io.h"
#include "cardsim/ProgramFiles.h"
#include "cardsim/PtyEndpoint.h"
#include "cardsim/RelayClient.h"
#include "cardsim/TcpServer.h"

using namespace cardsim;

namespace {

volatile sig_atomic_t g_stop = 0;
int g_stopPipe = -1;

void onSignal(int) {
    g_stop = 1;
    if (g_stopPipe >= 0) {
        const char c = 1;
        ssize_t n = write(g_stopPipe, &c, 1);
        (void)n;
    }
}

void usage() {
    std::printf(
        "usage: zmdual-cardsim [options]\n"
        "  --tcp PORT         listen on TCP PORT (0: the system picks)\n"
        "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
        "  --type WORD        card type word, e.g. 0x0051 (generation 5) or 0x0062 (generation 6)\n"
        "  --barcode TEXT     the card's barcode\n"
        "  --byte5 N          answer header byte 5\n"
        "  --byte9 N          answer header byte 9 (generation 6)\n"
        "  --frame-version N  answer in version N whatever the family says\n"
        "  --serial           serve a pseudo-terminal (its slave path is printed)\n"
        "  --relay HOST:PORT  connect out to a relay server as this card\n"
        "  --tel ID           in relay mode, announce \"tel\" + ID instead of the search answer\n"
        "  --tel-on-connect   send the announcement right after connecting\n"
        "  --heartbeat MS     in relay mode, a heartbeat frame every MS milliseconds\n"
        "  --echo             in relay mode, echo client bytes once identified\n"
        "  --store DIR        keep the file stores in DIR/ofs and DIR/conf across runs\n"
        "  --screen C,P,D     screen the program files are read for: colour mode, pixel mode\n"
        "                     (or a controller type), dual-pixel value (default 2,0,1)\n"
        "  --show DIR         draw each program file stored as PNGs under DIR/NAME/ and\n"
        "                     each dynamic area's pages as DIR/dyn-<id>-<k>.png\n"
        "  --quiet            no request log\n"
        "At least one of --tcp, --serial and --relay must be given.\n");
}

long number(const char* s) { return std::strtol(s, nullptr, 0); }

}  // namespace

int main(int argc, char** argv) {
    bool useTcp = false;
    TcpServer::Options tcpOpt;
    Identity id = Identity::gen6();
    bool typeGiven = false, barcodeGiven = false, quiet = false;
    uint16_t type = 0x0062;
    std::string barcode;
    std::string storeDir;
    std::string showDir;
    ScreenFormat programScreen;
    int byte5 = -1, byte9 = -1, frameVersion = -1;
    bool useSerial = false, useRelay = false;
    RelayClient::Options relayOpt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--tcp") { useTcp = true; tcpOpt.port = static_cast<uint16_t>(number(value())); }
        else if (a == "--bind") tcpOpt.address = value();
        else if (a == "--type") { type = static_cast<uint16_t>(number(value())); typeGiven = true; }
        else if (a == "--barcode") { barcode = value(); barcodeGiven = true; }
        else if (a == "--byte5") byte5 = static_cast<int>(number(value()));
        else if (a == "--byte9") byte9 = static_cast<int>(number(value()));
        else if (a == "--frame-version") frameVersion = static_cast<int>(number(value()));
        else if (a == "--serial") useSerial = true;
        else if (a == "--relay") {
            std::string hp = value();
            size_t colon = hp.rfind(':');
            if (colon == std::string::npos) { std::fprintf(stderr, "--relay wants HOST:PORT\n"); return 2; }
            relayOpt.host = hp.substr(0, colon);
            relayOpt.port = static_cast<uint16_t>(number(hp.c_str() + colon + 1));
            useRelay = true;
        }
        else if (a == "--tel") relayOpt.telId = value();
        else if (a == "--tel-on-connect") relayOpt.telOnConnect = true;
        else if (a == "--heartbeat") relayOpt.heartbeatEvery = Millis(number(value()));
        else if (a == "--echo") relayOpt.echo = true;
        else if (a == "--store") storeDir = value();
        else if (a == "--show") showDir = value();
        else if (a == "--screen") {
            const char* text = value();
            auto f = parseScreen(text);
            if (!f) { std::fprintf(stderr, "--screen wants C,P,D (colour 1-4, pixel mode or type, dual pixel): %s\n", text); return 2; }
            programScreen = *f;
        }
        else if (a == "--quiet") quiet = true;
        else if (a == "--help" || a == "-h") { usage(); return 0; }
        else { std::fprintf(stderr, "unknown option %s\n", a.c_str()); usage(); return 2; }
    }
    if (!useTcp && !useSerial && !useRelay) { usage(); return 2; }
    if (typeGiven) id = Identity::forType(type);
    if (barcodeGiven) id.barcode = barcode;
    if (byte5 >= 0) id.byte5 = static_cast<uint8_t>(byte5);
    if (byte9 >= 0) id.byte9 = static_cast<uint8_t>(byte9);
    if (frameVersion >= 0) id.frameVersion = static_cast<uint8_t>(frameVersion);

    CardSim sim(id);
    installCardState(sim, storeDir, [quiet](const std::string& change) {
        if (quiet) return;
        std::printf("   card: %s\n", change.c_str());
        std::fflush(stdout);
    });
    setProgramScreen(sim, programScreen);
    if (!showDir.empty()) setShowDir(sim, showDir);
    sim.withState([&](CardState& s) {
        // Dynamic pages are checked for the screen's colour mode and dual-pixel
        // value; their pixel mode follows the card's type.
        DynamicAreas& dyn = s.ext<DynamicAreas>();
        dyn.showDir = showDir;
        dyn.colourMode = programScreen.colourMode;
        dyn.dualPixel = programScreen.dualPixel;
        return 0;
    });
    if (!quiet) sim.setLogger([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });

    sim.recorder().setLimit(256);  // a long run keeps only recent requests

    int p[2];
    if (pipe(p) != 0) return 1;
    g_stopPipe = p[1];
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::printf("card type 0x%04X (version %u), barcode \"%s\"\n", id.typeWord, id.version(),
                id.barcode.c_str());
    TcpServer tcp(sim, tcpOpt);
    if (useTcp) {
        if (!tcp.start()) {
            std::fprintf(stderr, "tcp: %s\n", tcp.error().c_str());
            return 1;
        }
        std::printf("tcp %s port %u\n", tcpOpt.address.c_str(), tcp.port());
    }
    PtyEndpoint pty(sim);
    if (useSerial) {
        if (!pty.start()) {
            std::fprintf(stderr, "serial: %s\n", pty.error().c_str());
            return 1;
        }
        std::printf("serial %s\n", pty.slavePath().c_str());
    }
    RelayClient relay(sim, relayOpt);
    if (useRelay) {
        if (!relay.start()) {
            std::fprintf(stderr, "relay: %s\n", relay.error().c_str());
            return 1;
        }
        std::printf("relay %s:%u connected\n", relayOpt.host.c_str(), relayOpt.port);
    }
    std::fflush(stdout);
    while (!g_stop) {
        if (useRelay && relay.closed()) {
            std::printf("relay closed the link\n");
            break;
        }
        pollfd pf{p[0], POLLIN, 0};
        if (poll(&pf, 1, 200) <= 0) continue;
        char c;
        ssize_t n = read(p[0], &c, 1);
        if (n == 1 || (n < 0 && errno != EINTR)) break;
    }
    relay.stop();
    pty.stop();
    tcp.stop();
    std::printf("stopped\n");
    return 0;
}
