/*
 * Sends the two independent-sound commands over TCP. Each method checks its input, fills its
 * command member (m_insert or m_update), has it build the payload and hands that to SendInPieces,
 * which opens a connection for this one exchange. Refused input gives -1 before a connection is
 * opened.
 */
#include "dynamic/DynamicAreaObj_G6.h"

#include "core/SdkGlobals.h"
#include "dynamic/DynamicSend.h"
#include "link/TcpPeer.h"

namespace {

// Sound always goes in 1000-byte pieces, whatever its size.
int SendInPieces(const char* pIP, int nPort, const ByteBlock& payload) {
    g_screenNum.store(0xFFFE, std::memory_order_relaxed);
    KW_Client peer;
    peer.init(pIP, static_cast<uint16_t>(nPort));  // a failed connection fails the exchange
    const int rc = SendDynamicPayloadInPieces(peer, payload);
    peer.Close();
    return rc;
}

}  // namespace

int DynamicAreaObj_G6::InsertSoundIndepend(const char* pIP, int nPort, const SoundIndependInfo* info,
                                           uint8_t fourth, uint8_t fifth) {
    if (info == nullptr) return -1;
    SoundRecord sound;
    // The sound part starts one byte into the struct, so the pointer steps over the first byte,
    // which this command does not read.
    sound.SetFromAreaSound(reinterpret_cast<const uint8_t*>(info) + 1);
    if (sound.m_pText == nullptr || sound.m_nTextLen == 0 || !sound.Fits()) return -1;
    // The values cross over: fifth fills m_cFirst and fourth fills m_cSecond.
    m_insert.m_cFirst = fifth;
    m_insert.m_cSecond = fourth;
    m_insert.m_nWord = 0;
    m_insert.m_cByte = 0;
    m_insert.m_sound = sound;
    const ByteBlock payload = m_insert.GetData();
    if (payload.m_nDataLen == 0) return -1;
    return SendInPieces(pIP, nPort, payload);
}

int DynamicAreaObj_G6::UpdateSoundIndepend(const char* pIP, int nPort, const SoundIndependInfo* infos, int count,
                                           uint8_t value) {
    const uint16_t items = static_cast<uint16_t>(count);
    // The count travels in one byte: more items would be announced as fewer.
    if (infos == nullptr || items == 0 || items > 255) return -1;
    // m_update outlives the call, so items left by an earlier one, even one refused halfway, must
    // go first.
    m_update.m_items.clear();
    m_update.m_cValue = value;
    m_update.m_cCount = static_cast<uint8_t>(items);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(infos);
    for (uint16_t i = 0; i < items; ++i) {
        SoundIndependItem item;
        // Byte 0 of each struct goes to m_cItem, and the sound is read from byte 1 on.
        item.m_cItem = bytes[i * sizeof(SoundIndependInfo)];
        item.m_sound.SetFromAreaSound(bytes + i * sizeof(SoundIndependInfo) + 1);
        if (!item.m_sound.Fits()) return -1;
        m_update.m_items.push_back(item);
    }
    const ByteBlock payload = m_update.GetData();
    if (payload.m_nDataLen == 0) return -1;
    return SendInPieces(pIP, nPort, payload);
}
