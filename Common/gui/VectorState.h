// glibc's AVX-512 string functions, which Qt's start-up and painting call, can
// leave the vector registers' upper halves in use; until they are cleared every
// SSE instruction runs many times slower. Little CMS builds each tone curve
// from thousands of pow calls: on the window's first paint the first display
// transform cost ten times what it costs in a fresh process.
#pragma once

// Clears the upper halves where the processor has them; call before a long
// stretch of floating-point work that follows GUI calls.
void KPLeaveWideVectorState();
