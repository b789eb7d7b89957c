// Outcome of a comparison of a fixed algorithm as a certified enclosure
// decides it: yes or no when the enclosure settles it, unknown when the
// step must be executed exactly.
#pragma once

enum class Decided { no, yes, unknown };
