// zmdual-demo: pings a card, prints its identity and status, sets its clock,
// writes a file into its `ofs` store, lists the store, reads the file back and
// checks it; then shows a scrolling text and a picture as dynamic areas and
// deletes them again; then builds a program of a scrolling text and a picture,
// writes its preview and sends it; and on a generation-6 card shows a
// scrolling text and a framed picture, one of them deleted. Without arguments
// it brings its own simulated cards on loopback (the dynamic areas go to a
// second one, of generation 5; the program to a third, of generation 5, that
// draws what it stores into demo-show/).
//
//   zmdual-demo                         against a simulated card
//   zmdual-demo --card 192.168.1.50:5005            read-only steps on a real card
//   zmdual-demo --card 192.168.1.50:5005 --write    all steps on a real card
#include <cairo.h>
#include <unistd.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramCardG6.h"
#include "SimulatedCard.h"
#include "zm_sdk_dual_server.h"

namespace {

// Four characters with no terminating NUL: the ofs calls take the bare array as the file name, so
// it must not be handed to anything that expects a C string. writeFile, readBack and the delete
// step share it, which is why they act on one and the same file.
constexpr char kDemoFile[4] = {'Z', 'M', 'D', 'M'};
// 262144 bytes. writeFile sizes m_file from it, and readBack takes its length from m_file, so
// changing the value here is enough to change both.
constexpr size_t kDemoFileSize = 256 * 1024;

// Relative path, so the picture lands in the working directory. makePicture rewrites it for the
// generation-5 and the generation-6 dynamic area steps, which both pass this path to the library.
constexpr char kDemoPicture[] = "zmdual-demo-picture.png";
constexpr char kDemoFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kDemoFrame[] = "zmdual-demo-frame.png";

// Filled by parse for a real card. For simulated cards main overwrites the three ports after the
// cards have started, because the port numbers are known only then; the address keeps its loopback
// default.
struct Options {
    std::string address = "127.0.0.1";
    int port = 0;
    // Zero means no separate card for the dynamic areas; run then falls back to port, as it does
    // with a real card.
    int dynamicPort = 0;  // where the dynamic areas go (the simulated generation-5 card)
    bool realCard = false;
    bool write = false;
    int programPort = 0;  // simulated: the generation-5 program card
};

// Generation-5 families: the program step sends a generation-5 program file.
bool generation5Family(unsigned family) {
    switch (family) {
    case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x5E: return true;
    default: return false;
    }
}

// What the simulated program card made of a stored program: its decode errors and PNGs.
using ProgramReader =
    std::function<bool(const std::string&, std::vector<std::string>&, std::vector<std::string>&)>;

void usage() {
    std::printf(
        "usage: zmdual-demo [--card ADDRESS:PORT [--write]] [--help]\n"
        "  without --card   start a simulated card on loopback and run every step against it\n"
        "  --card A:P       talk to the card at address A, TCP port P (read-only steps)\n"
        "  --write          with --card: also set the clock and write, read back and delete\n"
        "                   the file \"ZMDM\" in the card's ofs store; on a generation-5\n"
        "                   card also send the demo program \"P001\"\n");
}

// Returns false for anything it does not know, and main answers that with the usage text and exit
// code 2. A --card without a value after it fails the first condition, reaches the last branch and
// is rejected there too. That --write needs --card is not checked here but in main, so the two may
// come in either order.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--card" && i + 1 < argc) {
            const std::string target = argv[++i];
            const size_t colon = target.rfind(':');
            if (colon == std::string::npos || colon == 0) return false;
            o.address = target.substr(0, colon);
            o.port = std::atoi(target.c_str() + colon + 1);
            if (o.port <= 0 || o.port > 65535) return false;
            o.realCard = true;
        } else if (a == "--write") {
            o.write = true;
        } else {
            return false;
        }
    }
    return true;
}

std::string hexOf(const uint8_t* p, size_t n) {
    std::string s;
    // Room for the longest piece: a space, two hex digits and the NUL. The space is left out
    // before the first byte, so 0A FF becomes "0A FF" without a leading blank.
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        s += b;
    }
    return s;
}

// Replaces bytes outside 0x20 to 0x7E by a dot, so names and barcodes that come from the card
// cannot send control characters to the terminal. The result has exactly n characters.
std::string printable(const uint8_t* p, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '.';
    return s;
}

