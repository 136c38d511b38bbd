#include "areas/PicturesArea.h"

std::atomic<uint64_t> g_pngFileCounter{0};

PicturesArea::PicturesArea() = default;
PicturesArea::~PicturesArea() = default;
void PicturesArea::Rearrange() { ArrangeText(); }
void PicturesArea::AddTxt(const std::string&, const std::string&, const TextStyle&,
                          const PageParamsG5&) {}
void PicturesArea::AddTxtFontPath(const std::string&, const std::string&, const TextStyle&,
                                  const PageParamsG5&) {}
void PicturesArea::ChangeTxt(const std::string&, const TextStyle&, const PageParamsG5&) {}
void PicturesArea::AddPic(uint16_t, const std::string&, const PageParamsG5&) {}
int PicturesArea::AddFrame(const uint8_t*, const std::string&) { return -1; }
void PicturesArea::RemoveFrame() {}
void PicturesArea::ArrangeText() {}
void PicturesArea::GeneratePageData() {}
int PicturesArea::GetOnePage(int, OnePageImage*) { return -1; }
int PicturesArea::WriteAreaData(std::vector<uint8_t>&) { return -1; }
int PicturesArea::WriteAreaData(uint8_t*, size_t, uint32_t*) { return -1; }
uint32_t PicturesArea::RecordLengthG5() const { return 0; }
double PicturesArea::TextWidthGbk(const std::string&) const { return 0; }
int PicturesArea::TextWidthUcs2(const std::string&) const { return 0; }
int32_t PicturesArea::frameThickness() const { return 0; }
cairo_status_t appendPngBytes(void*, const unsigned char*, unsigned int) {
    return CAIRO_STATUS_SUCCESS;
}
