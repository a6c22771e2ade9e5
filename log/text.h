// Texts: byte strings of code-page-437 characters, at most 32,767 bytes long, and their cutting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run_failure.h"

namespace pellastrovin {

using Text = std::string;
using TextView = std::string_view;

inline constexpr std::size_t kMaxTextLength = 32767;

// Counts and positions given to the cutting rules are signed 16-bit numbers.
using TextCount = std::int16_t;

// The first `count` bytes of `text` (all of it when shorter); fails 5 on a negative count.
// The result views `text`'s bytes, so it lives no longer than what `text` views.
TextView leftPart(TextView text, TextCount count, FailureLocation where = failure_site::kLeftPart);

// Up to `count` bytes of `text` from the 1-based `start` on; empty when `start` lies beyond the
// end. Fails 5 on a negative count or a start below 1. The result views `text`'s bytes.
TextView middlePart(TextView text, TextCount start, TextCount count,
                    FailureLocation where = failure_site::kMiddlePart);

// Columns `first` to `last` (1-based, inclusive) of a line: the part of them that exists, or
// the empty text; never fails. The result views `line`'s bytes.
TextView columns(TextView line, TextCount first, TextCount last) noexcept;

// The 1-based position of the first `pattern` in `text`: 0 when absent or when `text` is empty,
// 1 for an empty pattern in a non-empty text. Only the first 32,767 bytes of `text` are searched.
TextCount positionOf(TextView text, TextView pattern) noexcept;

// `first` followed by `second`; fails 5 when together they exceed 32,767 bytes.
Text joinTexts(TextView first, TextView second, FailureLocation where = failure_site::kJoinTexts);

}  // namespace pellastrovin
