// Logalfa, the log₁₀ α plot: one of the band-edge windows, built by BandEdgeWindow with
// EdgeKind::Log.
#pragma once

#include "ui/Alfa_Cuad.h"
