#pragma once
// The areas a generation-5 program makes, one row per area kind.
#include <cstdint>
#include <memory>

class KWarea;

// A new, empty area of the kind, or null for a kind this factory does not make.
std::unique_ptr<KWarea> makeAreaG5(uint8_t kind);
