#pragma once
// The generation-6 background area (kind 11): one page of a solid colour, or
// one page per picture.
#include <cstdint>

#include "areas/PicturesArea_g6.h"

class BackGround : public PicturesArea_g6 {
public:
    static constexpr uint32_t kShowPictures = 0xEEFFEEFF;

    BackGround();
    ~BackGround() override;

    // A colour code for setCairoColor (0-7 or 0xRRGGBB), or kShowPictures.
    void SetColor(uint32_t colour);
    uint32_t colour() const { return m_colour; }

    void GeneratePageDataG6() override;

private:
    void RenderColorPage(uint32_t colour);

    uint32_t m_colour = kShowPictures;
};