// Runs the steps in a fixed order against the cards named in the options and counts failures. The
// callbacks are the demo's view into the simulated cards; on a real card they are empty, and the
// steps then judge by the library's result codes alone. Steps share state: ping stores the card
// type that the program step needs, and writeFile leaves the bytes in m_file that readBack
// compares with.
class Demo {
public:
    Demo(const Options& o, std::function<long()> progress, std::function<std::vector<std::string>()> shown = nullptr,
         ProgramReader programReader = nullptr, std::function<std::vector<std::string>()> shownG6 = nullptr)
        : m_opt(o), m_progress(std::move(progress)), m_shown(std::move(shown)),
          m_programReader(std::move(programReader)), m_shownG6(std::move(shownG6)) {}

    // Returns 0 when all steps passed and 1 otherwise, which main uses as the exit code. A failed
    // ping ends the run at once; later failures are counted and the run goes on, so one report
    // covers as many steps as possible.
    int run() {
        const char* ip = m_opt.address.c_str();
        const int port = m_opt.port;
        // Simulated cards may be changed freely; a real card is written to only when --write was
        // given.
        const bool writes = !m_opt.realCard || m_opt.write;

        if (!step("ping and identity", [&] { return ping(ip, port); })) {
            std::printf("report: the card did not answer; nothing else tried\n");
            return 1;
        }
        step("controller status", [&] { return status(ip, port); });
        step("memory volume", [&] { return memory(ip, port); });
        stepProgramG6(ip, port);
        if (writes) {
            step("set the clock", [&] { return zmDual_cmd_check_time(ip, port); });
            step("write file", [&] { return writeFile(ip, port); });
        }
        // Stands between writing and deleting, so that in a writing run the listing can include
        // the demo file. Without writes it shows the store as it was found.
        step("list the ofs store", [&] { return listStore(ip, port); });
        if (writes) {
            step("read the file back", [&] { return readBack(ip, port); });
            step("delete the file", [&] { return zmDual_cmd_ofsDeleteFormatFile(ip, port, 1, kDemoFile); });
            // In a simulated run the generation-5 areas go to their own card, while the
            // generation-6 areas below go to the main one. With a real card both steps use the
            // same port.
            const int dynPort = m_opt.dynamicPort != 0 ? m_opt.dynamicPort : port;
            step("show dynamic areas and delete them", [&] { return dynamicAreas(ip, dynPort); });
            step("show generation-6 dynamic areas and delete one", [&] { return dynamicAreasG6(ip, port); });
        }
        if (!m_opt.realCard) {
            // The simulated program card is a fixed 0x0051, so the type is given directly instead
            // of taking m_type, which holds the type of the main card that was pinged.
            step("program: scrolling text and a picture",
                 [&] { return program(ip, m_opt.programPort, 0x0051); });
        } else if (m_opt.write && generation5Family(m_type & 0xFF)) {
            step("program: scrolling text and a picture", [&] { return program(ip, port, m_type); });
        } else {
            // A skipped step does not pass through step(), so it raises neither count: the final
            // report covers attempted steps only.
            std::printf("    (program step skipped: it needs --write and a generation-5 card)\n");
        }
        if (m_failed == 0) {
            std::printf("report: all %d steps passed\n", m_steps);
            return 0;
        }
        std::printf("report: %d of %d steps failed\n", m_failed, m_steps);
        return 1;
    }

private:
    // Numbers, names and runs one step; a result of 0 is success and any other value is counted as
    // a failure and printed. The callable runs before step returns, which is why the lambdas in
    // run may capture locals by reference.
    bool step(const char* name, const std::function<int()>& fn) {
        ++m_steps;
        std::printf("[%d] %s\n", m_steps, name);
        // Flushed before the call, so the step's name is visible while a slow or unanswered
        // network call is still blocking.
        std::fflush(stdout);
        const int rc = fn();
        if (rc != 0) {
            ++m_failed;
            std::printf("    FAILED with result %d\n", rc);
        }
        std::fflush(stdout);
        return rc == 0;
    }

    int ping(const char* ip, int port) {
        ControllerInfo info;
        const int rc = zmDual_cmd_tcpPing(ip, port, &info);
        if (rc != 0) return rc;
        const unsigned family = info.ControllerType & 0xFF;
        // Kept for the decision in run whether the generation-5 program can be sent, and passed on
        // as the type that program is built for. It stays 0 if the ping fails, but run stops in
        // that case.
        m_type = info.ControllerType;
        std::printf("    controller type 0x%04X (family 0x%02X)\n", info.ControllerType, family);
        if (info.barcodeFlag != 0) std::printf("    barcode %s\n", printable(info.barcode, 16).c_str());
        return 0;
    }

