#pragma once
// The generation-6 clock: its parameter block, counter and analog unit, and
// its record, whose glyph tables and background travel in the data file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "areas/TimeArea.h"

class TimeArea_G6 : public TimeArea {
public:
    static constexpr int kBlockSize = 27;
    static constexpr int kCounterParamsSize = 32;
    static constexpr int kCounterWritten = 22;
    static constexpr int kHandsG6Size = 23;
    static constexpr int kMaxAnalogUnit = 23;
    static constexpr int kBattleTimeSize = 9;

    int maxDateFormat() const override { return 8; }

    // Battle time: block byte 1 := 1 and bytes 2-10 := the record; cancel clears 1-10.
    int SetBattleTime(const uint8_t record[kBattleTimeSize]);
    void CancelBattleTime();

    // Counter mode from 32 parameter bytes (the 14-byte record first) and a GBK
    // title (NULL: none). -1, nothing changed, for NULL parameters or a screen
    // whose unit colour is not the 2-byte group (full colour).
    int AddCounterTimer(const uint8_t params[kCounterParamsSize], const char* title);
    // Counter words; a NULL word keeps its current text.
    void SetCounterWords(const char* day, const char* hour, const char* minute,
                         const char* second);

    // Analog mode with the 23-byte hands, converted for the screen now set.
    int AddAnalogClock(const uint8_t hands[kHandsG6Size], int32_t style, const uint8_t colors[12]);

    // 0xBBGGRR, RGB565 or the code itself, by the screen now set.
    uint32_t ConvertColor(uint32_t colour) const;
    int32_t AlignOffset(uint8_t alignment, int32_t span, int32_t width) const;

    // Separator units the record carries (full-colour 0x66 cards only); builds
    // their glyph tables and keeps their total bytes for the sizing.
    uint16_t BuildUnitGlyphs();
    // One separator's table: count 1, its record stored twice.
    std::vector<uint8_t> BuildUnitGlyph(const std::string& gbk) const;

    // After PrepareData: record length and data-file bytes. Throws
    // std::runtime_error (after printing its "Error:" line) for an analog
    // clock without hands.
    uint32_t RecordLengthG6();
    uint32_t ResourceLengthG6();
    // Writes the record at prog + *progPos (room `progCapacity`), appends the
    // resources to `data` at *dataLen; offsets in the record are *resOffset
    // (data position + 1). Advances all three. Throws std::length_error,
    // writing nothing, when the program room is too small.
    void WriteAreaData(uint8_t* prog, size_t progCapacity, uint32_t* progPos,
                       std::vector<uint8_t>& data, uint32_t* dataLen, uint32_t* resOffset);

    uint8_t m_block[kBlockSize] = {};
    uint8_t m_counterParams[kCounterParamsSize] = {};
    uint16_t m_nCounterParamsLen = 0;
    uint8_t m_analogUnit[kMaxAnalogUnit] = {};
    uint16_t m_nAnalogUnitLen = 0;
    uint32_t m_nUnitGlyphBytes = 0;  // tables of the separator units

    // Units of the record in order, separator units included.
    std::vector<ClockUnit> unitsG6() const;

private:
    bool separatorUnitsOn() const;
    void requireHands() const;
    std::map<std::string, std::vector<uint8_t>> m_unitGlyphs;  // separator text -> table
};
