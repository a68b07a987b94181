#pragma once
// Colour and display utilities shared by the whole game.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Object;
}

namespace Assets {

class MultiExtender {
public:
    MultiExtender() = delete;

    // One line in the platform log: "VELKARO: <local date and time>: <msg>".
    static void Log(const std::string& msg);

    // r, g and b each drawn from 55..243 (over 255); alpha 1.
    static eng::Color GetRandomColor();
    // Fully saturated: one channel random in 1/255..253/255, one 1, one 0.
    static eng::Color GetRandomBrightColor();
    // As the bright colour, with the non-zero channels multiplied by intensity + 1.
    static eng::Color GetRandomIntensityColor(int intensity);
    // `count` colours (at least one) from GetRandomColor, GetRandomBrightColor
    // (`bright`) or GetRandomIntensityColor(`intensity`).
    static std::vector<eng::Color> GetRandomColors(int count);
    static std::vector<eng::Color> GetRandomColors(int count, bool bright);
    static std::vector<eng::Color> GetRandomColors(int count, int intensity);

    // The same x and y, z = 0.
    static eng::Vec3 To2D(eng::Vec3 vector3);
    // Whole steps, rounded up once the fraction reaches 0.05 (never for negatives).
    static int ToAP(float steps);

    static const std::string& AppName();
};

}  // namespace Assets
