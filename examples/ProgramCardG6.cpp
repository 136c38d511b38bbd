#include "ProgramCardG6.h"

#include <map>
#include <mutex>

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/ProgramFiles.h"
#include "cardsim/TcpServer.h"

struct ProgramCardG6::Impl {
    cardsim::CardSim sim{cardsim::Identity::forType(0x0062)};
    cardsim::TcpServer server{sim};
    std::mutex lock;
    std::map<std::string, std::string> lines;  // the last "program \"NAME\": ..." line of each name
};

ProgramCardG6::ProgramCardG6(const std::string& showDir) : m_impl(std::make_unique<Impl>()) {
    Impl* impl = m_impl.get();
    cardsim::installCardState(impl->sim, "", [impl](const std::string& line) {
        const std::string head = "program \"";
        if (line.compare(0, head.size(), head) != 0) return;
        const size_t end = line.find('"', head.size());
        if (end == std::string::npos) return;
        std::lock_guard<std::mutex> g(impl->lock);
        std::string& kept = impl->lines[line.substr(head.size(), end - head.size())];
        // The verdict line, not the line about the PNGs that follows it.
        if (line.find(" PNGs in ") == std::string::npos) kept = line;
    });
    cardsim::setShowDir(impl->sim, showDir);  // the screen is the card type's: colour 2, 32-pixel words
}

ProgramCardG6::~ProgramCardG6() { m_impl->server.stop(); }

bool ProgramCardG6::start() { return m_impl->server.start(); }

uint16_t ProgramCardG6::port() const { return m_impl->server.port(); }

bool ProgramCardG6::verdict(const std::string& name, std::string& line, std::vector<std::string>& errors,
                            std::vector<std::string>& shown) {
    const auto view = cardsim::programView(m_impl->sim, name);
    if (!view) return false;
    {
        std::lock_guard<std::mutex> g(m_impl->lock);
        line = m_impl->lines[name];
    }
    errors = view->errors;
    shown = view->shown;
    return true;
}
