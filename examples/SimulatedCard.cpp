#include "SimulatedCard.h"

#include "cardsim/CardSettings.h"
#include "cardsim/CardSim.h"
#include "cardsim/FileStores.h"
#include "cardsim/TcpServer.h"

struct SimulatedCard::Impl {
    cardsim::CardSim sim{cardsim::Identity::gen6()};
    cardsim::TcpServer server{sim};
};

SimulatedCard::SimulatedCard() : m_impl(std::make_unique<Impl>()) { cardsim::installCardState(m_impl->sim); }

SimulatedCard::~SimulatedCard() { m_impl->server.stop(); }

bool SimulatedCard::start() { return m_impl->server.start(); }

uint16_t SimulatedCard::port() const { return m_impl->server.port(); }

size_t SimulatedCard::bytesReceived() {
    return m_impl->sim.withState(
        [](cardsim::CardState& s) { return s.ext<cardsim::FileStores>().ofs.write.received.size(); });
}
