#pragma once

// Where a line of text sits against the x it is drawn or anchored at: the
// alignment codes fonts and labels take.
namespace textalign {

constexpr int kRight = -1;  // the text ends at x
constexpr int kCentre = 0;  // centred on x
constexpr int kLeft = 1;    // the text starts at x

}  // namespace textalign
