#include "Common/gui/VectorState.h"

#if defined(__x86_64__)

namespace {

__attribute__((target("avx"))) void clearUpperVectorHalves() { __builtin_ia32_vzeroupper(); }

} // namespace

void KPLeaveWideVectorState()
{
    static const bool hasAVX = __builtin_cpu_supports("avx");
    if (hasAVX)
        clearUpperVectorHalves();
}

#else

void KPLeaveWideVectorState() {}

#endif
