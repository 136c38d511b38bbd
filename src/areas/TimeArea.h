#pragma once
// The clock area: a digital clock (date, week, time), an analog clock or a
// counter that the card composes itself from glyph tables and a background.
#include <cairo.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "areas/KWarea.h"
#include "zm_sdk_dual_server.h"

struct ClockPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One display unit of a record: position, unit code, colour flag and the
// glyph table it carries (null for none).
struct ClockUnit {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t code = 0;
    uint8_t flag = 0;
    const std::vector<uint8_t>* glyphs = nullptr;
    std::string separator;  // GBK text of a separator unit (code 12)
};

// Metrics of the clock font that the renderers and the background share.
struct ClockFontMetrics {
    cairo_text_extents_t digits{};  // "0123456789" as one text
    cairo_text_extents_t week{};    // the seven Chinese weekday names joined
    cairo_text_extents_t weekAmPm{};  // "星期上午下午"
    cairo_font_extents_t font{};
    double minDigitBearingY = 0;  // smallest |y bearing| of one digit
    double maxDigitBearingY = 0;
    double minDigitBearingX = 0;
    bool digitsLevel() const { return maxDigitBearingY - minDigitBearingY <= 1; }
};

class TimeArea : public KWarea {
public:
    static constexpr int kContentSize = 37;
    static constexpr int kAnalogParamsSize = 14;
    static constexpr int kHandsG5Size = 20;
    static constexpr int kMaxGlyphSide = 255;

    // Unit types of the records.
    enum UnitCode : uint8_t {
        kYear = 0, kMonth, kDay, kHour, kMinute, kSecond, kAmPm, kWeek, kAnalog, kCounter,
        kSeparator = 12
    };

    TimeArea();
    ~TimeArea() override;
    TimeArea(const TimeArea&) = delete;
    TimeArea& operator=(const TimeArea&) = delete;

    void relayout() override { UpdateSize(); }
    // The clock has no frame: the drawing size is the whole area.
    virtual void UpdateSize();

    // Content. Family name, font file, or the font kept. -1, nothing changed,
    // for NULL or a shown format this clock cannot write.
    int AddContent(const ClockContent* content);
    int AddContentFontPath(const ClockContent* content);
    int ChangeContent(const ClockContent* content);

    // Unit colour group of the screen now set, ending in the flag byte; returns
    // its length 2, 3 or 5. `out` must hold 5 bytes.
    int GetUnitColor(uint8_t out[5], uint8_t flag) const;
    // The same for any colour code.
    int UnitColorOf(uint32_t colour, uint8_t out[5], uint8_t flag) const;

    // Analog clock (generation-5 hands). -1 for NULL records.
    int SetAnalogClock(const uint8_t hands[kHandsG5Size], int32_t style, const uint8_t colors[12]);
    // Dial picture from a PNG file or from PNG bytes kept in the area. -1 for
    // NULL, no bytes, or bytes that are no readable PNG; nothing changed then.
    int ChangeDialPic(const char* path);
    int ChangeDialPicAdd(const uint8_t* png, int32_t length);
    void RemoveDialPic() { m_bDialPic = 0; }

    // Preview of what the area shows: PNG bytes kept until the next preview.
    int GetOnePage(uint32_t* pngLength, int32_t* pageCount);
    // The same into the host's record: page count 1, length, pointer (NULL
    // when no picture). -1 for NULL.
    int GetOnePage(OnePageImage* out);
    const uint8_t* previewData() const {
        return m_previewPng.empty() ? nullptr : m_previewPng.data();
    }

    // Measuring in the area font at fontSize pixels (GBK texts).
    int32_t TextWidth(const std::string& gbk) const;
    int32_t FontHeight() const;
    // sep(s): the room a separator takes between two digits.
    int32_t SeparatorWidth(const std::string& gbk) const;

    // Glyph tables.
    void BuildCounterGlyphTable(std::vector<uint8_t>& out) const;
    void BuildUnitGlyphTable(std::vector<uint8_t>& out, int32_t* widest, int kind,
                             int variant) const;
    void BuildMonthGlyphTable(std::vector<uint8_t>& out, int32_t sizePx) const;
    // One glyph of `gbk` at width x height in the unit-table manner; rows in
    // the clock's polarity. `writeDiag` also writes "123.png".
    std::vector<uint8_t> RenderUnitGlyphRecord(const std::string& gbk, int width, int height,
                                               bool writeDiag) const;

    // Counts units, builds the tables, lays out and packs the background.
    // Throws std::runtime_error for a counter it cannot build, FontOpenError
    // for a month font that does not open.
    void PrepareData();
    void DrawBackground(uint8_t* pixels, int width, int height,
                        const std::vector<std::string>& separators,
                        const std::vector<ClockPoint>& positions);

