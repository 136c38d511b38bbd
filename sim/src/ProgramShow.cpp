/*
 * Turns a decoded program view into PNG files in a directory named after the program.
 * programImages gathers the pictures: each decoded page, joined strips for two of the page
 * effects, frames, clock backgrounds, composed clock or sensor areas, and one picture of the whole
 * screen. showProgram checks the name, empties the directory of old PNGs, writes the new ones and
 * lists their paths in the view. Parts that have no decoded image are passed over, so a partly
 * decoded program still yields what it can.
 */
#include "cardsim/ProgramShow.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cardsim/PngWriter.h"

namespace cardsim {

namespace {

// A screen picture larger than this is left out (a hostile header could ask
// for 131070 x 131070).
constexpr uint64_t kMaxScreenPixels = 16u * 1024 * 1024;

// Pixels are four bytes with alpha last, so the loop sets every fourth byte starting at index 3.
RgbaImage opaqueBlack(int w, int h) {
    RgbaImage img(w, h);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

// Columns [from, from + n) of img.
RgbaImage columns(const RgbaImage& img, int from, int n) {
    RgbaImage out(n, img.height);
    for (int y = 0; y < img.height; ++y) {
        std::copy(img.at(from, y), img.at(from, y) + static_cast<size_t>(n) * 4, out.at(0, y));
    }
    return out;
}

// Joins the pages of an area into one long picture, for effects 4 and 38 only; the first page's
// effect decides. Pages with another effect or no image are skipped.
std::optional<RgbaImage> strip(const AreaView& a) {
    if (a.pages.empty() || a.drawWidth <= 0 || a.drawHeight <= 0) return std::nullopt;
    const uint8_t effect = a.pages.front().effect;
    if (effect != 4 && effect != 38) return std::nullopt;
    std::vector<RgbaImage> parts;
    for (const PageView& p : a.pages) {
        if (p.effect != effect || !p.image) continue;
        const int w = std::min<int>(p.declaredWidth, a.drawWidth);
        if (w <= 0) continue;
        // Effect 4 uses the left w columns of a page and effect 38 the right w. With drawWidth 64
        // and declared widths 64 and 20, effect 4 gives page 0 and then columns 0-19 of page 1, 84
        // wide. Effect 38 takes columns 44-63 of page 1 and, after the reversal below, puts them
        // before page 0.
        parts.push_back(effect == 4 ? columns(*p.image, 0, w) : columns(*p.image, a.drawWidth - w, w));
    }
    if (effect == 38) std::reverse(parts.begin(), parts.end());
    int total = 0;
    for (const auto& p : parts) total += p.width;
    if (total <= 0) return std::nullopt;
    RgbaImage out(total, a.drawHeight);
    int x = 0;
    for (const auto& p : parts) {
        out.blit(p, x, 0);
        x += p.width;
    }
    return out;
}

// Generation 6: kind 11 and the picture and gradient backgrounds of kinds 4-8.
bool isBackground(const ProgramView& v, const AreaView& a) {
    return v.generation == 6 && (a.kind == 11 || (a.kind >= 4 && a.kind <= 8));
}

// Draws the first page of each area, or its composed picture, on one canvas. The canvas runs from
// 0,0 to the furthest right and bottom edges of the drawable areas, so an area at x 64 with width
// 32 needs at least 96 columns.
std::optional<RgbaImage> screen(const ProgramView& v) {
    uint64_t w = 0, h = 0;
    for (const AreaView& a : v.areas) {
        if ((a.pages.empty() || !a.pages.front().image) && !a.composed) continue;
        w = std::max<uint64_t>(w, static_cast<uint64_t>(a.x) + a.width);
        h = std::max<uint64_t>(h, static_cast<uint64_t>(a.y) + a.height);
    }
    if (w == 0 || h == 0 || w * h > kMaxScreenPixels) return std::nullopt;
    RgbaImage out = opaqueBlack(static_cast<int>(w), static_cast<int>(h));
    // Backgrounds lie under every other area, whatever their place in the file.
    for (const bool backgrounds : {true, false}) {
        for (const AreaView& a : v.areas) {
            // In the second pass a composed picture takes the place of the area's first page.
            if (a.composed && !backgrounds) {
                out.blit(*a.composed, a.x, a.y);
                continue;
            }
            if (a.pages.empty() || !a.pages.front().image || isBackground(v, a) != backgrounds) continue;
            out.blit(*a.pages.front().image, a.xOffset, a.y + a.thickness);
        }
    }
    return out;
}

// Keeps the output directory a direct child of the chosen one, since the name comes from the
// stored file. Bytes from 0x80 up are refused whether char is signed (negative, so below 0x20) or
// unsigned.
bool plainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c <= 0x20 || c >= 0x7F || c == '/') return false;
    }
    return true;
}

void removePngs(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    // Names are collected first and unlinked after the scan, so the directory does not change
    // while readdir walks it.
    std::vector<std::string> old;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) old.push_back(dir + "/" + n);
    }
    ::closedir(d);
    for (const auto& p : old) ::unlink(p.c_str());
}

}  // namespace

std::vector<NamedImage> programImages(const ProgramView& v) {
    std::vector<NamedImage> out;
    for (size_t k = 0; k < v.areas.size(); ++k) {
        const AreaView& a = v.areas[k];
        const std::string area = "area" + std::to_string(k);
        for (size_t j = 0; j < a.pages.size(); ++j) {
            if (a.pages[j].image) out.emplace_back(area + "-page" + std::to_string(j) + ".png", *a.pages[j].image);
        }
        if (auto s = strip(a)) out.emplace_back(area + "-strip.png", std::move(*s));
        if (a.frame && a.frame->image) out.emplace_back(area + "-frame.png", *a.frame->image);
        if (a.clock && a.clock->backgroundImage) out.emplace_back(area + "-background.png", *a.clock->backgroundImage);
        if (a.composed) out.emplace_back(area + (a.clock ? "-clock.png" : "-sensor.png"), *a.composed);
    }
    if (v.frame && v.frame->image) out.emplace_back("frame.png", *v.frame->image);
    if (auto s = screen(v)) out.emplace_back("screen.png", std::move(*s));
    return out;
}

bool showProgram(ProgramView& v, const std::string& dir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!plainName(v.name)) return fail("file name \"" + v.name + "\" is not a plain name");
    const std::string into = dir + "/" + v.name;
    if (!makeDirectories(into)) return fail("cannot make " + into);
    // A program stored again may have fewer pages; without this, pictures of the earlier one would
    // stay beside the new ones.
    removePngs(into);
    v.shown.clear();
    for (const auto& [name, img] : programImages(v)) {
        const std::string path = into + "/" + name;
        std::string why;
        // Writing stops at the first failure, and v.shown then lists just the files finished
        // before it.
        if (!writePng(path, img, &why)) return fail(why);
        v.shown.push_back(path);
    }
    return true;
}

}  // namespace cardsim