    int status(const char* ip, int port) {
        // The call gets no length, so the buffer has to be large enough for what it writes. Only
        // the first 16 of the 61 bytes are printed.
        uint8_t s[61] = {};
        const int rc = zmDual_cmd_check_controllerStatus(ip, port, s);
        if (rc == 0) std::printf("    status %s ...\n", hexOf(s, 16).c_str());
        return rc;
    }

    int memory(const char* ip, int port) {
        uint32_t total = 0, free = 0;
        const int rc = zmDual_cmd_ofsGetMemoryVolume(ip, port, &total, &free);
        if (rc == 0) std::printf("    values %u and %u\n", total, free);
        return rc;
    }

    // Generation 6: a program of a colour background, a text with an area
    // sound and a picture background, sent as its program file and its data
    // file. Without --card it goes to a generation-6 simulated card that
    // draws it into demo-show/; on a real card it needs --write and a
    // generation-6 type.
    void stepProgramG6(const char* ip, int port) {
        if (!m_opt.realCard) {
            // The card lives inside the lambda, so it is up for just this step and is gone before
            // the next one starts. Its address goes to programG6, which can then ask it what it
            // made of the files.
            step("generation-6 program: background, text with sound, picture", [&] {
                ProgramCardG6 card("demo-show");
                if (!card.start()) {
                    std::printf("    could not start the generation-6 simulated card\n");
                    return -1;
                }
                std::printf("    generation-6 simulated card (0x0062) on %s:%d\n", ip, card.port());
                return programG6(ip, card.port(), 0x0062, &card);
            });
            return;
        }
        ControllerInfo info;
        // The order of the conditions matters: without --write no further ping is sent, and info
        // is read only after a ping that returned 0. This step asks for the type itself and does
        // not depend on m_type.
        if (!m_opt.write || zmDual_cmd_tcpPing(ip, port, &info) != 0 || !generation6Family(info.ControllerType)) {
            std::printf("    (generation-6 program step skipped: it needs --write and a generation-6 card)\n");
            return;
        }
        step("generation-6 program: background, text with sound, picture",
             [&] { return programG6(ip, port, info.ControllerType, nullptr); });
    }

    // Decides by the low byte alone, so the full controller type can be passed in: 0x0062 is
    // matched as 0x62.
    static bool generation6Family(uint16_t type) {
        switch (type & 0xFF) {
            case 0x58: case 0x62: case 0x63: case 0x64: case 0x66: case 0x74: return true;
            default: return false;
        }
    }

