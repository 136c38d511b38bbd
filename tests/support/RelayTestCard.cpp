#include "RelayTestCard.h"

#include <chrono>
#include <poll.h>
#include <sys/socket.h>

namespace relaytest {

namespace {

uint16_t Crc16Arc(const uint8_t* p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) {
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

Bytes Escape(const Bytes& body) {
    Bytes w(8, 0xA5);
    for (uint8_t c : body) {
        if (c == 0x5A) { w.push_back(0x5B); w.push_back(0x02); }
        else if (c == 0x5B) { w.push_back(0x5B); w.push_back(0x01); }
        else if (c == 0xA5) { w.push_back(0xA6); w.push_back(0x02); }
        else if (c == 0xA6) { w.push_back(0xA6); w.push_back(0x01); }
        else w.push_back(c);
    }
    w.push_back(0x5A);
    return w;
}

}  // namespace

Bytes AnswerFrame(int version, uint16_t type, uint8_t group, uint8_t code, const Bytes& data) {
    const size_t head = version == 5 ? 27 : 28;
    Bytes body(head + 9 + data.size(), 0);
    Put16(body, 0, 0xFFFE);
    Put16(body, 2, 0x8000);
    body[4] = static_cast<uint8_t>(version);
    Put16(body, 6, type);
    body[12] = version == 5 ? 0x00 : 0xFF;
    body[14] = 0x96;
    Put16(body, 22, static_cast<uint16_t>(9 + data.size()));
    body[head] = 0x01;
    body[head + 1] = group;
    body[head + 2] = code;
    Put16(body, head + 7, static_cast<uint16_t>(data.size()));
    for (size_t i = 0; i < data.size(); ++i) body[head + 9 + i] = data[i];
    Put16(body, 24, Crc16Arc(body.data() + head, 9 + data.size()));
    uint8_t x = 0;
    for (size_t i = 0; i < head - 1; ++i) x ^= body[i];
    body[head - 1] = x;
    return Escape(body);
}

Bytes G6SearchData(uint16_t type, const std::string& barcode, uint8_t byte30) {
    Bytes d(52, 0);
    Put16(d, 0, type);
    d[30] = byte30;
    for (size_t i = 0; i < barcode.size() && i < 16; ++i) d[31 + i] = static_cast<uint8_t>(barcode[i]);
    return d;
}

Bytes G5SearchData(uint16_t type) {
    Bytes d(52, 0);
    Put16(d, 0, type);
    return d;
}

Bytes G5ModuleData(const std::string& barcode, size_t n) {
    Bytes d(n, 0);
    for (size_t i = 0; i < barcode.size() && 28 + i < n; ++i) d[28 + i] = static_cast<uint8_t>(barcode[i]);
    return d;
}

Bytes Heartbeat(int generation) {
    return generation == 5 ? AnswerFrame(5, 0x0051, 0xA4, 0x82, G5ModuleData("HB"))
                           : AnswerFrame(7, 0x0062, 0xA4, 0x82, Bytes{});
}

Bytes ReadFrame(int fd, int timeoutMs) {
    Bytes out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        uint8_t c;
        if (recv(fd, &c, 1, 0) != 1) return {};
        out.push_back(c);
        if (c == 0x5A && out.size() > 8) return out;
    }
}

int ConnectCard(int serverPort, const CardIdentity& id) {
    int fd = Connect(serverPort);
    if (fd < 0) return -1;
    if (ReadFrame(fd, 5000).empty()) {
        Close(fd);
        return -1;
    }
    bool ok = true;
    if (id.generation == 0) {
        Bytes tel = {'t', 'e', 'l'};
        tel.insert(tel.end(), id.barcode.begin(), id.barcode.end());
        tel.resize(14, 0);
        ok = SendAll(fd, tel);
    } else if (id.generation == 6) {
        ok = SendAll(fd, AnswerFrame(7, id.type, 0xA2, 0x80, G6SearchData(id.type, id.barcode, id.byte30)));
    } else {
        ok = SendAll(fd, AnswerFrame(5, id.type, 0xA2, 0x80, G5SearchData(id.type))) &&
             !ReadFrame(fd, 5000).empty() &&
             SendAll(fd, AnswerFrame(5, id.type, 0xA4, 0x82, G5ModuleData(id.barcode, id.moduleDataLen)));
    }
    if (!ok) Close(fd);
    return fd;
}

}  // namespace relaytest
