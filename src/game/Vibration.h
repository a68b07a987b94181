#pragma once
// The game's vibrations: short ones on the ship's death and on taking loot, on a device
// that can vibrate, while the player's setting allows them (preference "Vibration",
// 1 on, 0 off; on when missing).

namespace Vibration {

inline constexpr const char* kKey = "Vibration";
// Milliseconds: a death is felt, loot is a tick.
inline constexpr int kDeathMilliseconds = 90;
inline constexpr int kLootMilliseconds = 25;

bool IsOn();
void SetOn(bool on);
// Vibrates for `milliseconds` when the setting is on (silent where the device cannot).
void Give(int milliseconds);

}  // namespace Vibration
