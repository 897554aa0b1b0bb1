#pragma once

#include "sheet/layout.h"

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

// A way that making a sheet can fail, and the one line the teacher is told.
struct SheetFailure {
    const char* name;
    std::function<void()> fail;
    const char* line;
};

inline void PrintTo(const SheetFailure& c, std::ostream* out) { *out << c.name; }

// Every way it can fail: more different figures than the kinds have, no memory, anything else.
inline auto everySheetFailure()
{
    return testing::Values(
        SheetFailure { "too_few_different_figures", [] { throw sheet::TooFewFigures(); },
            "選んだ種類では、違う図の問題をそれだけ作れません。問題の数を減らすか、種類を増やして"
            "ください" },
        SheetFailure { "out_of_memory", [] { throw std::bad_alloc(); },
            "メモリーが足りず、プリントを作れませんでした" },
        SheetFailure { "anything_else", [] { throw std::runtime_error("broken"); },
            "プリントを作れませんでした" });
}

inline std::string sheetFailureName(const testing::TestParamInfo<SheetFailure>& info)
{
    return info.param.name;
}

} // namespace testing_support
