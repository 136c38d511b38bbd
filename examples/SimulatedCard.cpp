#include "SimulatedCard.h"

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/DynamicAreas.h"
#include "cardsim/FileStores.h"
#include "cardsim/ProgramFiles.h"
#include "cardsim/TcpServer.h"

struct SimulatedCard::Impl {
    explicit Impl(uint16_t type) : sim(cardsim::Identity::forType(type)), server(sim) {}
    cardsim::CardSim sim;
    cardsim::TcpServer server;
};

SimulatedCard::SimulatedCard(uint16_t type, const std::string& showDir) : m_impl(std::make_unique<Impl>(type)) {
    cardsim::installCardState(m_impl->sim);
    m_impl->sim.withState([&](cardsim::CardState& s) {
        s.ext<cardsim::DynamicAreas>().showDir = showDir;
        return 0;
    });
    if (!showDir.empty()) cardsim::setShowDir(m_impl->sim, showDir);
}

SimulatedCard::~SimulatedCard() { m_impl->server.stop(); }

bool SimulatedCard::start() { return m_impl->server.start(); }

uint16_t SimulatedCard::port() const { return m_impl->server.port(); }

size_t SimulatedCard::bytesReceived() {
    return m_impl->sim.withState(
        [](cardsim::CardState& s) { return s.ext<cardsim::FileStores>().ofs.write.received.size(); });
}

void SimulatedCard::setProgramScreen(int colourMode, uint16_t controllerType, int dualPixel) {
    cardsim::setProgramScreen(m_impl->sim,
                              cardsim::ScreenFormat::forController(colourMode, controllerType, dualPixel));
}

bool SimulatedCard::programRead(const std::string& name, std::vector<std::string>& errors,
                                std::vector<std::string>& shown) {
    const auto view = cardsim::programView(m_impl->sim, name);
    if (!view) return false;
    errors = view->errors;
    shown = view->shown;
    return true;
}

std::vector<std::string> SimulatedCard::shownPages() {
    return m_impl->sim.withState([](cardsim::CardState& s) {
        auto& dyn = s.ext<cardsim::DynamicAreas>();
        std::vector<std::string> paths;
        if (dyn.showDir.empty()) return paths;
        bool g6 = false;
        for (auto& kv : dyn.areas) {
            for (size_t k = 0; k < kv.second.pages.size(); ++k) paths.push_back(dyn.pngPath(kv.first, k));
            g6 = g6 || kv.second.generation == 6;
        }
        if (g6) paths.push_back(dyn.showDir + "/dyn-screen.png");  // every area in place
        return paths;
    });
}