    // A 64 x 8 picture of the host's own: a black to green ramp under yellow bars.
    static bool writeBackgroundPicture(const char* path) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 8);
        cairo_t* cr = cairo_create(s);
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 64, 0);
        cairo_pattern_add_color_stop_rgb(ramp, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgb(ramp, 1, 0, 1, 0);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        // The cairo context holds its own reference to the pattern once it is the source, so
        // dropping this one early is fine; it is released together with the context.
        cairo_pattern_destroy(ramp);
        cairo_set_source_rgb(cr, 1, 1, 0);
        // Bars start at x 4, 20, 36 and 52, each 8 wide and 4 high, which leaves 2 rows of the
        // ramp free above and below them.
        for (int x = 4; x < 64; x += 16) cairo_rectangle(cr, x, 2, 8, 4);
        cairo_fill(cr);
        cairo_destroy(cr);
        const bool ok = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        return ok;
    }

    // Program 6 on a 64 x 32 screen: a red colour background strip on top, a
    // yellow text below it that the card speaks as well, and a picture
    // background at the bottom.
    int programG6(const char* ip, int port, uint16_t type, ProgramCardG6* card) {
        zmDual_program_setScreenParams_G56(2, type, 1);
        // Clears whatever an earlier build may have left in the library, so that area numbers 1 to
        // 3 start from an empty program.
        zmDual_program_deleteProgram();
        ProgramHeaderG6 header;
        std::memset(&header, 0, sizeof header);
        header.programNumber = 6;
        if (zmDual_program_addProgram_G6(&header) != 0) return -1;
        // Builds a full-width area from kind, top row and height; x is 0 and the width 64. The
        // three areas stack without gaps: rows 0 to 7, 8 to 23 and 24 to 31, which fills the 32
        // rows.
        auto area = [](uint8_t kind, uint16_t y, uint16_t h) {
            AreaParamsG6 p;
            std::memset(&p, 0, sizeof p);
            p.header = AreaHeader{kind, 0, y, 64, h};
            return p;
        };
        const AreaParamsG6 colour = area(11, 0, 8), text = area(0, 8, 16), picture = area(5, 24, 8);
        DisplayParamsG6 still;
        std::memset(&still, 0, sizeof still);
        still.display[1] = 1;  // shown at once
        TextParamsG6 words;
        std::memset(&words, 0, sizeof words);
        words.display = still;
        words.style.fontSize = 10;
        words.style.color = 3;  // yellow
        uint8_t sound[16];
        std::memset(sound, 0, sizeof sound);
        sound[12] = 3;  // as a new sound record has it
        // The chain runs left to right and stops at the first failure. Each area is added before
        // its content because the content calls refer to it by number, and the background PNG is
        // written before the call that names it. Any failure drops the half-built program.
        if (zmDual_program_addArea_G6(1, &colour) != 0 || zmDual_program_backGroundColor_G6(1, &still, 1) != 0 ||
            zmDual_program_addArea_G6(2, &text) != 0 ||
            zmDual_program_fontPath_picturesAreaAddTxt_G6(
                2, "Hello G6", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &words) != 0 ||
            zmDual_program_pictureAreaEnableSound_G6(2, sound, "Hello G6") != 0 ||
            !writeBackgroundPicture("demo-background.png") || zmDual_program_addArea_G6(3, &picture) != 0 ||
            zmDual_progrm_SetBGAttribs_G6(3, "demo-background.png", 19, 1, 6, 20) != 0) {
            zmDual_program_deleteProgram();
            return -1;
        }
        ProgramFileInfoG6 files;
        int rc = zmDual_program_IntegrateProgramFile_G6(&files);
        // The integrated files are separate buffers in the ProgramFileInfoG6, so the program can
        // go now, whether or not the integration succeeded. The buffers stay in use until
        // zmDual_program_freeBuffer_G6 below.
        zmDual_program_deleteProgram();
        if (rc != 0) return rc;
        // Names are taken as exactly 4 bytes, without relying on a terminator. The copies also
        // outlive the buffers: the program name is needed for the verdict after they are freed.
        const std::string name(files.programName, 4), dataName(files.dataName, 4);
        std::printf("    program file \"%s\": %u bytes; data file \"%s\": %u bytes\n", name.c_str(),
                    files.programLength, dataName.c_str(), files.dataLength);
        rc = zmDual_cmd_ofsWriteFile(ip, port, files.programName, files.programType,
                                     static_cast<int>(files.programLength), 1, files.programData);
        // The data file is sent only after the program file was accepted. The result of the last
        // write attempted is kept, and the buffers are freed on either path.
        if (rc == 0) {
            rc = zmDual_cmd_ofsWriteFile(ip, port, files.dataName, files.dataType,
                                         static_cast<int>(files.dataLength), 1, files.dataData);
        }
        zmDual_program_freeBuffer_G6(&files);
        if (rc != 0 || card == nullptr) return rc;

        std::string line;
        std::vector<std::string> errors, shown;
        if (!card->verdict(name, line, errors, shown)) {
            std::printf("    the card has no program \"%s\"\n", name.c_str());
            return -101;
        }
        std::printf("    card: %s\n", line.c_str());
        for (const auto& png : shown) std::printf("    card drew %s\n", png.c_str());
        return errors.empty() ? 0 : -102;
    }

    // Sends the file on a second thread, because the library call blocks until the transfer ends,
    // while this thread draws the progress. Leaves the sent bytes in m_file for readBack.
    int writeFile(const char* ip, int port) {
        m_file.resize(kDemoFileSize);
        // i * 31 alone would repeat every 256 bytes. Adding i >> 9 shifts the pattern from one
        // 512-byte stretch to the next: byte 0 is 0, while byte 512 is 15872 + 1, stored as 1.
        // Neighbouring stretches swapped or sent twice therefore show up in the comparison.
        for (size_t i = 0; i < m_file.size(); ++i) m_file[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
        std::atomic<bool> done{false};
        int rc = -1;
        const auto start = std::chrono::steady_clock::now();
        // rc is a plain int: the writer sets it and this thread reads it only after join, which
        // orders the two accesses. The loop polls just the atomic flag. Since the lambda captures
        // locals by reference, the join must come before any return.
        std::thread writer([&] {
            rc = zmDual_cmd_ofsWriteFile(ip, port, kDemoFile, 1, static_cast<int>(m_file.size()), 1, m_file.data());
            done = true;
        });
        const bool tty = isatty(STDOUT_FILENO) != 0;
        while (!done) {
            // The moving line is drawn on a terminal only, since its carriage returns would
            // clutter a log file. Without a progress source, as with a real card, -1 selects the
            // form without a bar.
            if (tty) progressLine(m_progress ? m_progress() : -1, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        writer.join();
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc == 0) {
            progressLine(static_cast<long>(m_file.size()), true);
            std::printf("    %zu bytes in %.3f s\n", m_file.size(), secs);
        } else if (tty) {
            std::printf("\n");
        }
        return rc;
    }

    void progressLine(long sent, bool final) {
        const size_t total = m_file.size();
        constexpr int kWidth = 32;
        if (sent < 0) {
            std::printf("\r    writing \"ZMDM\" ... %zu bytes", total);
        } else {
            // The bar takes its two parts from fixed strings of 32 characters by precision. With
            // 65536 of 262144 bytes sent, filled is 8, giving 8 hashes, 24 dots and 25 %. kWidth
            // must match the length of both strings.
            const int filled = static_cast<int>(kWidth * static_cast<double>(sent) / total);
            std::printf("\r    writing \"ZMDM\" [%.*s%.*s] %3d%% %ld/%zu bytes", filled,
                        "################################", kWidth - filled,
                        "................................", static_cast<int>(100.0 * sent / total), sent, total);
        }
        if (final) std::printf("\n");
        std::fflush(stdout);
    }

    int listStore(const char* ip, int port) {
        // Starts with a count of 0 and a null pointer, because the block is handed to the free
        // call below even when reading the directory failed.
        OfsDirBlock block{0, 0, nullptr};
        const int rc = zmDual_cmd_ofsReedDirBlock(ip, port, &block);
        if (rc == 0) {
            std::printf("    %u file(s)\n", block.count);
            for (int i = 0; i < block.count; ++i) {
                OfsFileAttr attr;
                // The first 4 attribute bytes are printed as the name and the next 9 as hex. An
                // entry whose attributes cannot be fetched is left out of the list without failing
                // the step.
                if (zmDual_cmd_getFileAttr(&block, i, &attr) == 0)
                    std::printf("    \"%s\"  %s\n", printable(attr.bytes, 4).c_str(), hexOf(attr.bytes + 4, 9).c_str());
            }
        }
        zmDual_cmd_ofs_freeDirBlock(&block);
        return rc;
    }

    // Needs m_file as writeFile left it. Returns the library's code if the read fails and -100 if
    // the contents differ.
    int readBack(const char* ip, int port) {
        // The card decides how many bytes arrive; leave room beyond the file.
        std::vector<uint8_t> back(m_file.size() + 64 * 1024, 0);
        const int rc = zmDual_cmd_ofsReedFileBlock(ip, port, kDemoFile, back.data());
        if (rc != 0) return rc;
        // Compares just the length of the written file; the 64 KiB beyond it are ignored. As the
        // buffer starts zeroed, a reply that stops short leaves zeros where the pattern is
        // expected and fails here.
        if (std::memcmp(back.data(), m_file.data(), m_file.size()) != 0) {
            std::printf("    the bytes read back differ from the bytes written\n");
            return -100;
        }
        std::printf("    %zu bytes read back, identical\n", m_file.size());
        return 0;
    }

    // A red and green picture for the picture area.
    static bool makePicture() {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 16);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, 16, 16);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 1, 0);
        // A full circle, 6.2832 being about two pi. Centre (24, 8) and radius 7 keep it within x
        // 17 to 31 and y 1 to 15, inside the right half; the pixels around it stay transparent.
        cairo_arc(cr, 24, 8, 7, 0, 6.2832);
        cairo_fill(cr);
        cairo_destroy(cr);
        const bool ok = cairo_surface_write_to_png(s, kDemoPicture) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        return ok;
    }

    // Returns -100 if the picture cannot be written, otherwise the first failing library result.
    // The picture sits at y 16, directly under the 16-row text, so the areas do not overlap.
    int dynamicAreas(const char* ip, int port) {
        if (!makePicture()) return -100;
        TextStyle style;
        std::memset(&style, 0, sizeof style);
        style.fontSize = 12;
        style.color = 3;  // yellow
        style.alignV = 2;
        const DynamicFrameG5 noFrame = {0, {0, 0, 0, 0, 0, 0}};
        // Area 1: a single-line text scrolling left (effect 4) in 64 x 16 at the top.
        int rc = zmDual_dynamicArea_AddAreaWithTxt_5G(ip, port, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64, 16, noFrame,
                                                      4, 0, 0, 0, 0, style, kDemoFont, "Dynamic areas from zmdual-demo");
        if (rc != 0) return rc;
        // Area 2: the picture below it.
        rc = zmDual_dynamicArea_AddAreaWithPic_5G(ip, port, 2, 2, 0, 5, 1, 0, nullptr, 0, 0, 16, 32, 16, noFrame, 0, 0,
                                                  0, 0, 0, kDemoPicture);
        if (rc != 0) return rc;
        // Lists the simulated card's pages before the deletion. The lists are for the reader:
        // their contents do not affect the result of the step.
        if (m_shown) {
            for (const std::string& path : m_shown()) std::printf("    shows %s\n", path.c_str());
        }
        rc = zmDual_dynamicArea_DelArea_5G(ip, port, 0xFF);
        if (rc == 0 && m_shown) std::printf("    deleted; %zu page(s) left\n", m_shown().size());
        return rc;
    }

    // A frame picture: a 2-pixel green border drawn by the card around an area.
    static bool makeFrame() {
        // The picture is 2 rows high, the same as the thickness set in frame.bytes[4] by
        // dynamicAreasG6; change the two together.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 2);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        const bool ok = cairo_surface_write_to_png(s, kDemoFrame) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        return ok;
    }

    // A 32 x 16 picture of the host's own: a green and red checker with a
    // yellow diagonal.
    static bool writeDemoPicture(const char* path) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 16);
        cairo_t* cr = cairo_create(s);
        for (int y = 0; y < 16; y += 4) {
            for (int x = 0; x < 32; x += 4) {
                // Squares of 4 pixels alternate: (0, 0) gives 0 and is red, (4, 0) gives 1 and is
                // green, (4, 4) gives 2 and is red again.
                const bool red = ((x + y) / 4) % 2 == 0;
                cairo_set_source_rgb(cr, red ? 1 : 0, red ? 0 : 1, 0);
                cairo_rectangle(cr, x, y, 4, 4);
                cairo_fill(cr);
            }
        }
        cairo_set_source_rgb(cr, 1, 1, 0);
        // Without antialiasing the diagonal consists of pure yellow pixels; blended edge colours
        // would blur the picture's few plain colours.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 32, 16);
        cairo_stroke(cr);
        cairo_destroy(cr);
        const bool ok = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        return ok;
    }

    // A digital clock (time, under the text) and a titled temperature sensor
    // (under the clock) join the generation-5 program; the card composes
    // them from the glyph tables they carry.
    int addClockAndSensor() {
        const AreaHeader clockArea{2, 0, 16, 96, 16};
        ClockContent clock;
        std::memset(&clock, 0, sizeof clock);
        clock.color = 2;  // green
        clock.font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        clock.fontSize = 9;
        clock.align = 1;
        clock.timeShown = 1;
        clock.timeFormat = 0;  // HH:MM:SS
        if (zmDual_program_AddArea(3, &clockArea) != 0 || zmDual_program_fontPath_timeAreaAddContent(3, &clock) != 0) {
            return -1;
        }
        const AreaHeader sensorArea{3, 0, 32, 96, 16};
        // Display byte 1 = 0: degrees Celsius. Title "温度" (GBK), digits 12 px, unit at 80 %.
        if (zmDual_program_AddArea(4, &sensorArea) != 0 ||
            zmDual_program_SetSensorAreaTemperature_G5(4, 0, 0, 0, 0, 0, 0, 0, 0, 0, "\xCE\xC2\xB6\xC8", 12,
                                                      "/usr/share/fonts/truetype/arphic/uming.ttc", 80) != 0) {
            return -1;
        }
        std::printf("    with a digital clock and a temperature sensor\n");
        return 0;
    }

    // Generation 6: a scrolling text in one area (the several-area form with
    // one item), a framed picture as an area-information area, then area 11 deleted.
    int dynamicAreasG6(const char* ip, int port) {
        if (!makePicture() || !makeFrame()) return -100;
        DynamicAreaItemG6 text;
        // Zeroing also places the area at the top left corner and leaves each setting not named
        // below at 0.
        std::memset(&text, 0, sizeof text);
        text.areaId = 11;
        text.area.width = 96;
        text.area.height = 16;
        text.text.display.display[1] = 4;  // scrolling left
        // The same 96 as the area's width above.
        text.text.display.display[7] = 96;
        text.text.style.fontSize = 12;
        text.text.style.color = 3;
        text.text.style.alignV = 2;
        text.fontName = kDemoFont;
        text.content = "Generation-6 dynamic areas from zmdual-demo";
        int rc = zmDual_dynamicAreaS_AddTxtDetails_6G(ip, port, 2, 1, &text);
        if (rc != 0) return rc;
        DynamicFrameInfoG6 frame;
        std::memset(&frame, 0, sizeof frame);
        frame.type = 1;
        frame.bytes[0] = 1;
        frame.bytes[4] = 2;  // thickness
        frame.pngPath = kDemoFrame;
        DynamicAreaInfo picture;
        std::memset(&picture, 0, sizeof picture);
        picture.type = 2;
        picture.filePath = kDemoPicture;
        // The area is 40 x 24 at y 16, below the text. A border of 2 pixels on each side leaves 36
        // x 20, enough for the 32 x 16 picture.
        rc = zmDual_dynamicArea_AddAreaInfos_6G_V2(ip, port, 2, 12, 0, 5, 1, 0, nullptr, 1, 0, 16, 40, 24, &frame, 1,
                                                   &picture, nullptr);
        if (rc != 0) return rc;
        if (m_shownG6) {
            for (const std::string& path : m_shownG6()) std::printf("    shows %s\n", path.c_str());
        }
        rc = zmDual_dynamicArea_DelArea_6G(ip, port, 11);
        if (rc == 0 && m_shownG6) {
            std::printf("    area 11 deleted; left:\n");
            for (const std::string& path : m_shownG6()) std::printf("    shows %s\n", path.c_str());
        }
        return rc;
    }

    // A program of two areas: a 64 x 16 single-line text that scrolls
    // sideways (effect 4) and a 32 x 16 picture at x 64. Writes the text's
    // preview, sends the file and, on the simulated card, names what it drew.
    int program(const char* ip, int port, uint16_t type) {
        zmDual_program_setScreenParams_G56(2, type, 1);
        zmDual_program_deleteProgram();
        ProgramHeaderG5 header;
        std::memset(&header, 0, sizeof header);
        header.programNumber = 1;
        if (zmDual_program_addProgram(&header) != 0) return -1;

        AreaHeader textArea{0, 0, 0, 64, 16};
        TextParamsG5 text;
        std::memset(&text, 0, sizeof text);
        text.display[1] = 4;  // scroll sideways
        text.style.arrMode = 0;
        text.style.fontSize = 10;
        text.style.color = 3;  // yellow
        if (zmDual_program_AddArea(1, &textArea) != 0 ||
            zmDual_program_fontPath_picturesAreaAddTxt(
                1, "Hello from zm_sdk_dual_server: a text wider than its area scrolls.",
                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &text) != 0) {
            return -1;
        }
        AreaHeader pictureArea{0, 64, 0, 32, 16};
        const uint8_t display[9] = {0x00, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 32, 0};
        if (!writeDemoPicture("demo-picture.png") || zmDual_program_AddArea(2, &pictureArea) != 0 ||
            zmDual_program_pictureAreaAddPic(2, 0, display, "demo-picture.png") != 0) {
            return -1;
        }
        if (addClockAndSensor() != 0) return -1;

        OnePageImage preview;
        // The preview is taken from area 1, page 0, while the program still exists in the library,
        // so it has to come before the deletion further down.
        int rc = zmDual_program_pictureAreaGetOnePage(1, 0, &preview);
        if (rc != 0) return rc;
        // Failing to open the preview file is not an error: the message is left out and the
        // program is sent all the same.
        if (std::FILE* f = std::fopen("demo-preview.png", "wb")) {
            std::fwrite(preview.pngData, 1, preview.byteCount, f);
            std::fclose(f);
            std::printf("    preview of the text's first page: demo-preview.png\n");
        }

        ProgramFileInfoG5 file;
        rc = zmDual_program_IntegrateProgramFile(&file);
        if (rc != 0) return rc;
        const std::string name(file.name, 4);
        std::printf("    program file \"%s\": %u bytes, CRC-32 %08X\n", name.c_str(), file.length, file.crc);
        rc = zmDual_cmd_ofsWriteFile(ip, port, file.name, 0, static_cast<int>(file.length), 1, file.data);
        // Frees the file buffer and the program whether or not the write succeeded. The name was
        // copied before, because the reader below still needs it.
        zmDual_program_freeBuffer(&file);
        zmDual_program_deleteProgram();
        if (rc != 0 || !m_programReader) return rc;

        std::vector<std::string> errors, shown;
        if (!m_programReader(name, errors, shown)) {
            std::printf("    the card has no program \"%s\"\n", name.c_str());
            return -101;
        }
        for (const auto& e : errors) std::printf("    card: %s\n", e.c_str());
        for (const auto& png : shown) std::printf("    card drew %s\n", png.c_str());
        return errors.empty() ? 0 : -102;
    }

    Options m_opt;
    std::function<long()> m_progress;
    std::function<std::vector<std::string>()> m_shown;
    ProgramReader m_programReader;
    uint16_t m_type = 0;
    std::function<std::vector<std::string>()> m_shownG6;
    std::vector<uint8_t> m_file;
    int m_steps = 0;
    int m_failed = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Handled before parse, which would reject --help as unknown. Help therefore wins over any
    // other argument, valid or not, and exits with 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        }
    }
    Options opt;
    if (!parse(argc, argv, opt)) {
        usage();
        return 2;
    }
    if (opt.write && !opt.realCard) {
        usage();
        return 2;
    }
    // Comes after the argument checks, so the usage exits need no release; from here on each
    // return is preceded by zmDual_ReleaseSdk.
    zmDual_InitSdk();
    int rc;
    if (opt.realCard) {
        std::printf("zmdual-demo: card at %s:%d%s\n", opt.address.c_str(), opt.port,
                    opt.write ? "" : " (read-only; --write for all steps)");
        // No callbacks here: a real card cannot report bytes received, pages shown or programs
        // decoded, so Demo skips those outputs.
        rc = Demo(opt, nullptr).run();
    } else {
        // The three cards are declared before the Demo and in the same block, so they outlive it;
        // its callbacks hold references to them.
        SimulatedCard card(0x0062, "zmdual-demo-show-g6");
        if (!card.start()) {
            std::printf("zmdual-demo: could not start the simulated card\n");
            zmDual_ReleaseSdk();
            return 1;
        }
        SimulatedCard dynamicCard(0x0051, "zmdual-demo-show");
        if (!dynamicCard.start()) {
            std::printf("zmdual-demo: could not start the simulated card\n");
            zmDual_ReleaseSdk();
            return 1;
        }
        SimulatedCard programCard(0x0051, "demo-show");
        // The same three values that program passes to zmDual_program_setScreenParams_G56 for this
        // card. They have to stay in step, or the card would draw for another screen than the
        // program was built for.
        programCard.setProgramScreen(2, 0x0051, 1);
        if (!programCard.start()) {
            std::printf("zmdual-demo: could not start the simulated program card\n");
            zmDual_ReleaseSdk();
            return 1;
        }
        opt.port = card.port();
        opt.dynamicPort = dynamicCard.port();
        opt.programPort = programCard.port();
        std::printf("zmdual-demo: simulated card on %s:%d, generation-5 cards on ports %d (dynamic areas)"
                    " and %d (programs)\n",
                    opt.address.c_str(), opt.port, opt.dynamicPort, opt.programPort);
        rc = Demo(
                 opt, [&card] { return static_cast<long>(card.bytesReceived()); },
                 [&dynamicCard] { return dynamicCard.shownPages(); },
                 [&programCard](const std::string& name, std::vector<std::string>& errors,
                                std::vector<std::string>& shown) {
                     return programCard.programRead(name, errors, shown);
                 },
                 [&card] { return card.shownPages(); })
                 .run();
    }
    zmDual_ReleaseSdk();
    return rc;
}
