#pragma once

#include <string>
#include <vector>

// The fixed table of things people say to themselves while they walk, in
// order. The last entry is never picked by chance (see Character's remarks).
const std::vector<std::u16string>& Remarks();
