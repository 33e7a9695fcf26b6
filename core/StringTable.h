#pragma once
// The program's texts by the numbers of its string resources. Every text goes through
// QCoreApplication::translate (context "Gravelynth") so a translation file can replace it.

#include <QString>

// The text of string id, translated; "" for an unknown id.
QString LoadStringRes(int id);

// Numbers of the strings the model itself uses.
namespace Str {
inline constexpr int MyCar = 1;
inline constexpr int Litres = 2;
inline constexpr int Gallons = 3;
inline constexpr int Kilometres = 4;
inline constexpr int Miles = 5;
inline constexpr int Fuel = 32833;
inline constexpr int Maintenance = 32835;
inline constexpr int NoData = 32847;
inline constexpr int ProgramName = 32861;
} // namespace Str
