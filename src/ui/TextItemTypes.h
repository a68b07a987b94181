#pragma once
// The texts other components ask the interface for, by item; UIScript::TextItemTypes
// names this same type. Kept apart so that asking for a text needs no interface header.

enum class TextItemTypes : int { Score = 0, YouDead = 1, Level = 2, Boss = 3 };
