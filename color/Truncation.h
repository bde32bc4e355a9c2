// Within the library: truncation of a float or double toward zero to a signed
// 32-bit integer, answering what the processor's conversion gives (INT32_MIN)
// for NaN and values out of range, where the C++ conversion is undefined.
#pragma once

#include <cstdint>

template <typename Real>
int32_t truncated_to_int32(Real v)
{
    if (!(v > Real(-2147483649.0) && v < Real(2147483648.0)))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}
