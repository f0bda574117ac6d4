// What a register line shows of an entry beyond its stored texts.
#pragma once

// Characters of the payee that fit its column.
inline constexpr int RegisterPayeeShown = 24;
