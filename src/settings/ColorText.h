// Colour texts of the settings file: a colour identifier ("clRed",
// "clWindow", matched without regard to letter case) or a number, decimal or
// hexadecimal after "$". A colour value holds red in its lowest byte, then
// green, then blue. System colours are 0x80000000 plus the system colour
// index; the windows resolve them through the current palette.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

inline constexpr std::uint32_t SystemColorFlag = 0x80000000u;
inline constexpr std::uint32_t ColorNone = 0x1FFFFFFFu;
inline constexpr std::uint32_t ColorDefault = 0x20000000u;

// The colour value of `text`, or nothing when it is neither an identifier nor
// a number (decimal within the signed 32-bit range, or "$" and up to eight
// hexadecimal digits).
std::optional<std::uint32_t> ColorFromText(const QString& text);
