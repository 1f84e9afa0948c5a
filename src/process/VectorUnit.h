#pragma once
// The widest vector unit of the processor the program runs on. The build assumes nothing
// beyond SSE2; a loop that gains from wider vectors is built once per unit, in functions
// with their own target, and the caller picks one by this at run time.

enum class TVectorUnit { Sse2, Avx2, Avx512 };

TVectorUnit WidestVectorUnit();