    // Generation-5 record (after PrepareData): its exact length, and the writer
    // that puts it at out + *pos and advances *pos. Throws std::length_error,
    // writing nothing, when `capacity` from *pos is too small.
    uint32_t RecordLengthG5() const;
    void WriteAreaData(uint8_t* out, size_t capacity, uint32_t* pos) const;

    // Which shown formats this class can write (generation 6 adds date format 8).
    virtual int maxDateFormat() const { return 7; }

    // What the host set.
    ClockContent m_content{};
    uint32_t m_nUnitCount = 0;
    int32_t m_nXOffset = 0;
    double fontSize = 0;
    std::vector<uint8_t> m_previewPng;
    std::vector<uint8_t> m_digitGlyphs, m_monthGlyphs, m_weekGlyphs, m_ampmGlyphs;
    int32_t m_nDigitGlyphLen = 0, m_nDigitWidth = 0, m_nTimeWidth = 0, m_nWeekGlyphLen = 0,
            m_nWeekWidth = 0, m_nAmPmGlyphLen = 0, m_nAmPmWidth = 0;
    std::vector<std::string> m_separators;
    std::vector<ClockPoint> m_separatorPos;
    std::vector<uint8_t> m_pBackground;
    uint32_t m_nBackgroundLen = 0;
    uint32_t m_nGlyphBytes = 0;
    uint8_t m_analogParams[kAnalogParamsSize] = {};
    uint8_t m_bCounter = 0;
    std::string m_dayWord, m_hourWord, m_minuteWord, m_secondWord;  // GBK
    std::string m_counterText;                                      // GBK
    int32_t m_nCounterTextWidth = 0, m_nCounterTextY = 0;
    uint8_t m_bAnalog = 0;
    int32_t m_nDialStyle = 0;
    uint32_t m_nPreviewColor = 0;
    uint32_t m_nUnitColor = 0;
    uint8_t m_bDialPic = 0;
    std::string m_dialPicPath;
    std::vector<uint8_t> m_dialPng;  // dial picture given as bytes
    int32_t m_nLineWidth = 0;
    uint32_t m_nHourMarkColor = 0, m_nMinuteMarkColor = 0, m_nCircleColor = 0;
    std::vector<std::string> m_previewLines;
    std::vector<uint8_t> m_oTimeCounter;  // DataLen is its size

protected:
    bool oneLine() const { return m_content.arrangement != 1; }
    uint8_t align() const { return m_content.align; }
    int32_t pixelSize() const { return static_cast<int32_t>(fontSize); }
    // y of the first text line.
    int32_t topY() const;
    // The shown parts in order, as the record lays them out.
    int shownParts() const;
    // Glyph rows from an ARGB32 canvas in the clock polarity of the screen.
    static void canvasToRows(const uint8_t* pixels, int rowBits, int height, bool litIsOne,
                             uint8_t* rows);
    // A cairo context on a scratch surface with the area font at `sizePx`.
    cairo_t* measuringContext(double sizePx) const;
    ClockFontMetrics metrics(cairo_t* cr) const;
    // The same for the area font at sizePx, measured once per font and size.
    const ClockFontMetrics& metricsAt(double sizePx) const;
    // Dial picture as a surface (bytes or file); prints one line and gives
    // nullptr when it does not load.
    cairo_surface_t* loadDialPicture() const;
    void DrawDialPicture(uint8_t* pixels, int width, int height) const;
    void DrawDial(cairo_t* cr, int width, int height) const;
    void RenderPreview(const std::vector<std::string>& lines);
    void DrawDialPreview();
    void RenderGlyphText(uint8_t* pixels, const std::string& gbk, int width, int height,
                         double sizePx, bool writeDiag) const;
    void RenderGlyphChar(uint8_t* pixels, const std::string& gbk, int width, int height,
                         double sizePx) const;
    void BuildGlyphGroup(const std::vector<std::string>& texts, int32_t sizePx, bool sameWidth,
                         std::vector<uint8_t>& out, int32_t* recordLen) const;
    // Font file for tables drawn through a canvas; resolves a family name.
    std::string glyphFontFile() const;
    // Units of the generation-5 record in record order.
    std::vector<ClockUnit> unitsG5() const;
    void layoutDigital();
    int setContent(const ClockContent* content, int fontKind);

    struct MetricsKey {
        double sizePx;
        std::string family, path;
        bool bold, italic;
        bool operator==(const MetricsKey& o) const {
            return sizePx == o.sizePx && family == o.family && path == o.path && bold == o.bold &&
                   italic == o.italic;
        }
    };
    mutable bool m_metricsValid = false;
    mutable MetricsKey m_metricsKey{};
    mutable ClockFontMetrics m_metrics{};
};

// The texts a clock part shows at that time (GBK); empty when nothing.
std::string clockDateText(int format, const std::tm& t);
std::string clockWeekText(int format, const std::tm& t);
std::string clockTimeText(int format, const std::tm& t);
