#pragma once
// A double as text for files and standard output, the form that reads back as the same double:
// 17 significant digits as printf's "%.17g" writes them, with a decimal point whatever the locale.
// Header only and free of Qt, for the command-line tool's writers as well as the chart's.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace trelok {

class RoundTripNumber {
public:
    explicit RoundTripNumber(double value)
    {
        // 32 characters always suffice: sign, 17 digits, point, exponent.
        size_ = static_cast<std::size_t>(
            std::to_chars(text_, text_ + sizeof text_, value, std::chars_format::general, 17).ptr - text_);
    }

    std::string_view text() const { return {text_, size_}; }

private:
    char text_[32];
    std::size_t size_;
};

inline void AppendRoundTripNumber(std::string& out, double value) { out += RoundTripNumber(value).text(); }

}  // namespace trelok
