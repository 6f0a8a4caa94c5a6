// Raizalfa, the α^½ plot: one of the band-edge windows, built by BandEdgeWindow with
// EdgeKind::Raiz.
#pragma once

#include "ui/Alfa_Cuad.h"
